import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// A drop-down of [{ value, label }] under its label; `value` may be a number
// or a text and `chosen(value)` reports the user's choice. Nothing is shown
// chosen while `value` matches no entry.
ColumnLayout {
    id: combo
    property string label
    property var model: []
    property var value
    property bool boldItems: false
    readonly property alias box: box
    signal chosen(var value)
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
        valueRole: "value"
        currentIndex: combo.model.findIndex(entry => entry.value === combo.value)
        font.pointSize: AppTheme.pointSize(13.5)
        font.weight: combo.boldItems ? Font.Bold : Font.Normal
        Accessible.name: combo.label
        onActivated: combo.chosen(currentValue)
        background: Rectangle {
            radius: AppTheme.inputRadius
            color: AppTheme.inputFill
            border.width: box.activeFocus ? 2 : 1
            border.color: box.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
        }
    }
}
