import QtQuick

// Tab and Backtab through the rows of `list` in the order they are drawn. A
// ListView makes its rows as they scroll into view, so the window's focus
// chain would meet only those, in the order they were made: the list lays
// this chain itself. Two stops without a look stand before the list
// (`start`) and after it (`end`), where the window's chain enters it; each
// row names its stops in reading order (`stops`, an array on the delegate)
// and hands Tab past its last stop, or Backtab past its first, to
// `leaveRow`. Backtab past the first row asks for the stop above the rows
// (`passedFirstRow`); Tab past the last one leaves the list.
//
//   Item { id: listStart; activeFocusOnTab: true; onActiveFocusChanged: if (activeFocus) ... }
//   ListView { id: list; delegate: Row { onLeaveRequested: forward => walk.leaveRow(index, forward) } }
//   Item { id: listEnd; activeFocusOnTab: true; onActiveFocusChanged: if (activeFocus) walk.focusRow(list.count - 1, true) }
//   RowTabWalk { id: walk; list: list; start: listStart; end: listEnd; onPassedFirstRow: ... }
QtObject {
    id: walk
    property ListView list
    property Item start
    property Item end

    // Backtab went past the first row's first stop.
    signal passedFirstRow()

    // The header whole, with the list's top margin above it.
    function showTop() {
        list.contentY = list.originY - list.topMargin
    }
    // Shows row `at`: the first with the header above it, as far as the
    // list's height allows.
    function showRow(at) {
        if (at === 0) {
            showTop()
            list.forceLayout()
            const first = list.itemAtIndex(0)
            if (first && first.y + first.height <= list.contentY + list.height)
                return
        }
        list.positionViewAtIndex(at, ListView.Contain)
    }
    // Focuses row `at`: its first stop, or its last when going back.
    function focusRow(at, last) {
        showRow(at)
        let item = list.itemAtIndex(at)
        if (!item) {
            list.forceLayout()
            item = list.itemAtIndex(at)
        }
        if (item)
            item.stops[last ? item.stops.length - 1 : 0].forceActiveFocus(last ? Qt.BacktabFocusReason
                                                                                : Qt.TabFocusReason)
    }
    // The stop after the list (`forward`) or before it.
    function leave(forward) {
        const next = forward ? end.nextItemInFocusChain(true) : start.nextItemInFocusChain(false)
        if (next)
            next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    // Tab (`forward`) or Backtab went past an end of row `at`.
    function leaveRow(at, forward) {
        if (forward && at + 1 < list.count)
            focusRow(at + 1, false)
        else if (forward)
            leave(true)
        else if (at > 0)
            focusRow(at - 1, true)
        else
            passedFirstRow()
    }
}
