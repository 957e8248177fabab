import QtQuick
import QtTest
import app

// Typed text stays at the start side of its field (after its icon) across
// language switches: right in Arabic, left in English. The screens named in
// `rows` ({ tag, component, field }) are laid out in this item as the
// application lays them out: mirrored in Arabic.
Item {
    id: mirrored
    property var rows: []
    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true

    TestCase {
        name: "TypedTextAlignment"
        when: windowShown

        function cleanup() {
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function test_typedTextFollowsTheLanguage_data() {
            return mirrored.rows
        }

        function test_typedTextFollowsTheLanguage(data) {
            const page = createTemporaryObject(data.component, mirrored)
            const field = findChild(page, data.field)
            field.text = "771234567"
            const languages = [AppLocale.isArabic, !AppLocale.isArabic, AppLocale.isArabic]
            for (let i = 0; i < languages.length; ++i) {
                if (AppLocale.isArabic !== languages[i])
                    AppLocale.toggleLocale()
                waitForRendering(page)
                const first = field.positionToRectangle(0).x
                const end = field.positionToRectangle(field.length).x
                // Positions count from the start of the room between the paddings.
                const room = field.width - field.leftPadding - field.rightPadding
                if (AppLocale.isArabic)
                    verify(Math.abs(end - room) < 2, "switch " + i + ": Arabic text ends at " + end + " of " + room)
                else
                    verify(Math.abs(first) < 2, "switch " + i + ": English text starts at " + first)
            }
        }
    }
}
