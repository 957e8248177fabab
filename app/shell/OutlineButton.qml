import QtQuick
import QtQuick.Controls
import app

// The outlined button: #0284C7 13 px bold text, 1 px #E2E8F0 border,
// corners 12, at least 44 high.
Button {
    id: control
    Accessible.name: text
    implicitHeight: Math.max(AppTheme.buttonMinHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topInset: 0
    bottomInset: 0
    font.pointSize: AppTheme.pointSize(AppTheme.outlinedButtonText.size)
    font.weight: AppTheme.outlinedButtonText.weight
    font.capitalization: Font.MixedCase
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: AppTheme.outlinedButtonText.color
        opacity: control.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: control.down ? AppTheme.primarySoft : control.hovered ? AppTheme.primaryFaint : "transparent"
        border.width: 1
        border.color: AppTheme.outlinedButtonBorder
    }
    FocusRing {}
}
