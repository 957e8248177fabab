import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle

// The workspace screen as the dentist meets it, against the fake backend:
// the form filled once and kept over reloads, the commit and its check, the
// macros per field, the cockpit link, an add that fails giving its entry
// back, and the retry after a first load that failed.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: screenComponent; ClinicalWorkspaceScreen {} }
    OverlayHost { id: host }

    readonly property string path: "/api/doctor/workspace/42/"

    function setArabic(arabic) {
        if (AppLocale.isArabic !== arabic)
            AppLocale.toggleLocale()
    }
    function workspace(record, extra) {
        const data = Object.assign({
            record: record,
            patient: { id: 12, full_name: "سارة علي", phone: "+967 777-123", allergies: "Penicillin" },
            vitals: { systolic_bp: 118, diastolic_bp: 76, pulse_rate: 72 },
            macros: { treatment_notes: [{ text_ar: "قلع", text_en: "extraction done" }],
                      history_of_present_illness: [{ text_en: "on percussion" }] },
            prescriptions: [{ medication__name: "Ibuprofen 600mg", dose: "1 Tablet", frequency: "Every 8h" }],
            past_records: [{ primary_diagnosis: null, created_at: "2026-03-01T09:30:00Z", treatment_notes: "" }]
        }, extra || {})
        return JSON.stringify({ status: "success", data: data })
    }
    function shown() { return Settle.topOverlay(host) }

    TestCase {
        name: "ClinicalWorkspaceScreen"
        when: windowShown

        property var screen: null

        function open(reply, status) {
            backend.reply("GET", root.path, status || 200, reply)
            screen = createTemporaryObject(screenComponent, root, { appointmentId: 42, width: root.width, height: root.height })
            tryVerify(() => !screen.loading, 3000)
            return screen
        }
        function find(name) {
            return findChild(screen, name)
        }
        function cleanup() {
            while (Overlays.openCount > 0)
                Overlays.closeCurrentRoute()
            // A closed overlay's barrier fades out before the next test clicks.
            wait(300)
            while (SnackBar.showing)
                SnackBar.dismiss()
            setArabic(true)
            backend.clear()
        }

        function test_formIsFilledOnceAndKeptOverReloads() {
            open(workspace({ id: 7, primary_diagnosis: "Pulpitis", general_examination: "Swelling", treatment_notes: "RCT" }))
            const diagnosis = find("diagnosisField")
            compare(diagnosis.text, "Pulpitis")
            tryVerify(() => diagnosis.activeFocus)
            // Without dental_exam the examination comes from general_examination.
            compare(find("notes_general_examination").text, "Swelling")
            compare(find("notes_treatment_notes").text, "RCT")
            diagnosis.text = "Irreversible pulpitis"
            backend.reply("GET", root.path, 200, workspace({ id: 7, primary_diagnosis: "Other", dental_exam: "Other" }))
            mouseClick(find("refreshButton"))
            verify(screen.loading)
            tryVerify(() => !screen.loading)
            compare(backend.count("GET", root.path), 2)
            compare(diagnosis.text, "Irreversible pulpitis")
            compare(find("notes_general_examination").text, "Swelling")
        }

        function test_stripAndTabs() {
            open(workspace({ id: 7 }, { vitals: { temperature: 37.2 } }))
            verify(find("allergyChip").visible)
            // Only a temperature: neither pill.
            verify(!find("bpPill").visible)
            verify(!find("pulsePill").visible)
            verify(find("callButton").visible)
            mouseClick(find("callButton"))
            compare(find("workspaceTitle").text, "\u200Fسارة علي • " + Brand.nameEn + " EMR")
            const tabs = find("workspaceTabs")
            tabs.currentIndex = 1
            compare(find("prescriptionTitle").text, "Ibuprofen 600mg")
            compare(find("prescriptionLine").text, "1 Tablet • Every 8h • ")
            tabs.currentIndex = 2
            compare(find("pastDiagnosis").text, "معاينة عامة")
            compare(find("pastDate").text, "2026-03-01")
            // A language switch keeps the tab shown.
            AppLocale.toggleLocale()
            compare(tabs.currentIndex, 2)
            compare(tabs.itemAt(2).text, AppLocale.isArabic ? "الأرشيف التاريخي" : "Timeline")
            AppLocale.toggleLocale()
            compare(tabs.currentIndex, 2)
        }

        function test_aBlankDiagnosisBlocksTheCommit_data() {
            return [{ tag: "Arabic", arabic: true, required: "مطلوب" }, { tag: "English", arabic: false, required: "Required" }]
        }
        function test_aBlankDiagnosisBlocksTheCommit(data) {
            setArabic(data.arabic)
            open(workspace({ id: 7, primary_diagnosis: "" }))
            backend.reply("POST", root.path, 200, JSON.stringify({ status: "success" }), 200)
            find("diagnosisField").text = "   "
            mouseClick(find("commitButton"))
            wait(50)
            compare(backend.count("POST", root.path), 0)
            compare(find("diagnosisField").errorText, data.required)
            find("diagnosisField").text = " Caries "
            const commit = find("commitButton")
            mouseClick(commit)
            verify(!commit.enabled)
            mouseClick(commit)
            // The reload is sent only after the save's reply.
            tryVerify(() => backend.count("POST", root.path) === 1)
            compare(JSON.parse(backend.lastBody(root.path)).primary_diagnosis, "Caries")
            tryVerify(() => SnackBar.showing)
            compare(backend.count("POST", root.path), 1)
            compare(SnackBar.text, data.arabic ? "تم حفظ السجل السريري بنجاح" : "Clinical record committed successfully")
        }

        function test_aRefusedCommitSaysWhy() {
            open(workspace({ id: 7, primary_diagnosis: "Caries" }))
            backend.reply("POST", root.path, 200, JSON.stringify({ status: "error", message: "الجلسة مقفلة" }))
            mouseClick(find("commitButton"))
            tryCompare(SnackBar, "text", "الجلسة مقفلة")
            compare(SnackBar.colour, SnackBar.errorColour)
            verify(find("commitButton").enabled)
        }

        function test_macrosButtonPerFieldInsertsAtTheCursor() {
            setArabic(false)
            open(workspace({ id: 7, history_of_present_illness: "Pain" }))
            verify(find("macrosButton_history_of_present_illness").visible)
            verify(find("macrosButton_treatment_notes").visible)
            verify(!find("macrosButton_general_examination").visible)
            verify(!find("macrosButton_educational_notes").visible)
            mouseClick(find("macrosButton_history_of_present_illness"))
            tryVerify(() => shown() !== null)
            const card = findChild(shown(), "macroCard")
            compare(card.text, "on percussion")
            mouseClick(card)
            tryCompare(Overlays, "openCount", 0)
            // No cursor was put in the field: the macro goes at the end.
            const area = find("notes_history_of_present_illness")
            compare(area.text, "Pain on percussion ")
            compare(area.cursorPosition, 19)
            // With the cursor at the start it goes in front.
            area.forceActiveFocus()
            area.cursorPosition = 0
            // The closed sheet's barrier fades out first.
            wait(300)
            mouseClick(find("macrosButton_history_of_present_illness"))
            tryVerify(() => shown() !== null)
            mouseClick(findChild(shown(), "macroCard"))
            tryCompare(Overlays, "openCount", 0)
            compare(area.text, "on percussion Pain on percussion ")
        }

        // The notes tools open the macro builder, named in the UI language.
        function test_notesToolsOpenTheMacroBuilder() {
            setArabic(false)
            open(workspace({ id: 7 }))
            const button = find("macroBuilderButton")
            compare(button.text, "Clinical Auto-Text Macros")
            mouseClick(button)
            tryVerify(() => shown() !== null)
            compare(shown().isArabic, false)
            verify(findChild(shown(), "saveMacroButton") !== null)
        }

        function test_cockpitLink_data() {
            return [
                { tag: "ids", record: { id: 7 }, patient: { id: 12, full_name: "سارة علي" },
                  location: "/cockpit?record_pk=7&patient_pk=12&name=%D8%B3%D8%A7%D8%B1%D8%A9%20%D8%B9%D9%84%D9%8A" },
                { tag: "no ids", record: { primary_diagnosis: "x" }, patient: { full_name: "Huda A&B" },
                  location: "/cockpit?record_pk=42&patient_pk=1&name=Huda%20A%26B" }
            ]
        }
        function test_cockpitLink(data) {
            AppRouter.go("/home")
            open(workspace(data.record, { patient: data.patient }))
            mouseClick(find("cockpitButton"))
            compare(AppRouter.location, data.location)
            verify(AppRouter.canPop)
            AppRouter.go("/home")
        }

        function test_aFailedAddGivesTheEntryBack() {
            setArabic(false)
            open(workspace({ id: 7 }))
            const rx = "/api/doctor/workspace/7/add-prescription-ajax/"
            backend.reply("POST", rx, 500, JSON.stringify({ message: "الصيدلية غير متاحة" }))
            find("workspaceTabs").currentIndex = 1
            mouseClick(find("addRxButton"))
            tryVerify(() => shown() !== null)
            let dialog = shown()
            const name = findChild(dialog, "drugNameField")
            tryVerify(() => name.activeFocus)
            name.text = "  Paracetamol 1g "
            findChild(dialog, "doseField").text = "2 Tablets"
            keyClick(Qt.Key_Return)
            tryCompare(SnackBar, "text", "الصيدلية غير متاحة")
            compare(JSON.parse(backend.lastBody(rx)).medication_name, "Paracetamol 1g")
            tryVerify(() => shown() !== null)
            dialog = shown()
            compare(findChild(dialog, "drugNameField").text, "  Paracetamol 1g ")
            compare(findChild(dialog, "doseField").text, "2 Tablets")
            compare(findChild(dialog, "durationField").text, "5 Days")
            mouseClick(findChild(dialog, "cancelButton"))
            tryCompare(Overlays, "openCount", 0)
            compare(backend.count("POST", rx), 1)
        }

        // A success without the record is no workspace: the failure text and
        // the retry, never a blank page.
        function test_aLoadWithoutARecordOffersARetry() {
            open(workspace(undefined))
            const error = find("loadError")
            verify(error.visible)
            verify(!find("commitButton").visible)
            compare(screen.workspace.errorMessage, "فشل تحميل بيانات الملف الطبي")
            backend.reply("GET", root.path, 200, workspace({ id: 7, primary_diagnosis: "Caries" }))
            mouseClick(find("retryButton"))
            tryVerify(() => find("commitButton").visible)
            verify(!error.visible)
        }

        function test_aFailedFirstLoadOffersARetryAndNoCommit() {
            open(JSON.stringify({ message: "الخادم متوقف" }), 503)
            const error = find("loadError")
            verify(error.visible)
            verify(!find("commitButton").visible)
            backend.reply("GET", root.path, 200, workspace({ id: 7, primary_diagnosis: "Caries" }))
            mouseClick(find("retryButton"))
            tryVerify(() => backend.count("GET", root.path) === 2)
            tryVerify(() => find("commitButton").visible)
            verify(!error.visible)
            compare(find("diagnosisField").text, "Caries")
            // A reload that fails keeps the screen and says why.
            backend.reply("GET", root.path, 503, JSON.stringify({ message: "الخادم متوقف" }))
            mouseClick(find("refreshButton"))
            tryCompare(SnackBar, "text", "الخادم متوقف")
            verify(find("commitButton").visible)
            compare(find("diagnosisField").text, "Caries")
        }
    }
}
