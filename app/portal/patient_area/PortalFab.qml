import QtQuick
import app

// The floating action button of a patient page, at the bottom end corner:
// an icon and a label on a pill of the brand's colour.
FloatingActionButton {
    property string symbol: "add"
    implicitHeight: 52
    cornerRadius: 26
    tone: Brand.primaryColor
    iconName: symbol
    iconSize: 22
}
