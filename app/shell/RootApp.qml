import QtQuick

// The root of everything the application draws, filling the host's window.
Item {
    id: root
    anchors.fill: parent
}
