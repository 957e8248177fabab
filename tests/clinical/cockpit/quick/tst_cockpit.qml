import QtQuick
import QtTest
import app
import "../../../support/settle.js" as Settle

// The cockpit at both sides of its width threshold, the guide toggle, the
// seed button held while its reply is pending, the favourites row, and the
// care cards sent to the patient of the cockpit, not to its record.
Item {
    id: root
    width: 1200
    height: 900

    Component {
        id: screenComponent
        ClinicalCockpitScreen {
            recordId: 12
            patientId: 4
            patientName: "سارة"
        }
    }

    OverlayHost { id: host }

    function shownOverlay() { return Settle.topOverlay(host) }

    TestCase {
        name: "ClinicalCockpit"
        when: windowShown

        function initTestCase() {
            backend.reply("GET", "/api/dental/workspace/12/odontogram/", 200, JSON.stringify({ status: "success", data: [] }))
            backend.reply("GET", "/api/patients/search/", 200, JSON.stringify({ status: "success", data: [] }))
            backend.reply("GET", "/api/dental/catalog/procedures/", 200, JSON.stringify({ status: "success", data: [] }))
        }

        function cleanup() {
            for (let open = Overlays.openCount; open > 0; --open) {
                Overlays.closeCurrentRoute()
                tryCompare(Overlays, "openCount", open - 1)
            }
            wait(250)
            while (SnackBar.showing)
                SnackBar.dismiss()
        }

        function test_widthThreshold_data() {
            return [{ tag: "960 is wide", width: 960, columns: 4 }, { tag: "959 is narrow", width: 959, columns: 2 }]
        }
        function test_widthThreshold(data) {
            const screen = createTemporaryObject(screenComponent, root, { width: data.width, height: 800 })
            compare(findChild(screen, "actionGrid").columns, data.columns)
        }

        // The preset menu is built on its first opening; it then lists the
        // four presets and one of them starts the countdown chip.
        function test_sessionTimerMenuStartsAPreset() {
            const screen = createTemporaryObject(screenComponent, root, { width: 1100, height: 800 })
            waitForRendering(screen)
            const bar = findChild(screen, "sessionTimerBar")
            const button = findChild(bar, "timerMenuButton")
            mouseClick(button)
            const menu = button.presetMenu
            verify(menu !== null)
            tryVerify(() => menu.opened)
            compare(menu.count, 4)
            const etch = menu.itemAt(0)
            compare(etch.objectName, "preset20")
            tryVerify(() => etch.width > 0 && etch.height > 0)
            mouseClick(etch)
            tryCompare(bar.timer, "remainingSeconds", 20)
            verify(findChild(bar, "timerChip").visible)
            tryVerify(() => !menu.visible)
            mouseClick(findChild(bar, "timerChip"))
            tryCompare(bar.timer, "remainingSeconds", 0)
        }

        // The timer's texts are Arabic only; its name follows the UI language.
        function test_sessionTimerNamedInTheUiLanguage_data() {
            return [ { tag: "Arabic", arabic: true, name: "مؤقت الجلسة الكلينيكية" },
                     { tag: "English", arabic: false, name: "Clinical Session Timer" } ]
        }
        function test_sessionTimerNamedInTheUiLanguage(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const screen = createTemporaryObject(screenComponent, root, { width: 1100, height: 800 })
            const button = findChild(findChild(screen, "sessionTimerBar"), "timerMenuButton")
            compare(button.Accessible.name, data.name)
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function test_guideToggles() {
            const screen = createTemporaryObject(screenComponent, root, { width: 1100, height: 800 })
            const guide = findChild(screen, "guideCard")
            const button = findChild(screen, "guideButton")
            verify(!guide.visible)
            compare(button.iconName, "help_outline")
            mouseClick(button)
            verify(guide.visible)
            compare(button.iconName, "help")
            mouseClick(button)
            verify(!guide.visible)
            mouseClick(button)
            mouseClick(findChild(screen, "guideClose"))
            verify(!guide.visible)
            compare(button.iconName, "help_outline")
        }

        function test_seedHeldWhileItsReplyIsPending() {
            backend.reply("POST", "/dental/ajax/procedures/seed-bundle/", 200,
                          JSON.stringify({ status: "success", message: "تمت الباقة" }), 600)
            const screen = createTemporaryObject(screenComponent, root, { width: 1100, height: 800 })
            const seed = findChild(screen, "seedButton")
            backend.clear()
            mouseClick(seed)
            tryVerify(() => !seed.enabled)
            mouseClick(seed)
            tryVerify(() => seed.enabled, 3000)
            compare(backend.count("POST", "/dental/ajax/procedures/seed-bundle/"), 1)
            compare(SnackBar.text, "تمت الباقة")
            // The chart of the record loads again after the import.
            tryVerify(() => backend.count("GET", "/api/dental/workspace/12/odontogram/") === 1)
        }

        function test_favouritesHintWithoutFavourites() {
            const screen = createTemporaryObject(screenComponent, root, { width: 1100, height: 800 })
            verify(findChild(screen, "favoritesHint").visible)
            verify(!findChild(screen, "patientsSwitch").visible)
        }

        // Record 12 of patient 4: another patient of the same name holds id
        // 12. The card goes to patient 4's phone.
        function test_postOpCardGoesToTheCockpitsPatient() {
            backend.reply("GET", "/api/patients/search/", 200, JSON.stringify({ status: "success", data: [
                { id: 12, full_name: "سارة", phone: "700000012" }, { id: 4, full_name: "سارة", phone: "777000004" }] }))
            RegisteredPatientsProvider.invalidate()
            tryVerify(() => !RegisteredPatientsProvider.isLoading)
            const screen = createTemporaryObject(screenComponent, root, { width: 1100, height: 800 })
            waitForRendering(screen)
            const action = findChild(screen, "action_postOp")
            action.forceActiveFocus()
            keyClick(Qt.Key_Space)
            tryVerify(() => shownOverlay() !== null)
            const sheet = shownOverlay()
            compare(sheet.patientId, 4)
            compare(sheet.patientName, "سارة")
            tryVerify(() => sheet.controller.recipientKnown)
            compare(sheet.controller.recipientPhone, "777000004")
            backend.reply("GET", "/api/patients/search/", 200, JSON.stringify({ status: "success", data: [] }))
            RegisteredPatientsProvider.invalidate()
            tryVerify(() => !RegisteredPatientsProvider.isLoading)
        }
    }
}
