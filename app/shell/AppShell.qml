import QtQuick

// The frame of the shell routes. It holds `child`, the inner stack of the
// current shell route's pages, and knows `location`, the current path
// without its query. It stays while the user moves between shell routes.
Item {
    id: shell

    property Item child
    property string location

    onChildChanged: {
        if (child) {
            child.parent = body
            child.anchors.fill = body
        }
    }

    Item {
        id: body
        anchors.fill: parent
    }
}
