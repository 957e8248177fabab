pragma Singleton
import QtQuick

// Which way a key asks the keyboard focus to go: 1 for Tab, -1 for Backtab
// (Shift+Tab), 0 for any other key and for Tab with Ctrl or Alt. A list that
// lays its own focus chain (its rows are made as they scroll into view, in
// no order the window's chain could follow) takes these keys on its stops:
//
//   Keys.onPressed: event => {
//       const step = TabKeys.step(event)
//       if (step !== 0) { list.focusNext(this, step > 0); event.accepted = true }
//   }
QtObject {
    function step(event) {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
            return 0
        if (event.key === Qt.Key_Backtab || (event.key === Qt.Key_Tab && (event.modifiers & Qt.ShiftModifier)))
            return -1
        return event.key === Qt.Key_Tab ? 1 : 0
    }
    // A Tab or Backtab `event` on `from`, one of a row's `stops` in reading
    // order: the focus goes to the row's next stop that way. Past either end
    // it returns the way it went (1 or -1) for the row to hand on, else 0;
    // either way the event is taken. Any other key returns 0 untouched.
    function withinRow(event, stops, from) {
        const direction = step(event)
        if (direction === 0)
            return 0
        event.accepted = true
        const at = stops.indexOf(from) + direction
        if (at < 0 || at >= stops.length)
            return direction
        stops[at].forceActiveFocus(direction > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason)
        return 0
    }
}
