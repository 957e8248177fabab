import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Adds one direct item (an instant X-ray, extra supplies, a minor procedure)
// to an appointment's invoice. Without `appointmentId` it asks for the
// appointment number. Its texts are Arabic only.
CashierReceiptLayout {
    id: dialog
    property var appointmentId
    property string patientName
    readonly property bool asksAppointment: appointmentId === undefined || appointmentId === null
    property string category: "diagnostic"
    // A whole number of 1 or more, in either digit set.
    function isRecordNumber(text) {
        const number = TypedNumber.value(text)
        return Number.isInteger(number) && number >= 1
    }
    // Field messages appear once a submit was tried.
    property bool checked: false

    readonly property string appointmentError: !asksAppointment ? ""
                                     : appointmentField.text.trim().length === 0 ? "مطلوب"
                                     : isRecordNumber(appointmentField.text) ? "" : "أدخل رقم موعد صحيحاً"
    readonly property string amountError: TypedNumber.isNumber(amountField.text) ? "" : "أدخل مبلغاً صحيحاً"

    icon: "add_shopping_cart"
    tone: AppTheme.accentOrange
    title: "إضافة بند/إجراء مباشر للفاتورة" + (patientName.length > 0 ? ": " + patientName : "")
    buttonText: "إدراج البند بالفاتورة فوراً"
    busy: charge.busy
    onSubmitted: {
        checked = true
        if (appointmentError || amountError)
            return
        charge.submitAdHocCharge(asksAppointment ? appointmentField.text : String(appointmentId),
                                 itemField.text, amountField.text, category)
    }

    AdHocChargeController {
        id: charge
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: charge.shown = false }

    AppTextField {
        id: appointmentField
        objectName: "appointmentField"
        Layout.fillWidth: true
        visible: dialog.asksAppointment
        label: "رقم الموعد *"
        Accessible.name: label
        inputMethodHints: Qt.ImhDigitsOnly
        errorText: dialog.checked ? dialog.appointmentError : ""
        onAccepted: dialog.submitted()
        Component.onCompleted: if (dialog.asksAppointment) Qt.callLater(() => forceActiveFocus())
    }
    AppTextField {
        id: itemField
        objectName: "itemField"
        Layout.fillWidth: true
        label: "اسم الصنف أو الإجراء *"
        Accessible.name: label
        text: "أشعة بانوراما فورية OPG"
        onAccepted: dialog.submitted()
        Component.onCompleted: if (!dialog.asksAppointment) Qt.callLater(() => forceActiveFocus())
    }
    AppTextField {
        id: amountField
        objectName: "amountField"
        Layout.fillWidth: true
        label: "المبلغ المستحق (YER) *"
        Accessible.name: label
        text: "6000"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: dialog.checked ? dialog.amountError : ""
        onAccepted: dialog.submitted()
    }
    AppComboBox {
        objectName: "categoryBox"
        Layout.fillWidth: true
        label: "التصنيف المحاسبي"
        model: charge.categories
        value: dialog.category
        onChosen: value => dialog.category = value
    }
}
