import QtQuick
import QtQuick.Controls
import app.ui

// Keeps the keyboard on a screen whose focused control goes away under it:
// a button the action it started disables while it runs, then hides or
// replaces (a settled entry's Settle Now, a batch bar that empties, a QA gate
// followed by the cementation, a cemented order's button), or a list reload
// that remakes its rows. Once the control is gone or hidden, FocusReturn
// gives the focus to the control nearest to where it stood (its
// replacement, at the same place), in the list or page it scrolled with if
// that has one, else in `area`; a control only disabled gets it back once
// it is enabled again. The ring shows again when the control showed it. A
// focus the user moves to another control, or that a dialog or menu takes,
// is left where it is (a dialog gives it back itself; this takes over when
// the control it goes back to has gone).
//
//   Rectangle { id: screen; KeepFocusNearby { area: screen } }
QtObject {
    id: keeper
    property Item area
    // The control of the area that had the focus last and its mark
    // (FocusReturn.mark: where it stood, whether it showed its ring).
    property Item last: null
    property var lastMark: null
    property bool seen: false
    // The scrolling view the control stood in, if any.
    property Flickable lastView: null

    function within(item, root) {
        for (let up = item; up; up = up.parent)
            if (up === root)
                return true
        return false
    }
    // A control the keyboard can take now: shown, enabled, a Tab stop.
    function usable(item) {
        return item !== null && item.visible && item.enabled && item.activeFocusOnTab === true
    }
    function viewOf(item) {
        for (let up = item.parent; up && up !== keeper.area; up = up.parent)
            if (up.contentY !== undefined && up.contentItem !== undefined)
                return up
        return null
    }
    // Marks where `item` stands now, keeping whether the control showed its
    // ring as `visual` says.
    function markOf(item, visual) {
        const mark = FocusReturn.mark(item)
        mark.visual = visual
        return mark
    }

    // Whether the focus now is where a user or a dialog put it: on a usable
    // control other than the gone one, in a dialog or menu, or off the
    // screen's tree.
    function placedElsewhere(now) {
        const window = keeper.area.Window.window
        if (!now || now === keeper.last)
            return false
        return keeper.usable(now) || !keeper.within(now, window.contentItem)
            || keeper.within(now, keeper.area.Overlay.overlay)
    }

    // The control has gone or become unusable: unless the focus is
    // somewhere else already, wait for a control to give it to.
    function lost() {
        if (!keeper.seen || keeper.pending.running || keeper.usable(keeper.last))
            return
        const window = keeper.area ? keeper.area.Window.window : null
        if (!window || keeper.placedElsewhere(window.activeFocusItem))
            return
        if (keeper.last && keeper.lastMark)
            keeper.lastMark = keeper.markOf(keeper.last, keeper.lastMark.visual)
        keeper.pending.ticks = 0
        keeper.pending.start()
    }

    // Waits for the gone control's place to be taken, or the disabled one to
    // come back, for ten seconds at most.
    readonly property Timer pending: Timer {
        interval: 100
        repeat: true
        property int ticks: 0
        onTriggered: {
            const window = keeper.area ? keeper.area.Window.window : null
            if (++ticks > 100 || !window || !keeper.lastMark || keeper.placedElsewhere(window.activeFocusItem)) {
                stop()
                return
            }
            if (keeper.last && keeper.last.visible && !keeper.last.enabled)
                return
            // The control itself when it is back, else the nearest one. The
            // list's own controls may be held a moment longer (an action's
            // buttons while it ends): the list is given a second before the
            // rest of the screen.
            const view = keeper.lastView ? keeper.lastView.contentItem : null
            if (view && FocusReturn.giveBack(keeper.lastMark, view))
                stop()
            else if ((!view || ticks > 10) && FocusReturn.giveBack(keeper.lastMark, keeper.area))
                stop()
        }
    }

    // A hidden control may keep the focus: its hiding and its disabling are
    // watched as well as the window's focus.
    readonly property bool lastShown: last !== null && last.visible && last.enabled
    onLastShownChanged: if (!lastShown)
                            lost()

    readonly property Connections watch: Connections {
        target: keeper.area ? keeper.area.Window.window : null
        function onActiveFocusItemChanged() {
            const item = keeper.area.Window.activeFocusItem
            if (keeper.usable(item) && keeper.within(item, keeper.area)) {
                // Enabled again, the control took its focus back itself,
                // without its ring.
                if (keeper.pending.running && item === keeper.last) {
                    keeper.pending.stop()
                    FocusReturn.giveBack(keeper.lastMark, keeper.area)
                    return
                }
                keeper.pending.stop()
                keeper.seen = true
                keeper.last = item
                keeper.lastMark = keeper.markOf(item, false)
                keeper.lastView = keeper.viewOf(item)
                // A control learns the reason of its focus after the window
                // reports the change.
                Qt.callLater(() => {
                    if (keeper.last === item)
                        keeper.lastMark = keeper.markOf(item, item.visualFocus === true)
                })
                return
            }
            keeper.lost()
        }
    }
}
