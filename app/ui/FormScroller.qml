import QtQuick
import QtQuick.Controls

// The scrolling body of a dialog: it scrolls when the window leaves the
// dialog less height than its fields need, and its scroll bar then stays
// shown (a row cut at the edge reads as more to come) in a strip of its own
// at the end side, never over the fields' edges; Tab never lands on a field
// below its fold (it scrolls the field into view), and `reveal(item)` scrolls
// to a part of the form that has just appeared. The one child lays itself
// at `formX` with `formWidth`:
//
//   FormScroller {
//       id: scroller
//       ColumnLayout { x: scroller.formX; width: scroller.formWidth; ... }
//   }
ScrollView {
    id: view
    readonly property bool overflows: contentHeight > availableHeight + 0.5
    readonly property real gutter: overflows ? ScrollBar.vertical.width + 6 : 0
    readonly property real formWidth: availableWidth - gutter
    readonly property real formX: ScrollBar.vertical.x < availableWidth / 2 ? gutter : 0
    readonly property KeepFocusInView focusKeeper: KeepFocusInView { flickable: view.contentItem }

    function reveal(item) {
        focusKeeper.reveal(item)
    }

    contentWidth: availableWidth
    clip: true
    ScrollBar.vertical.policy: overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
}
