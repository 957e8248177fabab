import QtQuick
import app

// The waiting-room display at /reception/tv, outside the shell. It holds the
// front desk's notifier while open, so the LAN queue hub of a front desk
// closed under it keeps serving.
Item {
    FrontDeskLease { id: lease }

    QueueTvDisplay {
        anchors.fill: parent
        desk: lease.notifier
    }
}
