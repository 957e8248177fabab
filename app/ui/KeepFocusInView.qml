import QtQuick

// Scrolls `flickable` so that the control the keyboard focus moves to inside
// it is shown whole: Tab never lands on a field hidden below the fold, nor on
// a chip beyond the end of a sideways bar. A control that a click focused
// stays where it is, under the pointer. `scrolled` tells when it moved the
// view. `reveal(item)` scrolls the same way to an item of the content that
// has just appeared (a result below the button that computed it).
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

    // Scrolls the view so that `item`, inside its content, is shown whole
    // (its top first when it is taller than the view).
    function reveal(item) {
        const view = keeper.flickable
        if (!view || !item)
            return
        const place = item.mapToItem(view.contentItem, 0, 0)
        const x = view.contentX
        const y = view.contentY
        // Within the view's own bounds, its bottom margin included.
        if (view.contentHeight + view.bottomMargin > view.height)
            view.contentY = keeper.shown(view.contentY, place.y, Math.min(item.height, view.height - 16), view.height,
                                         view.originY, view.contentHeight + view.bottomMargin)
        if (view.contentWidth > view.width)
            view.contentX = keeper.shown(view.contentX, place.x, item.width, view.width, view.originX,
                                         view.contentWidth)
        if (view.contentX !== x || view.contentY !== y)
            keeper.scrolled()
    }

    readonly property Connections watch: Connections {
        target: keeper.flickable ? keeper.flickable.Window.window : null
        function onActiveFocusItemChanged() {
            const view = keeper.flickable
            const item = view && view.Window.window ? view.Window.window.activeFocusItem : null
            let inside = false
            for (let up = item; up && !inside; up = up.parent)
                inside = up === view.contentItem
            if (inside && item.focusReason !== Qt.MouseFocusReason)
                keeper.reveal(item)
        }
    }
}
