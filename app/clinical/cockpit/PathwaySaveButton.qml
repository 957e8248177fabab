import QtQuick
import app

// The save button of every pathway sheet: "حفظ واعتماد الإجراء السريري",
// disabled with a small white ring while any procedure submission runs
// (the notifier is shared with the cockpit's favourites). A saved sheet
// closes and a green snack bar confirms; a failed one stays open with its
// values and the failure in a red snack bar.
SheetSaveButton {
    id: button
    property Item sheet

    text: "حفظ واعتماد الإجراء السريري"
    busy: ProcedureWorkflow.isLoading

    onClicked: {
        const errors = ProcedureWorkflow.pathwayErrors(sheet.category, sheet.tooth, sheet.values)
        sheet.fieldErrors = errors
        if (Object.keys(errors).length > 0)
            return
        const owner = sheet
        ProcedureWorkflow.savePathway(owner.category, owner.recordId, owner.tooth, owner.values).then(ok => {
            if (owner.mounted !== true)
                return
            if (ok) {
                Overlays.closeCurrentRoute()
                SnackBar.showSuccess("تم توثيق الإجراء وتوليد الفاتورة والعمولة بنجاح")
            } else {
                SnackBar.showError(ProcedureWorkflow.errorText)
            }
        })
    }
}
