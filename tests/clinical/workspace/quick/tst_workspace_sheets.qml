import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle

// The workspace's sheets opened through their launchers: the order sets'
// chips and busy button, the macros builder's list and save, the sick
// leave's defaults and body.
Item {
    id: root
    width: 1024
    height: 640

    OverlayHost { id: host }

    function setArabic(arabic) {
        if (AppLocale.isArabic !== arabic)
            AppLocale.toggleLocale()
    }
    function shown() { return Settle.topOverlay(host) }

    TestCase {
        name: "WorkspaceSheets"
        when: windowShown

        function opened() {
            tryVerify(() => shown() !== null)
            waitForRendering(shown())
            return shown()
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

        function test_orderSetChipsAndBusyButton() {
            backend.reply("GET", "/api/doctor/workspace/9/", 200,
                          JSON.stringify({ status: "success", data: { record: { id: 70 } } }))
            backend.reply("POST", "/api/doctor/workspace/70/add-prescription-ajax/", 200,
                          JSON.stringify({ status: "success" }), 200)
            WorkspaceLaunchers.showOrderSetsSheet(9, false)
            let sheet = opened()
            verify(findChild(sheet, "orderSetChip_extraction_pack").checked)
            compare(findChild(sheet, "orderSetChip_perio_hygiene").text, "Periodontal Therapy & Hygiene Protocol")
            mouseClick(findChild(sheet, "orderSetChip_perio_hygiene"))
            verify(!findChild(sheet, "orderSetChip_extraction_pack").checked)
            // The summary stays Arabic in English.
            compare(findChild(sheet, "orderSetSummary").text,
                    "تشمل: غسول فموي مطهر ومضاد حيوي متخصص للبكتيريا اللاهوائية في الجيوب اللثوية.")
            compare(findChild(sheet, "orderSetDrug").text, "• Chlorhexidine 0.12% Mouthwash (15ml Rinse - Twice Daily)")
            tryVerify(() => backend.count("GET", "/api/doctor/workspace/9/") === 1)
            wait(200)
            const apply = findChild(sheet, "applyButton")
            mouseClick(apply)
            verify(!apply.enabled)
            mouseClick(apply)
            tryCompare(Overlays, "openCount", 0, 3000)
            compare(backend.count("POST", "/api/doctor/workspace/70/add-prescription-ajax/"), 2)
            compare(SnackBar.text, "Clinical Order Set applied!")
            // Reopened, it starts at the extraction pack again.
            WorkspaceLaunchers.showOrderSetsSheet(9, true)
            sheet = opened()
            verify(findChild(sheet, "orderSetChip_extraction_pack").checked)
            compare(findChild(sheet, "orderSetChip_extraction_pack").text, "باقة خلع جراحي + روشتة + مضاد التهاب")
        }

        function test_macrosBuilderListsAndSaves() {
            backend.reply("GET", "/api/doctor/workspace/1/", 200, JSON.stringify({ status: "success", data: {} }))
            WorkspaceLaunchers.showMacroTemplatesSheet(false)
            let sheet = opened()
            tryVerify(() => findChild(sheet, "noSavedMacros").visible)
            tryVerify(() => findChild(sheet, "targetFieldBox").activeFocus, 2000, "the sheet opens on its target field")
            compare(findChild(sheet, "targetFieldBox").currentText, "Treatment Plan & Interventions")
            backend.reply("POST", "/api/doctor/macros/", 201, JSON.stringify({ status: "success" }), 150)
            backend.reply("GET", "/api/doctor/workspace/1/", 200, JSON.stringify({ status: "success", data: {
                macros: { treatment_notes: [{ text_ar: "", text_en: "Pain on percussion" }] } } }))
            findChild(sheet, "englishSnippet").text = " Pain on percussion "
            const save = findChild(sheet, "saveMacroButton")
            mouseClick(save)
            verify(!save.enabled)
            tryCompare(SnackBar, "text", "Clinical Macro saved!")
            compare(JSON.parse(backend.lastBody("/api/doctor/macros/")).text_ar, "")
            compare(findChild(sheet, "englishSnippet").text, "")
            tryCompare(findChild(sheet, "noSavedMacros"), "visible", false)
            tryCompare(findChild(sheet, "savedMacroText"), "text", "Pain on percussion")
            compare(backend.count("POST", "/api/doctor/macros/"), 1)
        }

        function test_sickLeaveStartsAtThreeDaysAndSendsTheChoice() {
            setArabic(false)
            backend.reply("POST", "/api/doctor/workspace/5/quick-sick-leave/", 200,
                          JSON.stringify({ status: "success", data: {} }), 150)
            WorkspaceLaunchers.showSickLeaveDialog(5, "المريض السريري")
            const dialog = opened()
            const days = findChild(dialog, "daysBox")
            tryVerify(() => days.activeFocus, 2000, "the dialog opens on its duration")
            compare(days.currentText, "3 أيام (Standard Dental)")
            compare(findChild(dialog, "reasonField").text, "راحة سريرية تامة إثر عملية خلع جراحي وعلاج أسنان")
            days.currentIndex = 4
            days.activated(4)
            const issue = findChild(dialog, "issueButton")
            mouseClick(issue)
            verify(!issue.enabled)
            tryCompare(Overlays, "openCount", 0)
            compare(JSON.parse(backend.lastBody("/api/doctor/workspace/5/quick-sick-leave/")).days_count, 7)
            compare(SnackBar.text, "تم إصدار إجازة مرضية لمدة 7 أيام بنجاح!")
            compare(SnackBar.actionLabel, "")
        }
    }
}
