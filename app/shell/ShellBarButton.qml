import QtQuick
import QtQuick.Controls
import app

// An icon button of the shell's dark top bar, with an optional tooltip. It
// is named for screen readers by its tooltip, or by `text` when it has none.
ToolButton {
    id: iconButton
    property string iconName
    property color iconColor: AppTheme.onColor
    property string tip
    implicitWidth: 40
    implicitHeight: 40
    Accessible.name: tip.length > 0 ? tip : text
    contentItem: MaterialIcon {
        name: iconButton.iconName
        size: 22
        color: iconButton.iconColor
    }
    ToolTip.visible: hovered && tip.length > 0
    ToolTip.delay: 500
    ToolTip.text: tip
    FocusRing { border.color: AppTheme.onColor }
}
