import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import app

// A wide button of the voice scribe and radiology sheets with a leading icon,
// filled or outlined in its `tone`. While `busy` a small ring takes the
// icon's place; the text stays, so a screen reader still names it.
AbstractButton {
    id: button
    property string iconName
    property color tone: AppTheme.primary
    property bool filled: false
    property bool busy: false
    readonly property color ink: filled ? AppTheme.onColor : tone

    Accessible.role: Accessible.Button
    Accessible.name: text
    focusPolicy: Qt.StrongFocus
    implicitHeight: 46
    implicitWidth: 24 + 28 + label.implicitWidth
    padding: 12
    font.pointSize: AppTheme.pointSize(13)
    font.weight: Font.Bold
    opacity: enabled || busy ? 1 : 0.55

    contentItem: Item {
        // Icon and text as one group, centred.
        Item {
            id: group
            anchors.centerIn: parent
            width: 28 + label.implicitWidth
            height: parent.height
            MaterialIcon {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                visible: !button.busy
                name: button.iconName
                size: 20
                color: button.ink
            }
            BusyIndicator {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                padding: 0
                visible: button.busy
                running: visible
                Material.accent: button.ink
            }
            Text {
                textFormat: Text.PlainText
                id: label
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                font: button.font
                color: button.ink
            }
        }
    }
    background: Rectangle {
        radius: 12
        color: button.filled ? (button.down ? Qt.darker(button.tone, 1.15) : button.tone)
                             : (button.down ? Qt.rgba(button.tone.r, button.tone.g, button.tone.b, 0.12) : "transparent")
        border.width: button.filled ? 0 : 1
        border.color: button.tone
    }
    FocusRing { controlRadius: 12 }
}
