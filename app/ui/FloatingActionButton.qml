import QtQuick
import app.ui

// A screen's floating action button: a filled button (every PrimaryButton
// variant as a property) at the bottom end corner of its parent, 20 px in,
// that rises above a message shown at the window's foot, which would lie
// over it. `cornerRadius` rounds it further (a pill at half its height).
// A list that scrolls under the button keeps `clearance` free below its last
// row (as its bottom margin), so that each row can be scrolled clear of it.
//
//   FloatingActionButton { id: fab; iconName: "add_task"; text: "إنشاء خطة"; onClicked: ... }
//   ListView { bottomMargin: fab.clearance; ... }
//
// A page that fills its parent down to the button splits that room by the
// parent's height: on a low one (below a 768-pixel window less the shell's
// bar) the page stops above the button (`restRoom`), so that the button
// covers no row at rest; on a taller one rows scroll under it and the page
// keeps `endRoom` below its last row to bring it out.
//
//   Flickable { anchors.bottomMargin: fab.restRoom; contentHeight: column.implicitHeight + fab.endRoom }
PrimaryButton {
    readonly property real clearance: visible ? height + 2 * anchors.margins : 0
    readonly property bool keepsPageAbove: parent !== null && parent.height < 700
    readonly property real restRoom: keepsPageAbove ? clearance : 0
    readonly property real endRoom: keepsPageAbove ? 0 : clearance

    anchors.bottom: parent.bottom
    anchors.right: parent.right
    anchors.margins: 20
    anchors.bottomMargin: 20 + SnackBar.coveredHeight
}
