import QtQuick
import QtTest
import app

Item {
    id: page
    width: 400
    height: 200

    property string longName: "المرحلة 2: علاج العصب والترميمات التجميلية (RCT & Core)"

    Column {
        AppTextField { id: rtl; objectName: "rtl"; width: 160; label: "rtl" }
        AppTextField { id: ltr; objectName: "ltr"; width: 160; label: "ltr" }
        AppTextField { id: other; width: 160 }
    }

    Item {
        id: mirroredBox
        property bool rightToLeft: false
        x: 180
        width: 200
        height: 60
        LayoutMirroring.enabled: rightToLeft
        LayoutMirroring.childrenInherit: true
        AppComboBox {
            id: combo
            width: 200
            label: "Payment method"
            model: [ { value: "cash", label: "Cash" }, { value: "card", label: "Card" } ]
            value: "cash"
        }
    }

    TextEdit {
        id: spaced
        y: 120
        width: 300
        text: "one\ntwo\nthree"
    }
    TextLineHeight { id: spacing; target: spaced; factor: 1 }

    // A TextEdit's paragraphs take the line height asked for, also after
    // its text is set again.
    TestCase {
        name: "TextLineHeight"
        when: windowShown

        function test_linesAreSpaced() {
            const single = spaced.contentHeight
            spacing.factor = 1.6
            tryVerify(() => spaced.contentHeight > single * 1.4)
            spaced.text = "four\nfive\nsix"
            tryVerify(() => spaced.contentHeight > single * 1.4)
            spacing.factor = 1
        }
    }

    // A drop-down's floated label stands where its choice's text starts, at
    // the start side of either direction, as a text field's does.
    TestCase {
        name: "AppComboBox"
        when: windowShown

        function test_labelStandsOverTheChoice_data() {
            return [ { tag: "left to right", rightToLeft: false }, { tag: "right to left", rightToLeft: true } ]
        }
        function test_labelStandsOverTheChoice(data) {
            mirroredBox.rightToLeft = data.rightToLeft
            waitForRendering(combo)
            const label = findChild(combo, "fieldLabel")
            const text = combo.contentItem
            verify(label.visible)
            compare(label.y, combo.topInset - label.height / 2)
            // The choice's text starts after its own padding, at the start side.
            if (data.rightToLeft) {
                compare(text.effectiveHorizontalAlignment, TextInput.AlignRight)
                fuzzyCompare(label.x + label.width - 4, text.x + text.width - text.rightPadding, 1)
            } else {
                compare(text.effectiveHorizontalAlignment, TextInput.AlignLeft)
                fuzzyCompare(label.x + 4, text.x + text.leftPadding, 1)
            }
        }
    }

    TestCase {
        name: "AppTextField"
        when: windowShown

        function startIsShown(field) {
            const rect = field.positionToRectangle(0)
            return rect.x >= 0 && rect.x <= field.width - field.leftPadding - field.rightPadding
        }

        // A long text set from outside, or left behind when the focus moves
        // on, shows its first words, in either direction of text.
        function test_longTextShowsItsStart_data() {
            return [
                { tag: "right to left", field: "rtl", text: page.longName },
                { tag: "left to right", field: "ltr", text: "Phase 2: root canal treatment and cosmetic restorations" }
            ]
        }
        function test_longTextShowsItsStart(data) {
            const field = data.field === "rtl" ? rtl : ltr
            field.text = data.text
            verify(startIsShown(field))
            field.forceActiveFocus()
            field.cursorPosition = field.length
            other.forceActiveFocus()
            verify(startIsShown(field))
            compare(field.cursorPosition, 0)
        }

        // A field focused by the screen that creates it opens with its label
        // on the border; a focus the user moves there later slides it up.
        Component {
            id: focusedOnOpen
            AppTextField {
                width: 160
                label: "login"
                Component.onCompleted: forceActiveFocus()
            }
        }
        function test_labelStandsStillWhenFocusedOnOpen() {
            const field = createTemporaryObject(focusedOnOpen, page, { y: 150 })
            const label = findChild(field, "fieldLabel")
            verify(field.activeFocus)
            const floatedY = field.topInset - label.height / 2
            compare(label.y, floatedY)
            wait(0)
            field.focus = false
            tryCompare(label, "y", field.topInset + (field.height - field.topInset - field.bottomInset - label.height) / 2)
            field.forceActiveFocus()
            verify(label.y > floatedY, "the label slides to the border")
            tryCompare(label, "y", floatedY)
        }
    }
}
