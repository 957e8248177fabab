import QtQuick
import QtQuick.Controls
import app

// The filled button of the plan screens with a Material icon before its
// text, in `fill` (the accent blue unless given); while `busy` a small ring
// takes the icon's place.
PrimaryButton {
    id: control
    property string iconName
    property color fill: AppTheme.filledButtonBackground

    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: !control.enabled ? Qt.rgba(control.fill.r, control.fill.g, control.fill.b, 0.45)
                                : control.down ? Qt.darker(control.fill, 1.15)
                                : control.hovered ? Qt.darker(control.fill, 1.06) : control.fill
    }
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
                MaterialIcon {
                    anchors.fill: parent
                    visible: !control.busy
                    name: control.iconName
                    size: 20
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
