import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// Draws the SnackBar service's current message across the bottom of its
// parent, above dialogs and sheets: the message as plain white text on the
// message's colour (after its icon, bold when asked), the action (when it has
// one) at the end, laid out in the direction of the message's own text
// (an Arabic message right to left in the English UI too). Swiping it
// sideways dismisses it.
Popup {
    id: host
    readonly property bool showing: SnackBar.showing

    parent: Overlay.overlay
    width: parent ? parent.width : 0
    y: parent ? parent.height - height : 0
    z: 1000
    Material.theme: Material.Light
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    visible: SnackBar.showing

    background: Rectangle {
        color: SnackBar.colour
    }

    Binding {
        target: SnackBar
        property: "coveredHeight"
        value: host.visible ? host.height : 0
        restoreMode: Binding.RestoreValue
    }

    contentItem: Item {
        id: content
        implicitHeight: Math.max(48, row.implicitHeight + 28)
        LayoutMirroring.enabled: UiHelpers.readsRightToLeft(SnackBar.text, AppLocale.isArabic)
        LayoutMirroring.childrenInherit: true

        RowLayout {
            id: row
            x: drag.active ? drag.translation.x : 0
            width: parent.width
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            MaterialIcon {
                visible: SnackBar.icon.length > 0
                Layout.leftMargin: 16
                name: SnackBar.icon
                size: 20
                color: AppTheme.onColor
            }
            Text {
                Layout.fillWidth: true
                Layout.leftMargin: SnackBar.icon.length > 0 ? 0 : 16
                Layout.rightMargin: SnackBar.actionLabel.length > 0 ? 0 : 16
                text: SnackBar.text
                textFormat: Text.PlainText
                Accessible.role: Accessible.AlertMessage
                Accessible.name: text
                color: AppTheme.onColor
                font.pointSize: AppTheme.pointSize(14)
                font.weight: SnackBar.bold ? Font.Bold : Font.Normal
                wrapMode: Text.Wrap
            }
            Button {
                visible: SnackBar.actionLabel.length > 0
                flat: true
                Layout.rightMargin: 8
                text: SnackBar.actionLabel
                Accessible.name: text
                font.weight: Font.Bold
                font.capitalization: Font.MixedCase
                Material.foreground: SnackBar.actionColour
                onClicked: SnackBar.triggerAction()
            }
        }

        DragHandler {
            id: drag
            target: null
            yAxis.enabled: false
            onActiveChanged: if (!active && Math.abs(translation.x) > content.width / 4)
                                 SnackBar.dismiss()
        }
    }
}
