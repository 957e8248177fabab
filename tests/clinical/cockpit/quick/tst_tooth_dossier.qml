import QtQuick
import QtTest
import app

// The tooth dossier: a failed load shows the error and Retry fetches again;
// the chips filter; New Intervention opens the restorative sheet.
Item {
    id: root
    width: 1200
    height: 900

    readonly property string path: "/api/dental/patient/4/tooth/36/history/"
    readonly property ToothSheets sheets: ToothSheets {}

    OverlayHost {}

    TestCase {
        name: "ToothDossier"
        when: windowShown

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

        function openDossier() {
            root.sheets.showToothDossierSheet(4, 36, 12)
            tryCompare(Overlays, "openCount", 1)
            let sheet = null
            tryVerify(() => (sheet = findChild(root.Window.window.contentItem, "toothDossier")) !== null)
            return sheet
        }

        function test_failedLoadShowsTheErrorAndRetries() {
            backend.reply("GET", root.path, 503, "{}")
            const sheet = openDossier()
            tryVerify(() => findChild(sheet, "errorView").visible)
            verify(!findChild(sheet, "emptyView").visible)
            backend.reply("GET", root.path, 200, JSON.stringify({ status: "success", data: {
                rct_records: [{ obturation_technique: "Warm", session_date: "2025-01-10T09:30:00Z" }] } }))
            mouseClick(findChild(sheet, "retryButton"))
            tryVerify(() => findChild(sheet, "entries").visible)
            compare(backend.count("GET", root.path), 2)
            compare(findChild(sheet, "entries").count, 1)
            mouseClick(findChild(sheet, "filter2"))
            tryVerify(() => findChild(sheet, "emptyView").visible)
        }

        function test_newInterventionOpensTheRestorativeSheet() {
            backend.reply("GET", root.path, 200, JSON.stringify({ status: "success", data: {} }))
            const sheet = openDossier()
            compare(findChild(sheet, "toothName").text,
                    AppLocale.isArabic ? "رحى أولى سفلية يسرى (\u2066#36\u2069)" : "Mandibular Left 1st Molar (#36)")
            let button = null
            tryVerify(() => (button = findChild(sheet, "newIntervention")) !== null && button.visible)
            mouseClick(button)
            let pathway = null
            tryVerify(() => (pathway = findChild(root.Window.window.contentItem, "pathwaySheet")) !== null
                            && pathway.category === "restorative")
            compare(pathway.recordId, 12)
            compare(pathway.tooth, 36)
        }
    }
}
