pragma Singleton
import QtQuick
import app

// Opens the clinical sheets that other areas call.
QtObject {
    readonly property Component pendingPage: Component { FeaturePendingPage {} }

    // The voice scribe, as a bottom sheet, for a clinical record id or none.
    function showVoiceScribeSheet(recordId) {
        Overlays.openSheet(pendingPage, {
            featureAr: "المساعد الصوتي السريري",
            featureEn: "Clinical Voice Scribe"
        })
    }
}
