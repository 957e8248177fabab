import QtQuick
import QtQuick.Controls

// Stands in for a route whose screen is not part of the application yet.
Page {
    property string routeName

    Label {
        anchors.centerIn: parent
        text: routeName
        font.pixelSize: 22
        opacity: 0.7
    }
}
