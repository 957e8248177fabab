import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The back office's filled button in one tone (green collect, red close,
// orange charge), with an optional leading icon and, while `busy`, a small
// ring in place of its label (or, with `labelWhileBusy`, in place of its icon
// beside the label). A keyboard focus draws a ring around it.
Button {
    id: control
    property color tone: AppTheme.secondary
    property string iconName
    property bool busy: false
    property bool labelWhileBusy: false

    implicitHeight: Math.max(AppTheme.buttonMinHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 18
    rightPadding: 18
    topInset: 0
    bottomInset: 0
    font.pointSize: AppTheme.pointSize(13.5)
    font.weight: Font.Bold
    font.capitalization: Font.MixedCase
    Accessible.name: text
    ToolTip.text: text
    ToolTip.visible: hovered && text.length > 0 && contentItem.truncated === true
    ToolTip.delay: 600

    contentItem: RowLayout {
        readonly property bool truncated: label.truncated
        spacing: 6
        Item {
            Layout.fillWidth: true
        }
        BusyIndicator {
            visible: control.busy
            running: visible
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            padding: 0
            Material.accent: AppTheme.onColor
        }
        MaterialIcon {
            visible: !control.busy && control.iconName.length > 0
            name: control.iconName
            size: 18
            color: AppTheme.onColor
            Layout.preferredWidth: size
            Layout.preferredHeight: size
        }
        Text {
            textFormat: Text.PlainText
            id: label
            visible: !control.busy || control.labelWhileBusy
            Layout.preferredWidth: implicitWidth
            Layout.minimumWidth: 0
            text: control.text
            font: control.font
            color: AppTheme.onColor
            elide: Text.ElideRight
        }
        Item {
            Layout.fillWidth: true
        }
    }
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: !control.enabled ? Qt.lighter(control.tone, 1.45)
               : control.down ? Qt.darker(control.tone, 1.15)
               : control.hovered ? Qt.darker(control.tone, 1.06) : control.tone
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: AppTheme.textColor
            visible: control.visualFocus
        }
    }
}
