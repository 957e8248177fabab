import QtQuick
import QtQuick.Controls
import QtTest
import app

// What the cashier sees on the till tab and its close dialog against the fake
// backend (OpsBackend): what a typed amount sends, which buttons are offered.
// The UI is Arabic.
Item {
    id: root
    width: 1366
    height: 768

    FrontDeskLease { id: lease }
    Component { id: tillComponent; CashierTillTab { anchors.fill: parent; desk: lease.notifier } }
    Component { id: closeComponent; CloseShiftDialog { desk: lease.notifier } }

    readonly property string shifts: "/api/hospital/cashier/shifts/"

    TestCase {
        name: "CashierTill"
        when: windowShown

        function init() {
            // Every test starts with the drawer closed.
            if (lease.notifier.state.currentShift) {
                OpsBackend.reply("POST", shifts + "7/close/", 200, '{}')
                lease.notifier.closeCashierShift(7, 0)
                tryVerify(() => !lease.notifier.state.currentShift)
            }
            OpsBackend.clear()
            OpsBackend.reply("POST", shifts, 201, '{"data":{"id":7,"starting_cash":0}}')
        }

        function test_startingFloat_data() {
            return [
                { tag: "arabic digits", typed: "٢٠٠٠", sent: 2000 },
                { tag: "empty", typed: "", sent: 0 },
                { tag: "letters refused", typed: "abc", sent: undefined }
            ]
        }

        function test_startingFloat(data) {
            const tab = createTemporaryObject(tillComponent, root)
            const field = findChild(tab, "floatField")
            field.text = data.typed
            mouseClick(findChild(tab, "openShiftButton"))
            if (data.sent === undefined) {
                verify(field.errorText.length > 0)
                wait(100)
                compare(OpsBackend.count("POST", shifts), 0)
                return
            }
            tryCompare(tab, "shiftOpen", true)
            compare(OpsBackend.count("POST", shifts), 1)
            compare(JSON.parse(OpsBackend.lastBody(shifts)).starting_cash, data.sent)
        }

        function test_billsAndTheirCollectButtons() {
            OpsBackend.reply("GET", "/api/queue/tasks/", 200, '{"data":[{"id":5,"expected_amount":"3000"},{"id":"6"}]}')
            const tab = createTemporaryObject(tillComponent, root)
            verify(!findChild(tab, "billsHeading").visible)
            lease.notifier.refreshFrontDesk()
            tryVerify(() => tab.bills.length === 2)
            verify(findChild(tab, "billsHeading").visible)
            const rows = findChild(tab, "billRows")
            const collects = [0, 1].map(i => findChild(rows.itemAt(i), "collectButton"))
            verify(collects[0].enabled)
            verify(!collects[1].enabled, "a bill without an integer id cannot be collected")
        }

        function test_commitCloseSendsTheCountedCash() {
            const dialog = createTemporaryObject(closeComponent, root, { shiftId: 7 })
            OpsBackend.reply("POST", shifts + "7/close/", 200, '{}')
            findChild(dialog, "countedField").text = ""
            mouseClick(findChild(dialog, "commitCloseButton"))
            tryCompare(lease.notifier, "shiftBusy", false)
            compare(OpsBackend.count("POST", shifts + "7/close/"), 1)
            compare(OpsBackend.lastBody(shifts + "7/close/"), '{"counted_cash":0.0,"notes":"إقفال الصندوق"}')
        }

        function test_noCloseWithoutAnIntegerShiftId() {
            const dialog = createTemporaryObject(closeComponent, root, { shiftId: "7" })
            verify(!findChild(dialog, "commitCloseButton").enabled)
            dialog.commit()
            wait(100)
            compare(OpsBackend.count("POST", shifts + "7/close/"), 0)
        }
    }
}
