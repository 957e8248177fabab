import QtQuick
import QtTest
import app

// A pathway sheet as the dentist uses it: the first field takes the focus,
// an untouched save posts the defaults, a typed Arabic-Indic fee goes out in
// Western digits, a refused save keeps the sheet and its typing, and Escape
// closes a sheet only while nothing was typed.
Item {
    id: root
    width: 1200
    height: 900

    readonly property string rctPath: "/api/dental/workspace/12/workflow/rct/"
    readonly property ToothSheets sheets: ToothSheets {}

    OverlayHost {}

    TestCase {
        name: "PathwaySheet"
        when: windowShown

        function initTestCase() {
            backend.reply("GET", "/api/dental/workspace/12/odontogram/", 200, JSON.stringify({ status: "success", data: [] }))
        }
        function cleanup() {
            for (let open = Overlays.openCount; open > 0; --open) {
                Overlays.closeCurrentRoute()
                tryCompare(Overlays, "openCount", open - 1)
            }
            wait(250)
            while (SnackBar.showing)
                SnackBar.dismiss()
            backend.clear()
        }

        function openSheet(category, tooth) {
            root.sheets.showPathwaySheet(category, 12, tooth)
            tryCompare(Overlays, "openCount", 1)
            let sheet = null
            tryVerify(() => (sheet = findChild(root.Window.window.contentItem, "pathwaySheet")) !== null)
            waitForRendering(sheet)
            return sheet
        }

        function test_untouchedSaveClosesTheSheet() {
            backend.reply("POST", root.rctPath, 200, JSON.stringify({ status: "success" }))
            const sheet = openSheet("rct", 36)
            tryVerify(() => findChild(sheet, "control_pulp_diagnosis").box.activeFocus)
            mouseClick(findChild(sheet, "saveButton"))
            tryCompare(Overlays, "openCount", 0)
            compare(backend.lastBody(root.rctPath),
                    '{"tooth_number_fdi":36,"pulp_diagnosis":"symptomatic_irreversible","periapical_diagnosis":"symptomatic_periodontitis","canals_count":3,"obturation_technique":"warm_vertical","is_completed":true,"fee_yer":"35000"}')
            compare(SnackBar.text, "تم توثيق الإجراء وتوليد الفاتورة والعمولة بنجاح")
        }

        function test_typedArabicFeeAndARefusedSave() {
            backend.reply("POST", root.rctPath, 200, JSON.stringify({ status: "error", message: "السجل مغلق" }), 300)
            const sheet = openSheet("rct", 36)
            const fee = findChild(sheet, "control_fee_yer")
            fee.forceActiveFocus()
            fee.selectAll()
            keyClick(Qt.Key_Delete)
            fee.insert(0, "٣٥٠٠٠")
            sheet.setValue("fee_yer", fee.text)
            const save = findChild(sheet, "saveButton")
            mouseClick(save)
            tryVerify(() => !save.enabled)
            tryVerify(() => save.enabled, 3000)
            verify(JSON.parse(backend.lastBody(root.rctPath)).fee_yer === "35000")
            compare(Overlays.openCount, 1)
            compare(fee.text, "٣٥٠٠٠")
            compare(SnackBar.text, "السجل مغلق")
            compare(backend.count("GET", "/api/dental/workspace/12/odontogram/"), 0)
            // With typing in it, Escape keeps the sheet.
            fee.forceActiveFocus()
            keyClick(Qt.Key_Escape)
            wait(100)
            compare(Overlays.openCount, 1)
        }

        function test_lettersInAFeeAreRefused() {
            const sheet = openSheet("restorative", 16)
            const fee = findChild(sheet, "control_fee_yer")
            sheet.setValue("fee_yer", "abc")
            mouseClick(findChild(sheet, "saveButton"))
            wait(100)
            compare(backend.count("POST", "/api/dental/workspace/12/workflow/restorative/"), 0)
            verify(fee.errorText.length > 0)
        }

        function test_escapeClosesAnUntouchedSheet() {
            const sheet = openSheet("ortho", 11)
            compare(findChild(sheet, "sheetTitle").text, "جلسة تقويم الأسنان (Orthodontics)")
            tryVerify(() => findChild(sheet, "control_malocclusion_class").box.activeFocus)
            keyClick(Qt.Key_Escape)
            tryCompare(Overlays, "openCount", 0)
        }
    }
}
