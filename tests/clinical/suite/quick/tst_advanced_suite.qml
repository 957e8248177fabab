import QtQuick
import QtTest
import app
import fakes

// The advanced suite hands the route's record and patient to what it opens;
// the stability tile, with no implant in the location, opens nothing; the
// aligner panel's next button after a failed load; the stability dialog's
// field, its refused recording and its confirmation.
Item {
    id: root
    width: 1200
    height: 900

    readonly property string readingsPath: "/api/dental/implant/3/rfa-warranty/"

    // Stands in for ClinicalLaunchers: records what each tile asked to open.
    ClinicalLaunchersBase {
        id: recorder
        property var calls: []
        function showRadiologyAiSheet(orderId) { calls = calls.concat([["radiology", orderId]]) }
        function showToothPrognosisSheet(recordId) { calls = calls.concat([["prognosis", recordId]]) }
        function showImplantStabilityScreen(implantId) { calls = calls.concat([["stability", implantId]]) }
    }

    Component {
        id: suiteComponent
        AdvancedSuiteScreen { width: 1100; height: 800; launchers: recorder }
    }

    OverlayHost {}

    TestCase {
        name: "AdvancedSuite"
        when: windowShown

        function init() {
            recorder.calls = []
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

        function plansOf(patient, status, body) {
            backend.reply("GET", "/api/dental/patient/" + patient + "/aligner-tracker/", status, JSON.stringify(body))
        }

        function openStabilityDialog() {
            ClinicalLaunchers.showImplantStabilityScreen(3)
            tryCompare(Overlays, "openCount", 1)
            let dialog = null
            tryVerify(() => (dialog = findChild(root.Window.window.contentItem, "implantStability")) !== null)
            tryVerify(() => !dialog.controller.isLoading)
            return dialog
        }

        function test_tilesOpenForTheRouteRecord_data() {
            return [{ tag: "no query: record and patient 1", props: {}, record: 1, patient: 1 },
                    { tag: "record_pk 42, patient_pk 7", props: { recordId: 42, patientId: 7 }, record: 42, patient: 7 }]
        }
        function test_tilesOpenForTheRouteRecord(data) {
            plansOf(data.patient, 200, { status: "success", data: [] })
            const suite = createTemporaryObject(suiteComponent, root, data.props)
            tryVerify(() => findChild(suite, "alignerPanel").visible)
            compare(backend.count("GET", "/api/dental/patient/" + data.patient + "/aligner-tracker/"), 1)
            mouseClick(findChild(suite, "tile_radiology"))
            mouseClick(findChild(suite, "tile_prognosis"))
            compare(recorder.calls, [["radiology", data.record], ["prognosis", data.record]])
        }

        function test_stabilityTileWithoutAnImplantOpensNothing() {
            plansOf(1, 200, { status: "success", data: [] })
            const suite = createTemporaryObject(suiteComponent, root)
            const tile = findChild(suite, "tile_stability")
            tile.forceActiveFocus()
            keyClick(Qt.Key_Space)
            compare(recorder.calls, [])
            compare(Overlays.openCount, 0)
            compare(SnackBar.text, AppLocale.isArabic ? "هذا الإجراء غير متاح هنا" : "Not available here")
            compare(String(SnackBar.colour), String(SnackBar.errorColour))
        }

        function test_nextButtonAfterAFailedLoad() {
            plansOf(8, 500, { detail: "down" })
            const suite = createTemporaryObject(suiteComponent, root, { patientId: 8 })
            const panel = findChild(suite, "alignerPanel")
            tryVerify(() => panel.controller.failed)
            verify(panel.visible)
            verify(!findChild(panel, "nextStageButton").enabled)
            verify(!findChild(panel, "trayChip").visible)
            plansOf(8, 200, { status: "success", data: [{ plan_name: "Upper", total_stages: 20, current_stage: 4 }] })
            mouseClick(findChild(panel, "retryButton"))
            tryVerify(() => findChild(panel, "nextStageButton").enabled)
            compare(findChild(panel, "planName").text, "Upper")
            compare(findChild(panel, "trayText").text, "القالب: Tray 4/20")
        }

        function test_stabilityFieldRefusesText() {
            backend.reply("GET", root.readingsPath, 200, JSON.stringify({ status: "success", data: [] }))
            const dialog = openStabilityDialog()
            verify(findChild(dialog, "noReadings").visible)
            const field = findChild(dialog, "readingField")
            compare(field.text, "75")
            field.text = "abc"
            mouseClick(findChild(dialog, "confirmButton"))
            compare(field.errorText, "أدخل رقماً صحيحاً")
            wait(100)
            compare(backend.count("POST", root.readingsPath), 0)
            compare(Overlays.openCount, 1)
        }

        function test_refusedRecordingKeepsTheDialogAndItsText() {
            backend.reply("GET", root.readingsPath, 200, JSON.stringify({ status: "success", data: [
                { isq_value: 71, measurement_stage: "Week 2", warranty_certificate_id: "W-77" }] }))
            backend.reply("POST", root.readingsPath, 200, JSON.stringify({ status: "error", message: "الزرعة غير موجودة" }))
            const dialog = openStabilityDialog()
            compare(findChild(dialog, "latestLine").text, "أحدث قياس: 71 ISQ (Week 2)")
            compare(findChild(dialog, "certificateLine").text, "شهادة الضمان الرقمية: \u2066#W-77\u2069")
            const field = findChild(dialog, "readingField")
            field.text = "150"
            mouseClick(findChild(dialog, "confirmButton"))
            tryCompare(SnackBar, "text", "الزرعة غير موجودة")
            compare(Overlays.openCount, 1)
            compare(field.text, "150")
            compare(JSON.parse(backend.lastBody(root.readingsPath)), { isq_value: 150, stage: "Week 4 Loading Phase" })
        }

        function test_recordedReadingClosesWithTheConfirmation() {
            backend.reply("GET", root.readingsPath, 503, "{}")
            backend.reply("POST", root.readingsPath, 200, JSON.stringify({ status: "success" }), 300)
            const dialog = openStabilityDialog()
            verify(findChild(dialog, "readingsError").visible)
            verify(!findChild(dialog, "noReadings").visible)
            const confirm = findChild(dialog, "confirmButton")
            mouseClick(confirm)
            tryVerify(() => !confirm.enabled)
            mouseClick(confirm)
            tryCompare(Overlays, "openCount", 0, 3000)
            compare(SnackBar.text, "تم اعتماد الاستقرار العظمي وإصدار شهادة ضمان 10 سنوات")
            compare(backend.count("POST", root.readingsPath), 1)
        }
    }
}
