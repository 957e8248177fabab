import QtQuick
import QtQuick.Controls
import app.ui

// The filled button: `tone` (#0284C7 unless given), white 13.5 px extra-bold
// text, corners 12, at least 44 high, flat. The variants the screens draw:
// - `iconName`: a Material icon (`iconSize` px) before the text, in a slot
//   `iconSlot` wide (the busy ring's size unless given); `iconComponent`
//   draws another icon there.
// - `busy`: a small white ring takes the icon's place, the label staying
//   (`labelWhileBusy`, the default with an icon), or the label's place. The
//   button keeps its text, so a screen reader still names it.
// - `compact`: the back office's button: bold text, an 18 px icon in a slot
//   as wide as the icon, 6 px to the text, 24 px side padding, the ring in
//   place of the label while busy (unless `labelWhileBusy`), a lighter tone
//   (the label kept white) while disabled and a dark focus ring.
// - `cornerRadius`: rounder corners (a floating button's pill).
// A label too long for the button is elided and shown whole in a tooltip.
Button {
    id: control
    property bool busy: false
    property color tone: AppTheme.filledButtonBackground
    property string iconName
    property real iconSize: compact ? 18 : 20
    // The icon's slot: the busy ring's 22 px, or as wide as the icon when compact.
    property real iconSlot: compact ? iconSize : 22
    property Component iconComponent: null
    property bool labelWhileBusy: !compact && (iconComponent !== null || iconName.length > 0)
    property bool compact: false
    property real cornerRadius: AppTheme.buttonRadius

    // Named by its text even when a screen reader starts after it was built.
    Accessible.name: text
    implicitHeight: Math.max(AppTheme.buttonMinHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: compact ? 24 : 20
    rightPadding: compact ? 24 : 20
    topInset: 0
    bottomInset: 0
    spacing: compact ? 6 : 8
    font.pointSize: AppTheme.pointSize(AppTheme.filledButtonText.size)
    font.weight: compact ? Font.Bold : AppTheme.filledButtonText.weight
    font.capitalization: Font.MixedCase
    ToolTip.text: text
    ToolTip.visible: hovered && text.length > 0 && contentItem && contentItem.truncated === true
    ToolTip.delay: 600

    contentItem: ButtonLabel {
        text: control.text
        font: control.font
        color: AppTheme.filledButtonText.color
        labelOpacity: control.enabled || control.compact ? 1 : 0.6
        iconName: control.iconName
        iconSize: control.iconSize
        iconComponent: control.iconComponent
        iconSlot: control.iconSlot
        spacing: control.spacing
        busy: control.busy
        labelWhileBusy: control.labelWhileBusy
    }
    background: Rectangle {
        radius: control.cornerRadius
        color: !control.enabled ? (control.compact ? Qt.lighter(control.tone, 1.45)
                                                   : Qt.rgba(control.tone.r, control.tone.g, control.tone.b, 0.45))
                                : control.down ? Qt.darker(control.tone, 1.15)
                                : control.hovered ? Qt.darker(control.tone, 1.06)
                                : control.tone
    }
    FocusRing {
        controlRadius: control.cornerRadius
        border.color: control.compact ? AppTheme.textColor : AppTheme.primary
    }
}
