import QtQuick
import QtQuick.Controls
import app

// Opens the dialogs and sheets that the Overlays service is asked for, above
// the current screen, and tells the service when each one closes. A dialog or
// sheet that closes gives the keyboard back to the control it was opened
// from.
Item {
    id: host
    anchors.fill: parent

    property var openPopups: ({})

    // Where the keyboard last was on the screen or in one of these dialogs
    // and sheets, and whether it showed its ring there. A menu or a
    // drop-down's list is passed over: a dialog chosen from a menu goes back
    // to the control that opened the menu.
    property Item lastFocus: null
    property bool lastFocusVisual: false

    // The popup of ours that `item` stands in, null for the screen; undefined
    // for another popup (a menu, a drop-down's list).
    function popupOf(item) {
        for (let node = item; node; node = node.parent) {
            if (node.overlayHolder === true)
                return node.owner
            if (node === host.Overlay.overlay)
                return undefined
        }
        return null
    }

    Connections {
        target: host.Window.window
        function onActiveFocusItemChanged() {
            const item = host.Window.activeFocusItem
            if (item && host.popupOf(item) !== undefined) {
                host.lastFocus = item
                // A control learns the reason of its focus after the window
                // reports the change.
                Qt.callLater(() => {
                    if (host.lastFocus === item)
                        host.lastFocusVisual = item.visualFocus === true
                })
            }
        }
    }

    // The control a popup opened now goes back to: the last focused one, or,
    // when that stands in a popup already closing, the control that popup
    // goes back to.
    function openerNow() {
        const inside = host.lastFocus ? host.popupOf(host.lastFocus) : null
        if (inside && !host.openPopups[inside.overlayId])
            return { item: inside.opener, visual: inside.openerVisual }
        const focused = host.lastFocus && host.lastFocus.activeFocus
        return { item: host.lastFocus, visual: focused ? host.lastFocus.visualFocus === true : host.lastFocusVisual }
    }

    // Once popup `overlayId` has gone, unless a dialog or sheet opened after it is
    // still shown (it keeps the keyboard). When its control has gone
    // meanwhile (a row that left the list, a button its action hid), the
    // nearest control where it stood takes the keyboard, in the same screen
    // or sheet; with the ring when the control showed one.
    // `back` holds the popup's opener mark, ring and scope as they were at
    // its opening: a popup whose end outran its exit transition (a loaded
    // machine) is torn down by the time it has closed, its properties gone.
    function giveFocusBack(overlayId, back) {
        for (const id in host.openPopups)
            if (Number(id) > overlayId)
                return
        const under = back.scope && back.scope.visible ? back.scope : null
        FocusReturn.giveBack(back.mark, under, back.visual)
    }

    // Compiled at the first dialog or sheet, so the first screen does not
    // wait for the popup's modules.
    property Component popupFactory: null

    Connections {
        target: Overlays
        function onOpenRequested(id, component, properties, kind, barrierDismissible) {
            // A component, or its address as a text or a url (Qt.resolvedUrl).
            const source = component && typeof component.createObject === "function"
                           ? component : Qt.createComponent(String(component))
            if (!source || source.status === Component.Error) {
                console.warn("cannot open overlay:", source ? source.errorString() : "no component")
                Overlays.notifyClosed(id, undefined)
                return
            }
            if (!host.popupFactory)
                host.popupFactory = Qt.createComponent("OverlayPopup.qml")
            const opener = host.openerNow()
            const around = opener.item ? host.popupOf(opener.item) : null
            const back = { mark: FocusReturn.mark(opener.item), visual: opener.visual === true,
                           scope: around ? around.holder : null }
            const popup = host.popupFactory.createObject(host, {
                overlayId: id,
                isSheet: kind === Overlays.Sheet,
                barrierDismissible: barrierDismissible,
                opener: opener.item,
                openerVisual: back.visual
            })
            const content = source.createObject(popup.holder, properties)
            if (!content) {
                console.warn("cannot open overlay:", source.errorString())
                popup.destroy()
                Overlays.notifyClosed(id, undefined)
                return
            }
            popup.content = content
            host.openPopups[id] = popup
            // Closing completes the task at once; the popup goes once its
            // exit transition has played. A popup also hides while the host
            // is torn down (the program ends with it open): it then goes with
            // the host, whose table is gone.
            popup.aboutToHide.connect(() => {
                if (!host) {
                    Overlays.notifyClosed(id, popup.result)
                    return
                }
                delete host.openPopups[id]
                Overlays.notifyClosed(id, popup.result)
                popup.destroy(popup.exitDuration + 100)
            })
            popup.closed.connect(() => {
                if (host)
                    host.giveFocusBack(id, back)
            })
            popup.open()
        }
        function onCloseRequested(id, result) {
            const popup = host.openPopups[id]
            if (!popup)
                return
            popup.result = result
            popup.close()
        }
    }
}
