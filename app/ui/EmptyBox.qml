import QtQuick
import app.ui

// Nothing: a box of zero width and height.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
