import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import app

// One dialog (centred, its content draws the card) or bottom sheet (white,
// rounded top, at most 9/16 of the window high, or as high as its content
// when the content says `scrollControlled: true`) with a dimmed barrier.
// Both stand in the room above the snack bar while one is shown (a message
// with an action stays until it is tapped or swiped away), so their buttons
// are never under it.
Popup {
    id: popup
    property int overlayId
    property bool isSheet: false
    property bool barrierDismissible: true
    property var result
    property Item content
    // The control it gives the keyboard back to once closed, and whether that
    // control showed its focus ring.
    property Item opener
    property bool openerVisual: false
    readonly property int exitDuration: 120
    readonly property alias holder: holderItem

    // The window's height above the snack bar.
    readonly property real room: Math.max(0, parent.height - SnackBar.coveredHeight)
    readonly property real maxWidth: isSheet ? Math.min(parent.width, 640) : parent.width - 80
    readonly property real maxHeight: !isSheet ? room - 48
                                      : content && content.scrollControlled ? room - 24
                                      : Math.min(parent.height * 9 / 16, room)

    // Popups do not take the Material colours or the font of the tree they
    // open from: both are set here.
    font: AppFonts.baseFont
    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary

    modal: true
    dim: true
    padding: 0
    // Escape closes the topmost dialog or sheet, whether or not a tap on the
    // barrier does: the popup takes the focus when it opens, so the key
    // reaches the one on top (content that must keep itself open on Escape
    // accepts the key first).
    focus: true
    closePolicy: barrierDismissible ? (Popup.CloseOnEscape | Popup.CloseOnPressOutside) : Popup.CloseOnEscape
    width: isSheet ? maxWidth : Math.min(maxWidth, content ? content.implicitWidth : 0)
    height: Math.min(maxHeight, content ? content.implicitHeight : 0)
    x: (parent.width - width) / 2
    y: isSheet ? room - height : (room - height) / 2

    background: Item {
        Rectangle {
            visible: popup.isSheet
            anchors.fill: parent
            anchors.bottomMargin: -28
            radius: 28
            color: AppTheme.surface
        }
    }

    contentItem: Item {
        id: holderItem
        // What the host finds when it walks up from a focused control.
        readonly property bool overlayHolder: true
        readonly property Popup owner: popup
        clip: popup.isSheet
        LayoutMirroring.enabled: AppLocale.isArabic
        LayoutMirroring.childrenInherit: true
    }

    // The sheet's entry slides `y`, which ends its binding: bind it again, so a
    // sheet whose content grows or shrinks later (or a snack bar that comes
    // or goes) keeps it at the bottom of its room.
    onOpened: if (isSheet) y = Qt.binding(() => room - height)

    onContentChanged: if (content) {
        content.width = Qt.binding(() => holderItem.width)
        content.height = Qt.binding(() => holderItem.height)
    }

    enter: Transition {
        NumberAnimation {
            property: popup.isSheet ? "y" : "opacity"
            from: popup.isSheet ? popup.parent.height : 0
            to: popup.isSheet ? popup.room - popup.height : 1
            duration: 200
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: popup.exitDuration }
    }
}
