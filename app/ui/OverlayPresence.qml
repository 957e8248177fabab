import QtQuick
import app.ui

// Says when its dialog has closed (the barrier, Esc, a close button): the
// overlay stack then falls below the depth it had when the dialog opened.
// The dialog tells its controller, so a reply that arrives later is not
// shown in it:
//
//   OverlayPresence { onDismissed: controller.shown = false }
QtObject {
    id: presence
    property int depth: 0

    signal dismissed()

    Component.onCompleted: depth = Overlays.openCount

    property Connections watch: Connections {
        target: Overlays
        function onOpenCountChanged() {
            if (Overlays.openCount < presence.depth)
                presence.dismissed()
        }
    }
}
