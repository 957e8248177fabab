import QtQuick
import QtQuick.Layouts
import app

// Records one procedure's commission split by hand. Ids and amounts are read
// strictly: a field that does not read shows its error and nothing is sent.
// A failed save keeps the dialog open with what was typed.
OpsActionDialog {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    property string policy: "SHARED"
    property bool checked: false
    readonly property var fields: ({
        procedureName: procedureField.text, doctorId: doctorField.text, patientId: patientField.text,
        grossTariff: grossField.text, discountAmount: discountField.text, labCost: labField.text,
        policy: dialog.policy
    })
    readonly property var errors: checked ? CommissionActions.manualSplitErrors(fields, isArabic) : ({})

    headline: isArabic ? "تقييد قيد مالي وعمولة مباشرة" : "Manual Procedure Commission Ledger"
    confirmText: isArabic ? "حفظ وتوزيع الحصص" : "Commit Ledger"
    confirmTone: AppTheme.primary
    busy: saving.busy
    onConfirmed: {
        checked = true
        saving.commitManualSplit(fields)
    }

    CommissionFormController {
        id: saving
        onSaved: {
            Overlays.closeCurrentRoute()
            SnackBar.showSuccess(dialog.isArabic ? "تم تقييد العمولة وتوزيع الحصص المالية بنجاح" : "Commission recorded!")
        }
    }

    AppTextField {
        id: procedureField
        objectName: "procedureField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "اسم الإجراء السريري *" : "Procedure Name *"
        Accessible.name: label
        text: "جلسة زراعة أسنان جراحية"
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppTextField {
            id: doctorField
            objectName: "doctorIdField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "معرف الطبيب *" : "Doctor ID *"
            Accessible.name: label
            text: "1"
            inputMethodHints: Qt.ImhDigitsOnly
            errorText: dialog.errors.doctorId || ""
            onAccepted: dialog.confirmed()
        }
        AppTextField {
            id: patientField
            objectName: "patientIdField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "معرف المريض *" : "Patient ID *"
            Accessible.name: label
            text: "1"
            inputMethodHints: Qt.ImhDigitsOnly
            errorText: dialog.errors.patientId || ""
            onAccepted: dialog.confirmed()
        }
    }
    AppTextField {
        id: grossField
        objectName: "grossField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "السعر الأصلي (YER) *" : "Gross Tariff (YER) *"
        Accessible.name: label
        text: "180000"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: dialog.errors.grossTariff || ""
        onAccepted: dialog.confirmed()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppTextField {
            id: discountField
            objectName: "discountField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "الخصم (YER)" : "Discount (YER)"
            Accessible.name: label
            text: "0"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: dialog.errors.discountAmount || ""
            onAccepted: dialog.confirmed()
        }
        AppTextField {
            id: labField
            objectName: "labField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "كلفة المعمل (YER)" : "Lab Fee (YER)"
            Accessible.name: label
            text: "0"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: dialog.errors.labCost || ""
            onAccepted: dialog.confirmed()
        }
    }
    AppComboBox {
        objectName: "policyBox"
        Layout.fillWidth: true
        label: dialog.isArabic ? "سياسة الخصم" : "Discount Absorption"
        model: [
            { value: "SHARED", label: dialog.isArabic ? "خصم متناسب (Shared)" : "Shared" },
            { value: "CLINIC_ONLY", label: dialog.isArabic ? "تحمل العيادة" : "Clinic 100%" },
            { value: "DOCTOR_ONLY", label: dialog.isArabic ? "تحمل الطبيب" : "Doctor 100%" }
        ]
        value: dialog.policy
        onChosen: value => dialog.policy = value
    }
}
