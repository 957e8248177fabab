pragma Singleton
import QtQuick
import app

// Opens the patient-portal sheets that other areas call.
QtObject {
    readonly property Component pendingPage: Component { FeaturePendingPage {} }

    // The health-passport QR sheet, as a bottom sheet; returns at once.
    function showHealthPassportSheet() {
        Overlays.openSheet(pendingPage, {
            featureAr: "جواز Nuvela الذكي",
            featureEn: "Smart Passport"
        })
    }
}
