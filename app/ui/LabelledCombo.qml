import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// A drop-down of [{ value, label }] with its label above and an icon at its
// start; `chosen(value)` reports the user's choice.
ColumnLayout {
    id: combo
    property string label
    property string icon
    property var model: []
    property string value
    signal chosen(string value)
    spacing: 4

    AppText {
        Layout.fillWidth: true
        text: combo.label
        textStyle: AppTheme.labelLarge
        color: AppTheme.mutedText
    }
    ComboBox {
        id: box
        Layout.fillWidth: true
        implicitHeight: 52
        model: combo.model
        textRole: "label"
        delegate: PlainComboItem { box: box }
        Accessible.name: combo.label
        valueRole: "value"
        currentIndex: Math.max(0, combo.model.findIndex(entry => entry.value === combo.value))
        // The icon stands at the start, the arrow at the end.
        leftPadding: mirrored ? indicator.width + 12 : 44
        rightPadding: mirrored ? 44 : indicator.width + 12
        font.pointSize: AppTheme.pointSize(13.5)
        onActivated: combo.chosen(currentValue)
        // The style's read-only text inside shows the choice: it carries the label too.
        Binding {
            target: box.contentItem.Accessible
            property: "name"
            value: combo.label
        }
        background: Rectangle {
            radius: AppTheme.inputRadius
            color: AppTheme.inputFill
            border.width: box.activeFocus ? 2 : 1
            border.color: box.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
            AccountIcon {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                name: combo.icon
                color: AppTheme.mutedText
            }
        }
    }
}
