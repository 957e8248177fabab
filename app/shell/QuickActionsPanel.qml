import QtQuick
import app

// The floating quick-actions slot of the shell. It knows the current path
// (never the query) by which its shortcuts are chosen; the shortcuts
// themselves are not part of the application yet, so it draws nothing.
Item {
    property string location
    implicitWidth: 0
    implicitHeight: 0
}
