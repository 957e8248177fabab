import QtQuick
import app

// The receptionist's working screen at /reception/queue (first tab) and
// /reception/pos (the till). It holds the front desk's notifier while open;
// the waiting-room TV, pushed over it, holds it too.
Item {
    id: screen
    property int initialTab: 0

    FrontDeskLease { id: lease }

    FrontDeskView {
        anchors.fill: parent
        desk: lease.notifier
        initialTab: screen.initialTab
    }
}
