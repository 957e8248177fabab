import QtQuick

// Scrolls `flickable` so that the control the keyboard focus moves to inside
// it is shown whole: Tab never lands on a field hidden below the fold. A
// control that a click focused stays where it is, under the pointer.
//
//   Flickable { id: body; KeepFocusInView { flickable: body } }
QtObject {
    id: keeper
    property Flickable flickable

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
            const top = item.mapToItem(view.contentItem, 0, 0).y
            const bottom = top + item.height
            if (top < view.contentY)
                view.contentY = Math.max(0, top - 8)
            else if (bottom > view.contentY + view.height)
                view.contentY = Math.min(view.contentHeight - view.height, bottom - view.height + 8)
        }
    }
}
