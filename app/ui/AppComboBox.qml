import QtQuick
import QtQuick.Controls
import app.ui

// The program's drop-down. `model` is a list of options, each with a `value`
// (a code text or a number) and a `label` (a QList<ChoiceOption> from C++ or
// the same two keys in a list written in QML); `value` picks the entry shown
// and `chosen(value)` reports the user's choice. Nothing is shown chosen while
// `value` matches no entry, unless `firstWhenUnmatched` shows the first.
// The box is as tall as a text field (AppTextField) and shows `label` as a
// field shows its own: on the border once a choice is shown or the box has
// the focus, inside it otherwise; the label names the box for screen
// readers unless `accessibleName` says otherwise. The list's entries follow
// the layout direction of the box (the list opens in the window's overlay,
// outside the mirrored tree). `icon` (a line icon) or
// `materialIcon` (a glyph of the icon font) stands at the field's start.
// Labels are drawn as plain text: many are names from the service.
//
//   AppComboBox { label: "طريقة السداد"; model: pos.paymentOptions; value: pos.paymentMethod
//                 onChosen: value => pos.choosePaymentMethod(value) }
ComboBox {
    id: combo
    property string label
    property string accessibleName: label
    property string icon
    property string materialIcon
    property var value
    property bool firstWhenUnmatched: false
    property bool boldItems: false
    // The box itself, for callers that address the drop-down of a labelled field.
    readonly property ComboBox box: combo
    readonly property bool hasIcon: icon !== "" || materialIcon !== ""
    readonly property bool floated: activeFocus || displayText !== ""
    signal chosen(var value)

    // The index of the entry holding `wanted`, -1 when none does.
    function indexOfChoice(wanted) {
        const options = combo.model
        const count = options ? options.length : 0
        for (let index = 0; index < count; ++index)
            if (options[index].value === wanted)
                return index
        return -1
    }
    function labelAt(index) {
        const options = combo.model
        if (!options || index < 0 || index >= options.length)
            return ""
        const text = options[index].label
        return text === undefined || text === null ? "" : String(text)
    }

    implicitHeight: 56
    topInset: 6
    bottomInset: 0
    topPadding: 6
    bottomPadding: 0
    textRole: "label"
    valueRole: "value"
    currentIndex: {
        const index = indexOfChoice(combo.value)
        return index < 0 && firstWhenUnmatched && count > 0 ? 0 : index
    }
    displayText: labelAt(currentIndex)
    font.pointSize: AppTheme.pointSize(13.5)
    font.weight: boldItems ? Font.Bold : Font.Normal
    // The icon stands at the start, the arrow at the end.
    leftPadding: hasIcon ? (mirrored ? indicator.width + 12 : 44)
                         : padding + (!mirrored || !indicator || !indicator.visible ? 0 : indicator.width + spacing)
    rightPadding: hasIcon ? (mirrored ? 44 : indicator.width + 12)
                          : padding + (mirrored || !indicator || !indicator.visible ? 0 : indicator.width + spacing)
    Accessible.name: accessibleName
    onActivated: index => combo.chosen(index >= 0 && index < combo.model.length ? combo.model[index].value : undefined)
    // The list opens over the box.
    popup.y: topInset
    // The choice starts at the layout's start side whatever its script, as a
    // field's typed text does: under the label, right in Arabic. The text
    // inside lays itself out again only when its alignment changes, so it is
    // set again when the layout direction flips.
    function alignChoice() {
        contentItem.horizontalAlignment = TextInput.AlignHCenter
        contentItem.horizontalAlignment = TextInput.AlignLeft
    }
    onMirroredChanged: alignChoice()
    Component.onCompleted: alignChoice()

    // The style's read-only text inside shows the choice: it carries the name too.
    Binding {
        target: combo.contentItem.Accessible
        property: "name"
        value: combo.accessibleName
    }

    FloatingLabel {
        text: combo.label
        floated: combo.floated
        // Where the choice's text starts: the box's padding and the text's own.
        startInset: combo.mirrored ? combo.rightPadding + combo.contentItem.rightPadding
                                   : combo.leftPadding + combo.contentItem.leftPadding
        frameTop: combo.topInset
        frameBottom: combo.bottomInset
    }

    delegate: ItemDelegate {
        id: entry
        required property var modelData
        required property int index
        width: ListView.view ? ListView.view.width : implicitWidth
        text: modelData && modelData.label !== undefined && modelData.label !== null ? String(modelData.label) : ""
        font: combo.font
        highlighted: combo.highlightedIndex === index
        hoverEnabled: combo.hoverEnabled
        LayoutMirroring.enabled: combo.mirrored
        LayoutMirroring.childrenInherit: true
        contentItem: Text {
            text: entry.text
            textFormat: Text.PlainText
            font: entry.font
            color: entry.highlighted ? AppTheme.primary : AppTheme.textColor
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
    }

    background: Rectangle {
        radius: AppTheme.inputRadius
        color: AppTheme.inputFill
        border.width: combo.activeFocus ? 2 : 1
        border.color: combo.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
        AccountIcon {
            visible: combo.icon !== ""
            x: combo.mirrored ? parent.width - width - 14 : 14
            anchors.verticalCenter: parent.verticalCenter
            name: combo.icon
            color: AppTheme.mutedText
        }
        MaterialIcon {
            visible: combo.materialIcon !== ""
            x: combo.mirrored ? parent.width - width - 14 : 14
            anchors.verticalCenter: parent.verticalCenter
            name: combo.materialIcon
            size: 20
            color: AppTheme.mutedText
        }
    }
}
