import QtQuick
import QtQuick.Controls
import app

// A chip of the chart's filter bar: bold on a light blue fill with a blue
// border when checked, plain on white otherwise; an optional leading icon.
AbstractButton {
    id: chip
    property string iconName
    property color iconColor: AppTheme.mutedText
    checkable: true
    // A plain button takes no name from its text: the screen reader reads it.
    Accessible.name: text
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: Math.max(32, implicitContentHeight + topPadding + bottomPadding)
    font.pointSize: AppTheme.pointSize(11.5)
    font.weight: checked ? Font.Bold : Font.Medium

    contentItem: Row {
        spacing: 6
        // Made only for a chip with an icon.
        Loader {
            active: chip.iconName !== ""
            visible: active
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: ChartIcon {
                name: chip.iconName
                color: chip.iconColor
            }
        }
        Text {
            textFormat: Text.PlainText
            text: chip.text
            font: chip.font
            color: chip.checked ? AppTheme.primaryDeep : AppTheme.textStrong
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: 10
        color: chip.checked ? AppTheme.primarySoft : AppTheme.surface
        border.width: 1
        border.color: chip.checked ? AppTheme.primary : AppTheme.border
    }
    FocusRing { controlRadius: 10 }
}
