import QtQuick

// One style of the type scale: size in px, weight, letter spacing, line
// height as a multiple of the size (0: the font's own), colour.
QtObject {
    property real size: 14
    property int weight: Font.Normal
    property real letterSpacing: 0
    property real lineHeight: 0
    property color color: "#0F172A"
}
