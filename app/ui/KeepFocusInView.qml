import QtQuick

// Scrolls `flickable` so that the control the keyboard focus moves to inside
// it is shown whole: Tab never lands on a field hidden below the fold, nor on
// a chip beyond the end of a sideways bar. A control that a click focused
// stays where it is, under the pointer. `scrolled` tells when it moved the
// view.
//
//   Flickable { id: body; KeepFocusInView { flickable: body } }
QtObject {
    id: keeper
    property Flickable flickable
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
            if (view.contentHeight > view.height)
                view.contentY = keeper.shown(view.contentY, place.y, item.height, view.height, view.originY,
                                             view.contentHeight)
            if (view.contentWidth > view.width)
                view.contentX = keeper.shown(view.contentX, place.x, item.width, view.width, view.originX,
                                             view.contentWidth)
            if (view.contentX !== x || view.contentY !== y)
                keeper.scrolled()
        }
    }
}
