pragma Singleton
import QtQuick
import app

// The sheets the dental chart opens for a tooth. The quick-control sheet
// closes with what was chosen and the choice is carried out after it has
// closed: the whole tooth into a state, its history, or all procedures.
QtObject {
    id: sheets

    readonly property Component quickControl: Component { ToothQuickControlSheet {} }
    readonly property Component comingWithCockpit: Component { ToothSheetPlaceholder {} }

    function showToothQuickControlSheet(recordId, patientId, fdi) {
        return Overlays.openSheet(quickControl, { fdi: fdi }).then(function (choice) {
            if (choice === "history")
                sheets.showToothDossierSheet(patientId, fdi)
            else if (choice === "allProcedures")
                sheets.showRestorativeSheet(recordId, fdi)
            else if (choice && choice.state !== undefined)
                OdontogramProvider.applyStateToTooth(recordId, fdi, choice.state)
        })
    }

    function showToothDossierSheet(patientId, fdi) {
        return Overlays.openSheet(comingWithCockpit, {
            arabicText: "ملف السن #" + fdi + " يُضاف مع شاشة العيادة.",
            englishText: "The dossier of tooth #" + fdi + " comes with the clinical cockpit."
        })
    }

    function showRestorativeSheet(recordId, fdi) {
        return Overlays.openSheet(comingWithCockpit, {
            arabicText: "إجراءات السن #" + fdi + " تُضاف مع شاشة العيادة.",
            englishText: "The procedures of tooth #" + fdi + " come with the clinical cockpit."
        })
    }
}
