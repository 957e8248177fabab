import QtQuick
import QtQuick.Controls
import app

// The filled button with an icon before its text; while `busy` a small
// white ring takes the icon's place.
PrimaryButton {
    id: control
    property string iconName

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            Item {
                width: 22
                height: 22
                anchors.verticalCenter: parent.verticalCenter
                AccountIcon {
                    anchors.fill: parent
                    visible: !control.busy
                    name: control.iconName
                    color: AppTheme.onColor
                }
                SmallRing {
                    anchors.fill: parent
                    visible: control.busy
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: AppTheme.filledButtonText.color
                opacity: control.enabled ? 1 : 0.6
            }
        }
    }
}
