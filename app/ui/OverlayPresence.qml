import QtQuick
import app.ui

// Tells a dialog's controller when its dialog has closed (the barrier, Esc,
// a close button): the overlay stack then falls below the depth it had when
// the dialog opened, so a reply that arrives later is not shown in it.
QtObject {
    id: presence
    required property var controller
    property int depth: 0

    Component.onCompleted: depth = Overlays.openCount

    property Connections watch: Connections {
        target: Overlays
        function onOpenCountChanged() {
            if (presence.controller && Overlays.openCount < presence.depth)
                presence.controller.shown = false
        }
    }
}
