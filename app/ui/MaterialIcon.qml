import QtQuick
import app.ui

// One Material icon drawn by name ("dashboard", "person_add", ...) from the
// icon font, `size` px square.
Text {
    textFormat: Text.PlainText
    // Turns the glyph round (for arrows that point to a side).
    property bool mirror: false
    transform: Scale { origin.x: width / 2; xScale: mirror ? -1 : 1 }
    property string name
    property real size: 24
    text: name
    font.family: IconFont.family
    font.pixelSize: Math.round(size)
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    color: AppTheme.textColor
}
