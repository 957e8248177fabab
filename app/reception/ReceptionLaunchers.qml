pragma Singleton
import QtQuick
import app

// Opens the reception dialogs that other areas call.
QtObject {
    readonly property Component pendingPage: Component { FeaturePendingPage {} }

    // The walk-in registration, in a dialog that a tap outside does not
    // close; the task completes when it closes. `onCreated` (optional) is
    // for a successful registration, which the stand-in page never makes.
    function showQuickAddPatientDialog(onCreated) {
        return Overlays.openDialog(pendingPage, {
            featureAr: "إضافة مريض جديد فوري",
            featureEn: "Quick Add Patient"
        }, false)
    }
}
