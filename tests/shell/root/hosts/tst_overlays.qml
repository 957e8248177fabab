import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtTest
import app

Item {
    id: page
    width: 900
    height: 700

    OverlayHost { id: host }
    SnackBarHost { id: snackBarHost }

    // A sheet of 90 % of the window with its send button fixed at its foot.
    Component {
        id: footedSheet
        Item {
            readonly property bool scrollControlled: true
            implicitHeight: page.height * 0.9
            implicitWidth: 640
            PrimaryButton {
                objectName: "send"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 20
                text: "Send"
            }
        }
    }

    Component {
        id: card
        Rectangle {
            objectName: "card"
            property string label
            implicitWidth: 300
            implicitHeight: 200
            color: "white"
        }
    }

    Component {
        id: tallDialog
        AppDialog {
            title: "Tall"
            Repeater {
                model: 14
                AppTextField { objectName: "field" + index; Layout.fillWidth: true; label: "Field " + index }
            }
            actions: [ PrimaryButton { objectName: "ok"; text: "OK" } ]
        }
    }

    // A screen's control, a menu it opens, and a dialog with a control of
    // its own that opens a second one.
    Button {
        id: screenButton
        objectName: "screenButton"
        x: 20
        y: 20
        text: "Open"
        focusPolicy: Qt.TabFocus
    }
    Menu {
        id: screenMenu
        MenuItem {
            objectName: "menuEntry"
            text: "Dialog"
            onTriggered: Overlays.openDialog(card, {})
        }
    }
    Component {
        id: dialogWithButton
        AppDialog {
            title: "Outer"
            Button { objectName: "innerButton"; text: "Inner"; focusPolicy: Qt.TabFocus }
        }
    }

    TestCase {
        name: "Overlays"
        when: windowShown

        function cleanup() {
            while (Overlays.openCount > 0)
                Overlays.closeCurrentRoute()
            while (SnackBar.showing)
                SnackBar.dismiss()
            page.width = 900
            page.height = 700
        }

        function openPopups() {
            return Object.keys(host.openPopups).map(k => host.openPopups[k])
        }

        function test_dialogCompletesWithResult() {
            let result = "pending"
            Overlays.openDialog(card, { label: "Patient" }).then(r => result = r)
            compare(Overlays.openCount, 1)
            const popups = openPopups()
            compare(popups.length, 1)
            compare(popups[0].content.label, "Patient")
            tryCompare(popups[0], "opened", true)
            Overlays.closeCurrentRoute(42)
            tryCompare(Overlays, "openCount", 0)
            tryVerify(() => result === 42)
        }

        // The sheet above a dialog closes first; the dialog and the page stay.
        function test_closeCurrentRouteClosesTopmostOnly() {
            let dialogResult = "pending"
            let sheetResult = "pending"
            Overlays.openDialog(card, {}).then(r => dialogResult = r)
            Overlays.openSheet(card, {}).then(r => sheetResult = r)
            compare(Overlays.openCount, 2)
            Overlays.closeCurrentRoute()
            tryVerify(() => sheetResult === undefined)
            compare(dialogResult, "pending")
            compare(Overlays.openCount, 1)
            verify(page.visible)
            Overlays.closeCurrentRoute("done")
            tryVerify(() => dialogResult === "done")
        }

        // A sheet sits at the bottom, full width up to 640 px.
        function test_sheetPlacement() {
            Overlays.openSheet(card, {})
            const sheet = openPopups()[0]
            tryCompare(sheet, "opened", true)
            compare(sheet.width, 640)
            compare(sheet.height, 200)
            compare(sheet.y, page.height - 200)
            // Content that grows after the entry keeps the sheet on the bottom edge.
            sheet.content.implicitHeight = 300
            compare(sheet.y, page.height - 300)
        }

        function test_barrier_data() {
            return [
                { tag: "dismissible", dismissible: true, closes: true },
                { tag: "not dismissible", dismissible: false, closes: false }
            ]
        }
        function test_barrier(data) {
            let result = "pending"
            Overlays.openDialog(card, {}, data.dismissible).then(r => result = r)
            const popup = openPopups()[0]
            tryCompare(popup, "opened", true)
            mouseClick(page, 10, 10)
            if (data.closes) {
                tryVerify(() => result === undefined)
                compare(Overlays.openCount, 0)
            } else {
                wait(100)
                compare(result, "pending")
                compare(Overlays.openCount, 1)
            }
        }

        // Escape closes the topmost overlay only, also one that a tap outside
        // does not close.
        function test_escapeClosesTopmost() {
            let dialogResult = "pending"
            let sheetResult = "pending"
            Overlays.openDialog(card, {}, false).then(r => dialogResult = r)
            tryCompare(openPopups()[0], "opened", true)
            Overlays.openSheet(card, {}).then(r => sheetResult = r)
            tryVerify(() => openPopups().length === 2 && openPopups().every(p => p.opened))
            keyClick(Qt.Key_Escape)
            tryVerify(() => sheetResult === undefined)
            compare(dialogResult, "pending")
            compare(Overlays.openCount, 1)
            // The dialog takes the keys back once the sheet has faded out.
            tryVerify(() => openPopups()[0].activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => dialogResult === undefined)
            compare(Overlays.openCount, 0)
        }

        // A dialog taller than the window fits it and scrolls its body; its
        // actions stay shown, and Tab scrolls the focused field into view.
        function test_tallDialogScrolls_data() {
            return [ { tag: "Arabic", arabic: true }, { tag: "English", arabic: false } ]
        }
        function test_tallDialogScrolls(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            Overlays.openDialog(tallDialog, {})
            const popup = openPopups()[0]
            tryCompare(popup, "opened", true)
            verify(popup.y >= 0 && popup.y + popup.height <= page.height)
            const body = findChild(popup.content, "dialogScroller")
            verify(body.overflows)
            const ok = findChild(popup.content, "ok")
            verify(ok.mapToItem(page, 0, ok.height).y <= page.height)
            const last = findChild(popup.content, "field13")
            last.forceActiveFocus(Qt.TabFocusReason)
            const y = last.mapToItem(body, 0, 0).y
            verify(y >= 0 && y + last.height <= body.height + 0.5, "the focused field is out of view: " + y)
            // The scroll bar has a strip of its own beside the fields.
            const bar = body.ScrollBar.vertical
            verify(bar.visible)
            const barStart = bar.mapToItem(body, 0, 0).x
            const fieldStart = last.mapToItem(body, 0, 0).x
            verify(fieldStart >= barStart + bar.width || fieldStart + last.width <= barStart,
                   "the bar at " + barStart + " covers the field at " + fieldStart)
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        // A message that stays (it has an action) never covers the buttons of
        // a sheet or dialog: they stand above it, at both small window sizes,
        // and the sheet goes back to the window's foot once it is gone.
        function test_buttonsStayAboveTheSnackBar_data() {
            return [
                { tag: "sheet 1366x768", sheet: true, width: 1366, height: 768 },
                { tag: "sheet 1024x640", sheet: true, width: 1024, height: 640 },
                { tag: "dialog 1024x640", sheet: false, width: 1024, height: 640 }
            ]
        }
        function test_buttonsStayAboveTheSnackBar(data) {
            page.width = data.width
            page.height = data.height
            SnackBar.showWithAction("تم فتح الملف", SnackBar.successColour, "فتح", () => {})
            tryCompare(snackBarHost, "opened", true)
            if (data.sheet)
                Overlays.openSheet(footedSheet, {})
            else
                Overlays.openDialog(tallDialog, {})
            const popup = openPopups()[0]
            tryCompare(popup, "opened", true)
            const button = findChild(popup.content, data.sheet ? "send" : "ok")
            const snackTop = snackBarHost.y
            verify(snackTop < page.height)
            tryVerify(() => button.mapToItem(page, 0, button.height).y <= snackTop, 5000,
                      "the button's foot " + button.mapToItem(page, 0, button.height).y + " is below " + snackTop)
            verify(popup.y >= 0)
            SnackBar.dismiss()
            tryCompare(snackBarHost, "visible", false)
            if (data.sheet)
                tryCompare(popup, "y", page.height - popup.height)
        }

        // A dialog gives the keyboard back to the control it was opened from,
        // with its ring; a dialog opened from a dialog to that one's control;
        // a dialog chosen from a menu to the control that opened the menu.
        function test_closingGivesTheFocusBack() {
            screenButton.forceActiveFocus(Qt.TabFocusReason)
            Overlays.openDialog(dialogWithButton, {})
            const outer = openPopups()[0]
            tryCompare(outer, "opened", true)
            verify(!screenButton.activeFocus)
            const inner = findChild(outer.content, "innerButton")
            inner.forceActiveFocus(Qt.TabFocusReason)
            Overlays.openDialog(card, {})
            tryCompare(Overlays, "openCount", 2)
            Overlays.closeCurrentRoute()
            tryVerify(() => inner.activeFocus)
            verify(inner.visualFocus)
            Overlays.closeCurrentRoute()
            tryVerify(() => screenButton.activeFocus)
            verify(screenButton.visualFocus)

            screenMenu.popup(screenButton)
            tryCompare(screenMenu, "opened", true)
            const entry = findChild(screenMenu.contentItem, "menuEntry")
            entry.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(Overlays, "openCount", 1)
            tryCompare(screenMenu, "visible", false)
            tryCompare(openPopups()[0], "opened", true)
            Overlays.closeCurrentRoute()
            tryVerify(() => screenButton.activeFocus)
            verify(screenButton.visualFocus)
        }

        // A control gone while its dialog was open takes nothing back, and a
        // dialog opened after it keeps the keyboard.
        function test_focusStaysWithTheNextDialog() {
            screenButton.forceActiveFocus(Qt.TabFocusReason)
            Overlays.openDialog(card, {}).then(() => Overlays.openDialog(dialogWithButton, {}))
            tryCompare(openPopups()[0], "opened", true)
            Overlays.closeCurrentRoute()
            tryCompare(Overlays, "openCount", 1)
            const next = openPopups()[0]
            tryCompare(next, "opened", true)
            wait(300)
            verify(!screenButton.activeFocus)
            verify(next.activeFocus)
        }

        // A component that cannot be built completes at once instead of hanging.
        function test_brokenComponentCompletes() {
            let result = "pending"
            ignoreWarning(/cannot open overlay/)
            Overlays.openDialog("qrc:/no/such/Dialog.qml", {}).then(r => result = r)
            tryVerify(() => result === undefined)
            compare(Overlays.openCount, 0)
        }
    }
}
