import QtQuick
import QtQuick.Controls
import app.ui

// The outlined button: `tone` (#0284C7 unless given) 13 px bold text,
// a 1 px `borderColor` border (#E2E8F0 unless given), corners 12, at least
// 44 high; pressed and hovered it takes `pressedFill` and `hoverFill`. With
// `iconName` a Material icon (`iconSize` px) in the tone comes before the
// text in an `iconSlot` wide slot; `iconComponent` draws another icon there.
Button {
    id: control
    property color tone: AppTheme.outlinedButtonText.color
    property color borderColor: AppTheme.outlinedButtonBorder
    property color pressedFill: AppTheme.primarySoft
    property color hoverFill: AppTheme.primaryFaint
    property string iconName
    property real iconSize: 20
    // The icon's slot, 22 px unless given.
    property real iconSlot: 22
    property Component iconComponent: null

    Accessible.name: text
    implicitHeight: Math.max(AppTheme.buttonMinHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topInset: 0
    bottomInset: 0
    spacing: 8
    font.pointSize: AppTheme.pointSize(AppTheme.outlinedButtonText.size)
    font.weight: AppTheme.outlinedButtonText.weight
    font.capitalization: Font.MixedCase

    contentItem: ButtonLabel {
        text: control.text
        font: control.font
        color: control.tone
        opacity: control.enabled ? 1 : 0.5
        iconName: control.iconName
        iconSize: control.iconSize
        iconComponent: control.iconComponent
        iconSlot: control.iconSlot
        spacing: control.spacing
    }
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: control.down ? control.pressedFill : control.hovered ? control.hoverFill : "transparent"
        border.width: 1
        border.color: control.borderColor
    }
    FocusRing {}
}
