import QtQuick
import QtQuick.Controls
import app.ui

// An icon button of the plan screens: the icon in `iconColor`, the tooltip
// as its accessible name, a focus ring for the keyboard.
ToolButton {
    id: control
    property string iconName
    property color iconColor: AppTheme.textColor
    property string tip
    implicitWidth: 44
    implicitHeight: 44
    text: tip
    display: AbstractButton.IconOnly
    Accessible.name: tip
    ToolTip.visible: (hovered || visualFocus) && tip.length > 0
    ToolTip.text: tip
    ToolTip.delay: 400
    contentItem: Item {
        MaterialIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: 22
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.4
        }
    }
    FocusRing { controlRadius: 22 }
}
