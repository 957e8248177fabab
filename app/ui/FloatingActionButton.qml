import QtQuick
import app.ui

// A screen's floating action button: a filled button (every PrimaryButton
// variant as a property) at the bottom end corner of its parent, 20 px in,
// that rises above a message shown at the window's foot, which would lie
// over it. `cornerRadius` rounds it further (a pill at half its height).
//
// A page that fills its parent down to the button stops above it: it keeps
// `clearance` free at its foot (the button, its margins and a shown message,
// none while the button is hidden), so that the button covers no row, at
// rest, scrolled to the end or anywhere between, at any window height. The
// strip beside the button is the page's own: a bar that must not push the
// rows (the ledger's batch payout) stands there.
//
//   FloatingActionButton { id: fab; iconName: "add_task"; text: "إنشاء خطة"; onClicked: ... }
//   Flickable { anchors.bottom: parent.bottom; anchors.bottomMargin: fab.clearance; ... }
PrimaryButton {
    readonly property real clearance: visible ? height + anchors.margins + anchors.bottomMargin : 0

    anchors.bottom: parent.bottom
    anchors.right: parent.right
    anchors.margins: 20
    anchors.bottomMargin: 20 + SnackBar.coveredHeight
}
