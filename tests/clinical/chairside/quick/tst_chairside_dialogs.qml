import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle

// The chair-side dialogs opened through their launchers: the prognosis of
// the selected tooth (opened on its grade) and a refused save, the label scanner without a camera,
// and the care cards' recipient from the patient's file.
Item {
    id: root
    width: 1024
    height: 700

    OverlayHost { id: host }

    function shown() { return Settle.topOverlay(host) }

    TestCase {
        name: "ChairsideDialogs"
        when: windowShown

        function opened() {
            tryVerify(() => shown() !== null)
            waitForRendering(shown())
            return shown()
        }
        function cleanup() {
            while (Overlays.openCount > 0)
                Overlays.closeCurrentRoute()
            wait(300)
            while (SnackBar.showing)
                SnackBar.dismiss()
            backend.clear()
        }

        function test_prognosisOfTheSelectedTooth() {
            const path = "/api/dental/workspace/12/tooth-prognosis/"
            backend.reply("POST", path, 200, JSON.stringify({ status: "error", message: "السجل السريري مقفل" }), 150)
            SelectedToothProvider.fdi = 36
            ClinicalLaunchers.showToothPrognosisSheet(12)
            const dialog = opened()
            compare(dialog.title, "التنبؤ السريري ومستقبل السن \u2066#36\u2069")
            const box = findChild(dialog, "gradeBox")
            // It opens on its first field.
            tryVerify(() => box.activeFocus)
            compare(box.count, 5)
            box.currentIndex = 3
            box.activated(3)
            const ratio = findChild(dialog, "ratioField")
            ratio.text = "  1:1 "
            const save = findChild(dialog, "saveButton")
            mouseClick(save)
            // One save at a time.
            tryVerify(() => !save.enabled)
            mouseClick(save)
            tryVerify(() => SnackBar.showing, 3000)
            compare(backend.count("POST", path), 1)
            compare(JSON.parse(backend.lastBody(path)), {
                tooth_fdi: 36, prognosis: "poor", crown_to_root_ratio: "1:1",
                risk_factors: { mobility: 0, furcation: 0 }, notes: "دعم عظمي كافٍ ولا توجد رخاوة"
            })
            compare(backend.lastBody(path).indexOf('{"tooth_fdi":36,"prognosis"'), 0)
            // Refused: the dialog stays with its inputs and the reason is red.
            compare(Overlays.openCount, 1)
            compare(ratio.text, "  1:1 ")
            compare(SnackBar.text, "السجل السريري مقفل")
            compare(SnackBar.colour, SnackBar.errorColour)
            verify(save.enabled)

            backend.reply("POST", path, 200, JSON.stringify({ status: "success" }))
            mouseClick(save)
            tryCompare(Overlays, "openCount", 0, 3000)
            tryCompare(SnackBar, "text", "تم حفظ التقييم التنبؤي للسن بنجاح")
        }

        function test_scannerWithoutCameraTakesATypedLabel() {
            let handed = 0
            ClinicalLaunchers.showImplantUdiScanDialog(46, () => { handed += 1 })
            const dialog = opened()
            compare(dialog.title, "مسح باركود الزرعة UDI - السن \u2066#46\u2069")
            verify(findChild(dialog, "noCameraPanel").visible)
            verify(!findChild(dialog, "cameraView").visible)
            const field = findChild(dialog, "labelField")
            const submit = findChild(dialog, "submitLabelButton")
            verify(!submit.enabled)
            field.text = "OSSTEM D4.5 L11.5"
            mouseClick(submit)
            // No lot on the label: handed on, nothing booked, and said so.
            tryCompare(Overlays, "openCount", 0, 3000)
            compare(handed, 1)
            compare(backend.count("POST", "/dental_financial/stores/ajax/adjust-stock/"), 0)
            compare(SnackBar.text, "لم يُخصم من المخزون: لا توجد تشغيلة مطابقة")
        }

        function test_typedLabelBooksTheLotOfTheShownStore() {
            backend.reply("GET", "/api/dental/wms/stores/", 200, JSON.stringify({ status: "success", data: [
                { id: 2, name: "مخزن كرسي 1" }] }))
            backend.reply("GET", "/api/dental/wms/stores/2/inventory/", 200, JSON.stringify({ status: "success", data: [
                { id: 201, item_name: "Osstem TS III", batch_number: "AB12-3", quantity_on_hand: 4.0 }] }))
            const adjust = "/dental_financial/stores/ajax/adjust-stock/"
            backend.reply("POST", adjust, 200, JSON.stringify({ status: "success" }))
            let handed = 0
            ClinicalLaunchers.showImplantUdiScanDialog(36, () => { handed += 1 })
            const dialog = opened()
            findChild(dialog, "labelField").text = "OSSTEM LOTAB12-3 D4.5 L11.5"
            keyClick(Qt.Key_Return)
            tryCompare(Overlays, "openCount", 0, 3000)
            compare(handed, 1)
            compare(JSON.parse(backend.lastBody(adjust)).inventory_item_id, 201)
            compare(SnackBar.text, "تم مسح باركود الغرسة: Osstem TS III SA (Lot: AB12-3) وخصمها من رصيد الكرسي")
            compare(SnackBar.colour, SnackBar.successColour)
        }

        function test_scannerCallbackFailureKeepsTheDialog() {
            ClinicalLaunchers.showImplantUdiScanDialog(46, () => { throw new Error("not now") })
            const dialog = opened()
            findChild(dialog, "labelField").text = "NOBEL D5"
            mouseClick(findChild(dialog, "submitLabelButton"))
            tryVerify(() => !dialog.controller.handled)
            wait(100)
            compare(Overlays.openCount, 1)
            verify(findChild(dialog, "submitLabelButton").enabled)
        }

        function test_careCardsGoToThePhoneOnFile() {
            backend.reply("GET", "/api/patients/search/", 200, JSON.stringify({ status: "success", data: [
                { id: 12, full_name: "خالد العمري", phone: "777200101" }, { id: 13, full_name: "سلوى" }] }))
            RegisteredPatientsProvider.invalidate()
            tryVerify(() => !RegisteredPatientsProvider.isLoading)
            const path = "/api/dental/whatsapp/dispatch-care-card/"
            backend.reply("POST", path, 200, JSON.stringify({ status: "success", message: "تم الإرسال" }))
            ClinicalLaunchers.showPostOpCareCardSheet("خالد العمري", 12)
            let sheet = opened()
            tryVerify(() => sheet.controller.recipientKnown)
            compare(sheet.controller.recipientPhone, "777200101")
            compare(findChild(sheet, "careCardList").count, 3)
            mouseClick(findChild(sheet, "careCard_implant"))
            tryCompare(Overlays, "openCount", 0, 3000)
            compare(JSON.parse(backend.lastBody(path)).phone, "777200101")
            compare(JSON.parse(backend.lastBody(path)).procedure_title, "زراعة الأسنان")
            compare(SnackBar.text, "تم الإرسال")
            SnackBar.dismiss()

            // A patient without a phone: told in the sheet and on a tap, nothing sent.
            backend.clear()
            ClinicalLaunchers.showPostOpCareCardSheet("سلوى", 13)
            sheet = opened()
            tryVerify(() => sheet.controller.recipientKnown)
            verify(findChild(sheet, "recipientLine").visible)
            compare(findChild(sheet, "recipientLine").text, sheet.controller.noPhoneText)
            mouseClick(findChild(sheet, "careCard_extraction"))
            tryVerify(() => SnackBar.showing)
            compare(SnackBar.text, sheet.controller.noPhoneText)
            compare(SnackBar.colour, SnackBar.errorColour)
            compare(Overlays.openCount, 1)
            compare(backend.count("POST", path), 0)
        }

        // A patient list that could not be read is never taken for a file
        // without a phone, and is read again on a retry.
        function test_careCardsUnreadListSaysSoAndRetries() {
            backend.reply("GET", "/api/patients/search/", 503, JSON.stringify({ message: "down" }))
            RegisteredPatientsProvider.invalidate()
            tryVerify(() => RegisteredPatientsProvider.loadFailed)
            const path = "/api/dental/whatsapp/dispatch-care-card/"
            ClinicalLaunchers.showPostOpCareCardSheet("خالد العمري", 12)
            const sheet = opened()
            tryVerify(() => findChild(sheet, "listFailedRow").visible)
            verify(!findChild(sheet, "recipientLine").visible)
            compare(findChild(sheet, "listFailedLine").text, sheet.controller.listFailedText)
            compare(findChild(sheet, "listFailedLine").color, AppTheme.error)

            // A tap reads the list again; still failing, it says so.
            const reads = backend.count("GET", "/api/patients/search/")
            mouseClick(findChild(sheet, "careCard_rct"))
            tryVerify(() => SnackBar.showing)
            compare(SnackBar.text, sheet.controller.listFailedText)
            compare(SnackBar.colour, SnackBar.errorColour)
            compare(backend.count("GET", "/api/patients/search/"), reads + 1)
            compare(backend.count("POST", path), 0)
            SnackBar.dismiss()

            backend.reply("GET", "/api/patients/search/", 200, JSON.stringify({ status: "success", data: [
                { id: 12, full_name: "خالد العمري", phone: "777200101" }] }))
            mouseClick(findChild(sheet, "retryRecipientButton"))
            tryVerify(() => sheet.controller.recipientKnown)
            verify(!findChild(sheet, "listFailedRow").visible)
            compare(findChild(sheet, "recipientLine").text, "خالد العمري — \u2066777200101\u2069")
        }
    }
}
