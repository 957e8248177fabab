import QtQuick
import QtQuick.Controls
import app.ui

// A circular indicator with 40 px of space on every side, centred.
Item {
    implicitWidth: indicator.implicitWidth + 80
    implicitHeight: indicator.implicitHeight + 80
    BusyIndicator {
        id: indicator
        anchors.centerIn: parent
        running: true
    }
}
