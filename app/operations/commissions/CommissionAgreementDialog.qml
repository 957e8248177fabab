import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Saves a doctor's commission agreement: the default share, the default
// discount policy, the two cost deductions and the contract notes. A failed
// save keeps the dialog open with what was typed.
OpsActionDialog {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    property string policy: "SHARED"
    property bool checked: false
    readonly property var fields: ({
        doctorId: doctorField.text, doctorPercent: percentField.text, policy: dialog.policy,
        deductLabCost: labSwitch.checked, deductMaterialsCost: materialsSwitch.checked,
        contractNotes: notesField.text
    })
    readonly property var errors: checked ? CommissionActions.commissionPlanErrors(fields, isArabic) : ({})

    badgeIcon: "handshake"
    badgeTone: Brand.accentColor
    headline: isArabic ? "تثبيت اتفاقية ونسبة الطبيب" : "Doctor Commission Agreement"
    confirmText: isArabic ? "اعتماد الاتفاقية" : "Commit Plan"
    confirmTone: AppTheme.primary
    busy: saving.busy
    onConfirmed: {
        checked = true
        saving.commitCommissionPlan(fields)
    }

    CommissionFormController {
        id: saving
        onSaved: {
            Overlays.closeCurrentRoute()
            SnackBar.showSuccess(dialog.isArabic ? "تم حفظ وتثبيت اتفاقية العمولة بنجاح" : "Commission plan saved!")
        }
    }

    AppTextField {
        id: doctorField
        objectName: "doctorIdField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "معرف الطبيب (Doctor ID) *" : "Doctor ID *"
        Accessible.name: label
        text: "1"
        inputMethodHints: Qt.ImhDigitsOnly
        errorText: dialog.errors.doctorId || ""
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    AppTextField {
        id: percentField
        objectName: "percentField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "نسبة استحقاق الطبيب % (مثال: 40)" : "Doctor Share % (e.g. 40)"
        Accessible.name: label
        text: "40"
        endPadding: 34
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: dialog.errors.doctorPercent || ""
        onAccepted: dialog.confirmed()
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: percentField.hasError ? -6 : 3
            x: percentField.mirroredLayout ? 14 : percentField.width - width - 14
            text: "%"
            color: AppTheme.mutedText
        }
    }
    AppComboBox {
        objectName: "policyBox"
        Layout.fillWidth: true
        label: dialog.isArabic ? "السياسة الافتراضية للخصومات" : "Default Discount Absorption"
        model: [
            { value: "SHARED", label: dialog.isArabic ? "توزيع متناسب للخصم (Shared Proportional)" : "Shared Proportional" },
            { value: "CLINIC_ONLY", label: dialog.isArabic ? "المركز يتحمل الخصم كاملاً" : "Clinic Absorbs 100%" },
            { value: "DOCTOR_ONLY", label: dialog.isArabic ? "الطبيب يتحمل الخصم كاملاً" : "Doctor Absorbs 100%" }
        ]
        value: dialog.policy
        onChosen: value => dialog.policy = value
    }
    Switch {
        id: labSwitch
        objectName: "labSwitch"
        Layout.fillWidth: true
        text: dialog.isArabic ? "خصم تكلفة المعمل قبل توزيع النسبة" : "Deduct lab fee before split"
        Accessible.name: text
        checked: true
        font.pointSize: AppTheme.pointSize(13)
        FocusRing {}
    }
    Switch {
        id: materialsSwitch
        objectName: "materialsSwitch"
        Layout.fillWidth: true
        text: dialog.isArabic ? "خصم تكلفة المستلزمات قبل توزيع النسبة" : "Deduct supplies cost before split"
        Accessible.name: text
        checked: false
        font.pointSize: AppTheme.pointSize(13)
        FocusRing {}
    }
    AppTextField {
        id: notesField
        objectName: "notesField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "شروط وملاحظات الاتفاقية" : "Contract Notes & Terms"
        Accessible.name: label
        text: "اتفاقية عمولة عيادة الأسنان القياسية"
        onAccepted: dialog.confirmed()
    }
}
