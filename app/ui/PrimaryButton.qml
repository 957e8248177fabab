import QtQuick
import QtQuick.Controls
import app

// The filled button: #0284C7, white 13.5 px extra-bold text, corners 12,
// at least 44 high, flat. While `busy` its label is hidden (it keeps its
// text, so a screen reader still names it) for a progress ring to take its
// place.
Button {
    id: control
    property bool busy: false
    // Named by its text even when a screen reader starts after it was built.
    Accessible.name: text
    implicitHeight: Math.max(AppTheme.buttonMinHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topInset: 0
    bottomInset: 0
    font.pointSize: AppTheme.pointSize(AppTheme.filledButtonText.size)
    font.weight: AppTheme.filledButtonText.weight
    font.capitalization: Font.MixedCase
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: AppTheme.filledButtonText.color
        opacity: control.busy ? 0 : control.enabled ? 1 : 0.6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: !control.enabled ? Qt.rgba(2 / 255, 132 / 255, 199 / 255, 0.45)
                                : control.down ? Qt.darker(AppTheme.filledButtonBackground, 1.15)
                                : control.hovered ? Qt.darker(AppTheme.filledButtonBackground, 1.06)
                                : AppTheme.filledButtonBackground
    }
    FocusRing {}
}
