import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One specialty hub: a round icon, its title and subtitle and a forward
// arrow; a tap opens its screen.
AbstractButton {
    id: tile
    property string title
    property string subtitle
    property string iconName
    property color tone
    property string route

    padding: 16
    hoverEnabled: true
    Accessible.name: title
    Accessible.description: subtitle
    background: Rectangle {
        radius: AppTheme.cardRadius
        color: tile.down ? AppTheme.surfaceContainerLow : tile.hovered ? AppTheme.pageBackground : AppTheme.cardColor
        border.width: 1
        border.color: tile.hovered ? Qt.rgba(tile.tone.r, tile.tone.g, tile.tone.b, 0.5) : AppTheme.cardBorder
    }
    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            implicitWidth: 46
            implicitHeight: 46
            radius: 23
            color: Qt.rgba(tile.tone.r, tile.tone.g, tile.tone.b, 0.12)
            MaterialIcon { anchors.centerIn: parent; name: tile.iconName; color: tile.tone; size: 24 }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                Layout.fillWidth: true
                text: tile.title
                textStyle: AppTheme.titleMedium
                font.weight: Font.Bold
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            AppText {
                Layout.fillWidth: true
                text: tile.subtitle
                textStyle: AppTheme.bodySmall
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        MaterialIcon { name: "arrow_forward"; color: AppTheme.mutedText; size: 18; mirror: tile.LayoutMirroring.enabled }
    }
}
