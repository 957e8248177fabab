import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// A dose taken, skipped or delayed, opened by PortalLaunchers.showLogDoseSheet().
// Confirm is disabled while its request runs.
BottomSheetFrame {
    id: sheet
    readonly property bool isArabic: AppLocale.isArabic
    readonly property alias controller: controller
    property string status: "taken"

    function saveDoseLog() {
        controller.saveDoseLog(medicationField.text, sheet.status, notesField.text)
    }

    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    bottomGap: 24
    Component.onCompleted: Qt.callLater(() => medicationField.forceActiveFocus())

    LogDoseController {
        id: controller
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 14

        RowSheetHeader {
            Layout.fillWidth: true
            title: sheet.isArabic ? "تسجيل تناول جرعة دواء" : "Log Medication Dose"
            onCloseClicked: Overlays.closeCurrentRoute()
        }
        AppTextField {
            id: medicationField
            objectName: "medicationField"
            Layout.fillWidth: true
            label: sheet.isArabic ? "اسم الدواء والجرعة *" : "Medication & Dosage *"
            Accessible.name: label
            text: "Amoxicillin 1g"
            onAccepted: sheet.saveDoseLog()
        }
        AppComboBox {
            objectName: "statusCombo"
            firstWhenUnmatched: true
            Layout.fillWidth: true
            label: sheet.isArabic ? "حالة الجرعة *" : "Dose Status *"
            icon: "checkCircle"
            value: sheet.status
            model: [
                { value: "taken", label: sheet.isArabic ? "تم التناول بنجاح (Taken)" : "Taken on time" },
                { value: "skipped", label: sheet.isArabic ? "تم تخطي الجرعة (Skipped)" : "Skipped" },
                { value: "delayed", label: sheet.isArabic ? "متأخرة عن الموعد (Delayed)" : "Delayed" }
            ]
            onChosen: value => sheet.status = value
        }
        AppTextField {
            id: notesField
            objectName: "notesField"
            Layout.fillWidth: true
            label: sheet.isArabic ? "ملاحظات إضافية (أعراض/تعليمات)" : "Notes / Side Effects (Optional)"
            Accessible.name: label
            onAccepted: sheet.saveDoseLog()
        }
        PrimaryButton {
            objectName: "saveButton"
            implicitHeight: 50
            enabled: !busy
            Layout.fillWidth: true
            text: sheet.isArabic ? "حفظ وتأكيد الجرعة" : "Confirm Dose"
            busy: controller.busy
            onClicked: sheet.saveDoseLog()
        }
    }
}
