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
PrimaryButton {
    readonly property real clearance: visible ? height + 2 * anchors.margins : 0

    anchors.bottom: parent.bottom
    anchors.right: parent.right
    anchors.margins: 20
    anchors.bottomMargin: 20 + SnackBar.coveredHeight
}
