import QtQuick
import app.ui

// A screen's floating action button: a filled button (every PrimaryButton
// variant as a property) at the bottom end corner of its parent, 20 px in,
// that rises above a message shown at the window's foot, which would lie
// over it. `cornerRadius` rounds it further (a pill at half its height).
//
//   FloatingActionButton { iconName: "add_task"; text: "إنشاء خطة"; onClicked: ... }
PrimaryButton {
    anchors.bottom: parent.bottom
    anchors.right: parent.right
    anchors.margins: 20
    anchors.bottomMargin: 20 + SnackBar.coveredHeight
}
