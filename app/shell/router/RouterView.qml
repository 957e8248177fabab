import QtQuick
import app

// Draws the router's stack, filling its parent: full-screen pages and, for
// shell routes, one AppShell whose child is the inner stack of shell pages.
// Pages and shells that stay in the stack (same key) are kept as they are;
// in each stack only the top page is shown. A page shown again once the
// pages above it are gone gets the keyboard back where it was when the
// first of them opened (the control that opened it), or on its control
// nearest to that place.
Item {
    id: view
    anchors.fill: parent

    // What is drawn now, in the router's order:
    // [{ key, shell, item, navigator, entries: [{ key, item }] }]
    property var shown: []
    property var components: ({})
    // The shell is compiled when the first shell route opens: the first
    // screen (the splash) stands outside it, and start-up does not wait for it.
    readonly property string shellUrl: Qt.resolvedUrl("AppShell.qml")

    Component { id: navigatorComponent; Item {} }
    Component { id: placeholderComponent; RoutePlaceholder {} }

    function screenComponent(url) {
        if (url === "")
            return placeholderComponent
        if (!components[url]) {
            const component = Qt.createComponent(url)
            if (component.status !== Component.Ready) {
                console.warn(component.errorString())
                return placeholderComponent
            }
            components[url] = component
        }
        return components[url]
    }

    // A page is created at its parent's size and then anchored to it: made
    // at no size, each of its texts would be laid out once at that size and
    // again when the anchors resize it.
    function sized(parent, properties) {
        return Object.assign({ width: parent.width, height: parent.height }, properties)
    }

    // Where the keyboard stood when the pages made by this navigation
    // opened (FocusReturn.mark), and where it goes once they are gone.
    property var openerMark: null
    property var returnMark: null

    function createScreen(entry, parent) {
        const component = screenComponent(entry.screenUrl)
        const item = component === placeholderComponent
            ? component.createObject(parent, sized(parent, { routeName: entry.name }))
            : component.createObject(parent, sized(parent, entry.arguments))
        item.anchors.fill = parent
        return { key: entry.key, item: item, opener: view.openerMark }
    }

    // Keeps the leading entries that are still in `wanted` and builds the rest.
    function discard(item) {
        item.visible = false
        item.destroy()
    }

    function syncEntries(have, wanted, parent) {
        let kept = 0
        while (kept < have.length && kept < wanted.length && have[kept].key === wanted[kept].key)
            ++kept
        for (let i = have.length - 1; i >= kept; --i)
            discard(have[i].item)
        if (kept === wanted.length && kept < have.length)
            view.returnMark = have[kept].opener
        const next = have.slice(0, kept)
        for (let i = kept; i < wanted.length; ++i)
            next.push(createScreen(wanted[i], parent))
        next.forEach((entry, i) => entry.item.visible = i === next.length - 1)
        return next
    }

    function sync() {
        const pages = AppRouter.pages
        view.openerMark = FocusReturn.mark(view.Window.activeFocusItem)
        view.returnMark = null
        let kept = 0
        while (kept < shown.length && kept < pages.length && shown[kept].key === pages[kept].key)
            ++kept
        for (let i = shown.length - 1; i >= kept; --i)
            discard(shown[i].item)
        if (kept === pages.length && kept < shown.length)
            view.returnMark = shown[kept].opener
        const next = shown.slice(0, kept)
        for (let i = kept; i < pages.length; ++i) {
            if (pages[i].shell) {
                const shell = screenComponent(shellUrl).createObject(view, sized(view, {}))
                shell.anchors.fill = view
                const navigator = navigatorComponent.createObject(shell)
                shell.child = navigator
                next.push({ key: pages[i].key, shell: true, item: shell, navigator: navigator, entries: [],
                            opener: view.openerMark })
            } else {
                const screen = createScreen(pages[i].entries[0], view)
                next.push({ key: pages[i].key, shell: false, item: screen.item, entries: [screen],
                            opener: view.openerMark })
            }
        }
        next.forEach((page, i) => {
            if (page.shell) {
                const wanted = pages[i].entries
                page.entries = syncEntries(page.entries, wanted, page.navigator)
                page.item.location = wanted[wanted.length - 1].path
            }
            page.item.visible = i === next.length - 1
        })
        shown = next
        const back = view.returnMark
        const top = next.length > 0 ? next[next.length - 1].item : null
        view.openerMark = null
        view.returnMark = null
        if (back && top)
            FocusReturn.giveBack(back, top, back.visual || FocusReturn.keyboardDriven)
    }

    Connections {
        target: AppRouter
        function onNavigated() { view.sync() }
    }

    Component.onCompleted: sync()
}
