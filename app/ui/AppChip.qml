import QtQuick
import QtQuick.Controls
import app.ui

// A chip: white, #E0F2FE when checked, 1 px #E2E8F0 border, corners 10,
// label 11 px bold. Checkable; `checked` is the selection.
AbstractButton {
    id: control
    checkable: true
    Accessible.name: text
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(32, implicitContentHeight + topPadding + bottomPadding)
    font.pointSize: AppTheme.pointSize(AppTheme.chipLabel.size)
    font.weight: AppTheme.chipLabel.weight
    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: AppTheme.chipLabel.color
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: AppTheme.chipRadius
        color: control.checked ? AppTheme.chipSelected : AppTheme.chipBackground
        border.width: 1
        border.color: AppTheme.chipBorder
    }
    FocusRing { controlRadius: AppTheme.chipRadius }
}
