import QtQuick
import QtQuick.Controls
import app

// A wide button of the quick-control sheet with a leading icon: filled blue,
// or outlined in blue.
AbstractButton {
    id: button
    property string iconName
    property bool filled: false
    readonly property color ink: filled ? AppTheme.onColor : AppTheme.primary

    implicitHeight: 44
    implicitWidth: content.implicitWidth + 24
    font.pointSize: AppTheme.pointSize(13)
    font.weight: Font.Bold

    contentItem: Item {
        Row {
            id: content
            anchors.centerIn: parent
            spacing: 6
            ChartIcon {
                name: button.iconName
                color: button.ink
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                textFormat: Text.PlainText
                text: button.text
                font: button.font
                color: button.ink
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
    background: Rectangle {
        radius: 12
        color: button.filled ? (button.down ? AppTheme.primaryDeep : AppTheme.primary) : (button.down ? AppTheme.primarySoft : "transparent")
        border.width: button.filled ? 0 : 1
        border.color: AppTheme.primary
    }
}
