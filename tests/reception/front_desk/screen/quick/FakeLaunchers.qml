import QtQuick
import app
import fakes

// The reception launchers, the front desk's own actions and the router,
// recording each call; the print link goes on to the real action, so the
// URL launcher sees it. A screen takes them as objects of their own types
// (`launchers`, `actions`, `pos`, `router`), each passing its calls here.
QtObject {
    id: fake
    property var calls: []
    function record(name, args) { calls = calls.concat([{ name: name, args: args }]) }
    function last(name) {
        const found = calls.filter(c => c.name === name)
        return found.length ? found[found.length - 1].args : undefined
    }
    function count(name) { return calls.filter(c => c.name === name).length }

    function showQuickAddPatientDialog(onCreated) { record("showQuickAddPatientDialog", [onCreated]) }
    function showTriageVitalsSheet(id, name) { record("showTriageVitalsSheet", [id, name]) }
    function showPatientQuickEditSheet(values, patientId) { record("showPatientQuickEditSheet", [values, patientId]) }
    // Opened by the insurance check when set, as the real launcher opens its dialog.
    property Component dialog: null
    function showInsuranceCheckDialog(patientId) {
        record("showInsuranceCheckDialog", [patientId])
        if (dialog)
            Overlays.openDialog(dialog, {})
    }
    function showAppointmentFollowUpSheet(date, id, time, doctor, name) {
        record("showAppointmentFollowUpSheet", [date, id, time, doctor, name])
    }
    function showPosBookingSheet(patient) { record("showPosBookingSheet", [patient]) }
    function printMedicalReport(id) { record("printMedicalReport", [id]); FrontDeskActions.printMedicalReport(id) }

    property bool canPop: true
    function push(location) { record("push", [location]) }
    function pop() { record("pop", []); return true }

    readonly property ReceptionLaunchers launchers: ReceptionLaunchersBase {
        function showQuickAddPatientDialog(onCreated) { fake.showQuickAddPatientDialog(onCreated) }
        function showTriageVitalsSheet(id, name) { fake.showTriageVitalsSheet(id, name) }
        function showPatientQuickEditSheet(values, patientId) { fake.showPatientQuickEditSheet(values, patientId) }
        function showInsuranceCheckDialog(patientId) { fake.showInsuranceCheckDialog(patientId) }
        function showAppointmentFollowUpSheet(date, id, time, doctor, name) {
            fake.showAppointmentFollowUpSheet(date, id, time, doctor, name)
        }
    }
    readonly property FrontDeskActions actions: FrontDeskActionsBase {
        function printMedicalReport(id) { fake.printMedicalReport(id) }
    }
    readonly property OperationsLaunchers pos: OperationsLaunchersBase {
        function showPosBookingSheet(patient) { fake.showPosBookingSheet(patient) }
    }
    readonly property AppRouter router: AppRouterBase {
        readonly property bool canPop: fake.canPop
        function push(location) { fake.push(location) }
        function pop() { return fake.pop() }
    }
}
