import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Issues a receipt for a patient's advance payment and pays it into the
// till. Without `patientId` it asks for the patient's file number. Its texts
// are Arabic only.
CashierReceiptLayout {
    id: dialog
    property var patientId
    property string patientName
    readonly property bool asksPatient: patientId === undefined || patientId === null || String(patientId).length === 0
    property string paymentMethod: "cash"
    // A whole number of 1 or more, in either digit set.
    function isRecordNumber(text) {
        const number = TypedNumber.value(text)
        return Number.isInteger(number) && number >= 1
    }
    // Field messages appear once a submit was tried.
    property bool checked: false

    readonly property string patientError: !asksPatient ? ""
                                     : patientField.text.trim().length === 0 ? "مطلوب"
                                     : isRecordNumber(patientField.text) ? "" : "أدخل رقم ملف صحيحاً"
    readonly property string amountError: TypedNumber.isNumber(amountField.text) ? "" : "أدخل مبلغاً صحيحاً"

    icon: "account_balance_wallet"
    tone: AppTheme.secondary
    title: "سند قبض دفعة مقدمة" + (patientName.length > 0 ? ": " + patientName : "")
    buttonText: "إصدار سند القبض والتوريد للخزينة"
    busy: deposit.busy
    onSubmitted: {
        checked = true
        if (patientError || amountError)
            return
        deposit.submitAdvanceDeposit(asksPatient ? patientField.text : String(patientId), amountField.text,
                                     paymentMethod, notesField.text)
    }

    AdvanceDepositController {
        id: deposit
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: deposit.shown = false }

    AppTextField {
        id: patientField
        objectName: "patientField"
        Layout.fillWidth: true
        visible: dialog.asksPatient
        label: "رقم ملف المريض *"
        Accessible.name: label
        inputMethodHints: Qt.ImhDigitsOnly
        errorText: dialog.checked ? dialog.patientError : ""
        onAccepted: dialog.submitted()
        Component.onCompleted: if (dialog.asksPatient) Qt.callLater(() => forceActiveFocus())
    }
    AppTextField {
        id: amountField
        objectName: "amountField"
        Layout.fillWidth: true
        label: "مبلغ الدفعة المقدمة (YER) *"
        Accessible.name: label
        text: "50000"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: dialog.checked ? dialog.amountError : ""
        onAccepted: dialog.submitted()
        Component.onCompleted: if (!dialog.asksPatient) Qt.callLater(() => forceActiveFocus())
    }
    AppComboBox {
        objectName: "methodBox"
        Layout.fillWidth: true
        label: "طريقة القبض"
        model: deposit.paymentMethods
        value: dialog.paymentMethod
        onChosen: value => dialog.paymentMethod = value
    }
    AppTextField {
        id: notesField
        objectName: "notesField"
        Layout.fillWidth: true
        label: "البيان وملاحظات السند"
        Accessible.name: label
        text: "دفعة مقدمة - خطة تقويم/زراعة أسنان"
        onAccepted: dialog.submitted()
    }
}
