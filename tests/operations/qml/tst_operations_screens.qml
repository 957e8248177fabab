import QtQuick
import QtQuick.Controls
import QtTest
import app

// What the cashier sees on the back-office screens against the fake backend
// (OpsBackend): what a typed amount sends, which buttons are offered, and
// what a failed load shows. The UI is Arabic.
Item {
    id: root
    width: 1366
    height: 768

    FrontDeskLease { id: lease }
    Component { id: tillComponent; CashierTillTab { anchors.fill: parent; desk: lease.notifier } }
    Component { id: closeComponent; CloseShiftDialog { desk: lease.notifier } }
    Component { id: posComponent; PosBookingSheet { patient: ({ id: "12", full_name: "منى" }) } }
    Component { id: catalogComponent; ProcedureCatalogSheet { anchors.fill: parent } }
    Component { id: chargeComponent; AdHocChargeDialog {} }
    Component { id: depositComponent; AdvanceDepositDialog {} }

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

    TestCase {
        name: "PointOfSale"
        when: windowShown

        function init() { OpsBackend.clear() }

        function test_bookButtonNeedsADoctor_data() {
            return [
                { tag: "doctors", status: 200, body: '{"data":[{"id":3,"consultation_fee":6000}]}', enabled: true, total: "6000 YER" },
                { tag: "failed load", status: 500, body: '{}', enabled: false, total: "5000 YER" }
            ]
        }

        function test_bookButtonNeedsADoctor(data) {
            OpsBackend.reply("GET", "/api/catalog/doctors/", data.status, data.body)
            OpsBackend.reply("GET", "/api/dental/catalog/procedures/", 200, '{"data":[]}')
            const sheet = createTemporaryObject(posComponent, root)
            tryCompare(findChild(sheet, "posController"), "isLoading", false)
            compare(findChild(sheet, "collectBookingButton").enabled, data.enabled)
            compare(findChild(sheet, "totalFigures").text, data.total)
            verify(findChild(sheet, "noProcedures").visible)
            compare(findChild(sheet, "posPatientLine").text, "المريض: منى")
        }
    }

    TestCase {
        name: "PointOfSale"
        when: windowShown

        // The lookup row's record crosses QML as it comes from the reply; the
        // booking sends its id as the integer's text, never "101.0".
        function test_aLookupResultIsBookedWithItsIntegerId() {
            OpsBackend.clear()
            OpsBackend.reply("GET", "/api/patients/search/", 200,
                             '{"status":"success","data":[{"id":101,"full_name":"منى","phone":"777"}]}')
            OpsBackend.reply("GET", "/api/catalog/doctors/", 200, '{"data":[{"id":3,"consultation_fee":6000}]}')
            OpsBackend.reply("GET", "/api/dental/catalog/procedures/", 200, '{"data":[]}')
            OpsBackend.reply("POST", "/api/appointments/", 201, '{"status":"success","data":{"id":900}}')
            lease.notifier.searchPatients("منى")
            tryVerify(() => lease.notifier.state.searchResults.length === 1)
            const sheet = createTemporaryObject(posComponent, root, { patient: lease.notifier.state.searchResults[0].record })
            tryCompare(findChild(sheet, "posController"), "isLoading", false)
            mouseClick(findChild(sheet, "collectBookingButton"))
            tryVerify(() => OpsBackend.count("POST", "/api/appointments/") === 1)
            const body = JSON.parse(OpsBackend.lastBody("/api/appointments/"))
            compare(body.patient_id, "101")
            compare(body.doctor_id, 3)
        }
    }

    TestCase {
        name: "PricingCatalog"
        when: windowShown

        function test_failedLoadShowsTheError() {
            OpsBackend.reply("GET", "/api/dental/catalog/procedures/", 200, '{"status":"error","message":"غير مصرح"}')
            const sheet = createTemporaryObject(catalogComponent, root)
            tryCompare(ProcedureCatalogNotifier, "isLoading", false)
            const error = findChild(sheet, "catalogError")
            verify(error.visible)
            compare(error.text, "خطأ: غير مصرح")
        }
    }

    TestCase {
        name: "CashierReceipts"
        when: windowShown

        function init() { OpsBackend.clear() }

        function test_fieldsAreCheckedBeforeAnythingIsSent_data() {
            return [
                { tag: "no appointment", component: chargeComponent, record: "", amount: "6000", recordError: "مطلوب", amountError: "" },
                { tag: "fraction appointment", component: chargeComponent, record: "1.5", amount: "6000", recordError: "أدخل رقم موعد صحيحاً", amountError: "" },
                { tag: "charge letters", component: chargeComponent, record: "12", amount: "abc", recordError: "", amountError: "أدخل مبلغاً صحيحاً" },
                { tag: "no patient", component: depositComponent, record: "", amount: "50000", recordError: "مطلوب", amountError: "" }
            ]
        }

        function test_fieldsAreCheckedBeforeAnythingIsSent(data) {
            const dialog = createTemporaryObject(data.component, root)
            const record = findChild(dialog, data.component === chargeComponent ? "appointmentField" : "patientField")
            const amount = findChild(dialog, "amountField")
            record.text = data.record
            amount.text = data.amount
            compare(record.errorText, "")
            mouseClick(findChild(dialog, "receiptButton"))
            compare(record.errorText, data.recordError)
            compare(amount.errorText, data.amountError)
            wait(100)
            compare(OpsBackend.count("POST", "/api/reception/pos/adhoc-charge/"), 0)
            compare(OpsBackend.count("POST", "/api/finance/quick-advance-deposit/"), 0)
        }
    }
}
