import QtQuick
import app

// The sheets that open for a tooth: the quick-control sheet, the tooth
// dossier and the nine procedure pathway sheets. The quick-control sheet
// closes with what was chosen and the choice is carried out after it has
// closed: the whole tooth into a state, its history, or all procedures; the
// dossier's New Intervention opens the restorative sheet once it has closed.
QtObject {
    id: sheets

    readonly property Component quickControl: Component { ToothQuickControlSheet {} }
    readonly property Component dossier: Component { ToothDossierSheet {} }

    function showToothQuickControlSheet(recordId, patientId, fdi) {
        return Overlays.openSheet(quickControl, { fdi: fdi }).then(function (choice) {
            if (choice === "history")
                sheets.showToothDossierSheet(patientId, fdi, recordId)
            else if (choice === "allProcedures")
                sheets.showRestorativeSheet(recordId, fdi)
            else if (choice && choice.state !== undefined)
                OdontogramProvider.applyStateToTooth(recordId, fdi, choice.state)
        })
    }

    // `recordId`: the open record, which a new intervention documents.
    function showToothDossierSheet(patientId, fdi, recordId) {
        return Overlays.openSheet(dossier, { patientId: patientId, fdi: fdi, recordId: recordId }).then(function (choice) {
            if (choice === "newIntervention")
                sheets.showRestorativeSheet(recordId, fdi)
        })
    }

    // One pathway sheet of `category` ("restorative", "rct", ...) for the
    // record, on `fdi` for the sheets bound to a tooth.
    function showPathwaySheet(category, recordId, fdi) {
        return PathwayLaunchers.showPathwaySheet(category, recordId, fdi || 0)
    }

    function showRestorativeSheet(recordId, fdi) { return showPathwaySheet("restorative", recordId, fdi) }
    function showRootCanalSheet(recordId, fdi) { return showPathwaySheet("rct", recordId, fdi) }
    function showImplantSurgerySheet(recordId, fdi) { return showPathwaySheet("implant", recordId, fdi) }
    function showBleachingSheet(recordId) { return showPathwaySheet("bleaching", recordId) }
    function showPediatricSheet(recordId, fdi) { return showPathwaySheet("pediatric", recordId, fdi) }
    function showPeriodontalSheet(recordId) { return showPathwaySheet("perio", recordId) }
    function showProsthodonticSheet(recordId, fdi) { return showPathwaySheet("prostho", recordId, fdi) }
    function showOralSurgerySheet(recordId, fdi) { return showPathwaySheet("oral_surgery", recordId, fdi) }
    function showOrthodonticSheet(recordId) { return showPathwaySheet("ortho", recordId) }
}
