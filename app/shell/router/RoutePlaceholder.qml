import QtQuick
import QtQuick.Controls

// Stands in for a route whose screen could not be loaded (its error is in
// the log), so the window never stays empty.
Page {
    property string routeName
    title: routeName
    Accessible.name: title

    Label {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: routeName
        font.pixelSize: 22
        opacity: 0.7
    }
}
