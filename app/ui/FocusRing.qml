import QtQuick
import app.ui

// The keyboard focus ring of the control it is placed in: a 2 px outline
// `outset` px outside the control's background (inside it when negative, for
// controls at a window edge), shown while focus came from the keyboard (Tab,
// Backtab or a shortcut), so a mouse click draws no ring.
Rectangle {
    objectName: "focusRing"
    property Item control: parent
    property real controlRadius: AppTheme.buttonRadius
    property real outset: 3
    readonly property Item frame: control && control.background ? control.background : control

    x: (frame && frame !== control ? frame.x : 0) - outset
    y: (frame && frame !== control ? frame.y : 0) - outset
    width: frame ? frame.width + 2 * outset : 0
    height: frame ? frame.height + 2 * outset : 0
    z: 10
    radius: Math.max(0, controlRadius + outset)
    color: "transparent"
    border.width: 2
    border.color: AppTheme.primary
    visible: control !== null && control.visualFocus === true
}
