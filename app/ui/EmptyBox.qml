import QtQuick
import app

// Nothing: a box of zero width and height.
Item {
    implicitWidth: 0
    implicitHeight: 0
}
