import QtQuick
import app

// A small rounded chip in one colour: the text on a light tint of it, cut
// short with an ellipsis beyond `maxWidth`.
Rectangle {
    id: chip
    property string text
    property color tone: AppTheme.primary
    property real maxWidth: 260
    implicitWidth: Math.min(label.implicitWidth + 16, maxWidth)
    implicitHeight: label.implicitHeight + 6
    radius: 8
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.12)

    Text {
        textFormat: Text.PlainText
        id: label
        anchors.centerIn: parent
        width: chip.width - 16
        text: chip.text
        color: chip.tone
        font.family: AppTheme.fontFamily
        font.pointSize: AppTheme.pointSize(11)
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
