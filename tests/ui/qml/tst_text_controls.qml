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
