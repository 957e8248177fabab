import QtQuick
import QtQuick.Controls
import app.ui

// The loading face of an asynchronous value: a circular indicator centred
// in the space it is given.
Item {
    implicitWidth: indicator.implicitWidth
    implicitHeight: indicator.implicitHeight
    BusyIndicator {
        id: indicator
        anchors.centerIn: parent
        running: true
    }
}
