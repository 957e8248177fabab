import QtQuick
import QtQuick.Controls
import app

// An icon button of the shell's dark top bar, with an optional tooltip.
ToolButton {
    id: iconButton
    property string iconName
    property color iconColor: "#FFFFFF"
    property string tip
    implicitWidth: 40
    implicitHeight: 40
    contentItem: MaterialIcon {
        name: iconButton.iconName
        size: 22
        color: iconButton.iconColor
    }
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 500
    ToolTip.text: tip
}
