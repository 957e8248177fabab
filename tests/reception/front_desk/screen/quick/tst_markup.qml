import QtQuick
import QtQuick.Controls
import QtTest
import app

// Names and notes from the service are shown as written: a name holding
// markup (a colour, a size, an image) appears literally in every list row,
// in the board, the TV, the lookup, the till, the home queue and the back
// office's cards.
Item {
    id: root
    width: 1366
    height: 900

    readonly property string markup: "<font color=\"red\" size=\"7\"><b>هدى</b></font><img src=\"file:///x.png\">"

    Component { id: deskComponent; FakeDesk {} }
    Component { id: launchersComponent; FakeLaunchers {} }
    Component { id: viewComponent; FrontDeskView {} }
    Component { id: tvComponent; QueueTvDisplay {} }
    Component { id: tillComponent; CashierTillTab {} }
    Component { id: homeRowComponent; HomeQueueRow {} }
    Component { id: homeCardComponent; HomePatientCard {} }
    Component { id: commissionComponent; CommissionEntryCard {} }
    Component { id: stockComponent; StockCard {} }
    Component { id: labComponent; LabOrderCard {} }

    function queueRow(id, status) {
        return { id: id, queue_number: id, status: status, doctor_name: root.markup, time_slot: "10:30",
                 patient: { id: 500 + id, full_name: root.markup, phone: "777", allergies: root.markup } }
    }

    TestCase {
        name: "Markup"
        when: windowShown

        // The screens that read a fake notifier go before it.
        property var readers: []
        function cleanup() {
            readers.forEach(reader => reader.destroy())
            readers = []
        }

        // The text items under `item` that hold `needle` (the markup unless
        // told); each must draw it as plain text, and at least `least` of
        // them must exist.
        function verifyLiteral(item, least, needle) {
            const shown = needle === undefined ? root.markup : needle
            const found = []
            const walk = node => {
                if (node.textFormat !== undefined && String(node.text).indexOf(shown) >= 0)
                    found.push(node)
                for (let i = 0; i < node.children.length; ++i)
                    walk(node.children[i])
            }
            walk(item)
            verify(found.length >= least, "the name is shown " + found.length + " times, expected " + least)
            for (const text of found)
                compare(text.textFormat, Text.PlainText, String(text) + " draws the name as markup")
        }

        function openView(fields, tab) {
            const desk = createTemporaryObject(deskComponent, root)
            desk.state = fixtures.state(fields)
            const fakes = createTemporaryObject(launchersComponent, root)
            const view = createTemporaryObject(viewComponent, root, { desk: desk, launchers: fakes.launchers, actions: fakes.actions,
                                                                      pos: fakes.pos, router: fakes.router, initialTab: tab,
                                                                      width: root.width, height: root.height })
            readers.push(view)
            waitForRendering(view)
            return view
        }

        function test_board() {
            const view = openView({ waiting: [queueRow(1, "scheduled")], inChair: [queueRow(2, "with_doctor")],
                                    doctorList: [{ id: 6, full_name: root.markup }] }, 0)
            // The doctor's filter chip.
            tryVerify(() => findChild(view, "chip0") !== null)
            verifyLiteral(findChild(view, "chip0"), 1)
            const list = findChild(view, "queueList")
            for (const id of [1, 2]) {
                tryVerify(() => findChild(list, "queueRow_" + id) !== null)
                // The name, the doctor and the allergy.
                verifyLiteral(findChild(list, "queueRow_" + id), 3)
            }
        }

        function test_lookup() {
            const view = openView({ searchResults: [{ id: 3, full_name: root.markup, phone: "771", national_id: root.markup }] }, 1)
            const results = findChild(view, "lookupResults")
            tryVerify(() => findChild(results, "result0") !== null)
            verifyLiteral(findChild(results, "result0"), 2)
        }

        function test_tv() {
            const desk = createTemporaryObject(deskComponent, root)
            desk.state = fixtures.state({ waiting: [queueRow(1, "waiting")], inChair: [queueRow(2, "with_doctor")] })
            const tv = createTemporaryObject(tvComponent, root, { desk: desk, router: createTemporaryObject(launchersComponent, root).router,
                                                                  width: 1920, height: 1080 })
            readers.push(tv)
            waitForRendering(tv)
            // The waiting card's name, the serving card's name and doctor.
            verifyLiteral(tv, 3)
        }

        function test_till() {
            const till = createTemporaryObject(tillComponent, root, {
                state: fixtures.state({ pendingTasks: [{ id: 8, patient_name: root.markup, task_type: root.markup,
                                                         expected_amount: 5000 }] }),
                width: root.width, height: root.height })
            waitForRendering(till)
            verifyLiteral(till, 2)
        }

        function test_homeQueueAndPatientCard() {
            const row = createTemporaryObject(homeRowComponent, root, { width: root.width, appointment: {
                id: 4, badgeNumber: 4, patientName: root.markup, patientPhone: "777", status: "waiting",
                timeSlot: "09:00", allergies: root.markup, chiefComplaint: root.markup } })
            waitForRendering(row)
            verifyLiteral(row, 3)
            const card = createTemporaryObject(homeCardComponent, root, { width: 400, patient: {
                id: 5, hasId: true, hasName: true, name: root.markup, phone: "777", allergies: root.markup } })
            waitForRendering(card)
            verifyLiteral(card, 1)
        }

        function test_backOfficeCards() {
            const commission = createTemporaryObject(commissionComponent, root, {
                width: 600, entryId: 7, hasId: true, doctorName: root.markup, patientName: root.markup,
                procedureName: root.markup, dateText: "2026-12-16", numberText: "#7", grossTariff: 1000,
                discountAmount: 0, doctorPercentage: 40, clinicPercentage: 60, doctorShareAmount: 400,
                clinicShareAmount: 600, isSettled: false, showsReference: false, footerValue: "", selected: false })
            waitForRendering(commission)
            verifyLiteral(commission, 3)
            const stock = createTemporaryObject(stockComponent, root, {
                width: 600, itemId: 9, hasId: true, name: root.markup, category: root.markup, batchNumber: root.markup,
                quantity: 3, unitOfMeasure: "Box", unitCost: 10, minimumStock: 1, expiryDate: "2027-01-01",
                isExpired: false, isLowStock: false })
            waitForRendering(stock)
            // The figures in a stock item's name are isolated left to right.
            verifyLiteral(stock, 1)
            verifyLiteral(findChild(stock, "itemName"), 1, UiHelpers.isolatedFigures(root.markup))
            const lab = createTemporaryObject(labComponent, root, { width: 600, order: {
                orderNumber: "L-1", labName: root.markup, statusDisplay: root.markup, tone: "sent", action: "",
                costText: "0", isRushOrder: false, shadeBodyPrimary: "A2", stumpShade: "", targetDeliveryDate: "",
                teethFdi: "11", color: "#000000", width: 1 } })
            waitForRendering(lab)
            verifyLiteral(lab, 2)
        }
    }
}
