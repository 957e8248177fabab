import QtQuick
import QtQuick.Controls
import app

// Opens the dialogs and sheets that the Overlays service is asked for, above
// the current screen, and tells the service when each one closes.
Item {
    id: host
    anchors.fill: parent

    property var openPopups: ({})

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
            const popup = host.popupFactory.createObject(host, {
                overlayId: id,
                isSheet: kind === Overlays.Sheet,
                barrierDismissible: barrierDismissible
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
