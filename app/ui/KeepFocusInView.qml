import QtQuick

// Scrolls `flickable` so that the control the keyboard focus moves to inside
// it is shown whole: Tab never lands on a field hidden below the fold, nor on
// a chip beyond the end of a sideways bar. A control that a click focused
// stays where it is, under the pointer. `scrolled` tells when it moved the
// view.
//
//   Flickable { id: body; KeepFocusInView { flickable: body } }
//
// `bottomRoom`: the strip at the view's bottom where its rows pass under
// something drawn over them (a floating button's clearance): a control is
// shown above it.
QtObject {
    id: keeper
    property Flickable flickable
    property real bottomRoom: 0
    signal scrolled()

    // The content position along one axis that shows [start, start + size]
    // in a view of `length` over content from `origin` of `extent`.
    function shown(position, start, size, length, origin, extent) {
        if (start < position)
            return Math.max(origin, start - 8)
        if (start + size > position + length)
            return Math.max(origin, Math.min(origin + extent - length, start + size - length + 8))
        return position
    }

    readonly property Connections watch: Connections {
        target: keeper.flickable ? keeper.flickable.Window.window : null
        function onActiveFocusItemChanged() {
            const view = keeper.flickable
            const item = view && view.Window.window ? view.Window.window.activeFocusItem : null
            let inside = false
            for (let up = item; up && !inside; up = up.parent)
                inside = up === view.contentItem
            if (!inside || item.focusReason === Qt.MouseFocusReason)
                return
            const place = item.mapToItem(view.contentItem, 0, 0)
            const x = view.contentX
            const y = view.contentY
            // Shown above the bottom room, within the view's own bounds (its
            // bottom margin included).
            const room = Math.min(keeper.bottomRoom, Math.max(0, view.height - item.height))
            if (view.contentHeight + view.bottomMargin > view.height)
                view.contentY = keeper.shown(view.contentY, place.y, item.height, view.height - room, view.originY,
                                             view.contentHeight + view.bottomMargin - room)
            if (view.contentWidth > view.width)
                view.contentX = keeper.shown(view.contentX, place.x, item.width, view.width, view.originX,
                                             view.contentWidth)
            if (view.contentX !== x || view.contentY !== y)
                keeper.scrolled()
        }
    }
}
