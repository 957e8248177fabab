import QtQuick
import QtQuick.Controls
import QtTest
import app

// What the cashier sees in the ad-hoc charge and advance deposit dialogs
// against the fake backend (OpsBackend): which typed fields are refused
// before anything is sent. The UI is Arabic.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: chargeComponent; AdHocChargeDialog {} }
    Component { id: depositComponent; AdvanceDepositDialog {} }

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
