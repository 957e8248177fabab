import QtQuick
import QtQuick.Controls
import app.ui

// An icon button of an app bar (the shell's top bar and the screens' own
// bars): a Material icon in `iconColor` (the bar's white unless given), named
// for screen readers by its tooltip `tip`, or by `text` when it has none. The
// tooltip shows on hover and on keyboard focus; a focus ring in `ringColor`
// marks keyboard focus. `compact` is the 40 px square of the shell's bar;
// otherwise the button keeps the tool button's touch-target size. Disabled, the
// icon is drawn at half strength.
ToolButton {
    id: control
    property string iconName
    property color iconColor: AppTheme.appBarForeground
    property real iconSize: 22
    property string tip
    property bool compact: false
    property color ringColor: AppTheme.primary

    implicitWidth: compact ? 40 : Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                           implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: compact ? 40 : Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                            implicitContentHeight + topPadding + bottomPadding)
    Accessible.name: tip.length > 0 ? tip : text
    ToolTip.visible: (hovered || visualFocus) && tip.length > 0
    ToolTip.delay: 500
    ToolTip.text: tip
    contentItem: Item {
        implicitWidth: control.iconSize
        implicitHeight: control.iconSize
        MaterialIcon {
            anchors.centerIn: parent
            name: control.iconName
            size: control.iconSize
            color: control.iconColor
            opacity: control.enabled ? 1 : 0.5
        }
    }
    FocusRing { border.color: control.ringColor }
}
