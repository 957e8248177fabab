import QtQuick

// Shows the route table's current screen, filling its parent.
Item {
    anchors.fill: parent
}
