import QtQuick
import app

// The keyboard focus ring of the control it is placed in: a 2 px outline
// just outside the control's background, shown while focus came from the
// keyboard (Tab, Backtab or a shortcut), so a mouse click draws no ring.
Rectangle {
    objectName: "focusRing"
    property Item control: parent
    property real controlRadius: AppTheme.buttonRadius
    readonly property Item frame: control && control.background ? control.background : control

    x: frame && frame !== control ? frame.x - 3 : -3
    y: frame && frame !== control ? frame.y - 3 : -3
    width: frame ? frame.width + 6 : 0
    height: frame ? frame.height + 6 : 0
    z: 10
    radius: controlRadius + 3
    color: "transparent"
    border.width: 2
    border.color: AppTheme.primary
    visible: control !== null && control.visualFocus === true
}
