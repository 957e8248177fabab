import QtQuick
import QtQuick.Layouts
import app

// One key figure of the day: its label with a small round icon, the value in
// a large monospace figure in the tile's colour, and a caption.
AppCard {
    id: tile
    property string label
    property string caption
    property string value
    property string iconName
    property color tone

    ColumnLayout {
        anchors.fill: parent
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                implicitWidth: 30
                implicitHeight: 30
                radius: 15
                color: Qt.rgba(tile.tone.r, tile.tone.g, tile.tone.b, 0.12)
                MaterialIcon {
                    anchors.centerIn: parent
                    size: 17
                    name: tile.iconName
                    color: tile.tone
                }
            }
            AppText {
                Layout.fillWidth: true
                text: tile.label
                textStyle: AppTheme.labelLarge
                color: AppTheme.mutedText
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "figureValue"
            Layout.fillWidth: true
            text: tile.value
            color: tile.tone
            font.family: "monospace"
            font.pointSize: AppTheme.pointSize(28)
            font.weight: Font.Black
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        AppText {
            Layout.fillWidth: true
            text: tile.caption
            textStyle: AppTheme.bodySmall
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}
