import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// A new vitals reading, opened by PortalLaunchers.showLogVitalSheet(). The
// type's defaults fill the fields when a type is chosen; a value that is not
// a number is refused with a field error. Save is disabled while it runs.
// A field is selected when it takes the focus: typing replaces the default.
BottomSheetFrame {
    id: sheet
    readonly property bool isArabic: AppLocale.isArabic
    readonly property alias controller: controller
    readonly property bool pressure: controller.vitalType === "blood_pressure"

    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    bottomGap: 24
    Component.onCompleted: Qt.callLater(() => firstField.forceActiveFocus())

    LogVitalController {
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
            title: sheet.isArabic ? "تسجيل مؤشر حيوي جديد" : "Log Vital Reading"
            onCloseClicked: Overlays.closeCurrentRoute()
        }
        AppComboBox {
            objectName: "typeCombo"
            firstWhenUnmatched: true
            Layout.fillWidth: true
            label: sheet.isArabic ? "نوع القياس الحيوي *" : "Vital Parameter *"
            icon: "medical"
            value: controller.vitalType
            model: [
                { value: "blood_pressure", label: sheet.isArabic ? "ضغط الدم (Blood Pressure)" : "Blood Pressure" },
                { value: "glucose", label: sheet.isArabic ? "سكر الدم (Blood Glucose)" : "Blood Glucose" },
                { value: "pulse_rate", label: sheet.isArabic ? "نبض القلب (Pulse / BPM)" : "Pulse Rate" },
                { value: "spo2", label: sheet.isArabic ? "تشبع الأكسجين " + UiHelpers.isolatedLtr("(SpO2 %)") : "Oxygen Saturation (SpO2)" },
                { value: "temperature", label: sheet.isArabic ? "درجة الحرارة (Temperature °C)" : "Temperature" }
            ]
            onChosen: value => controller.applyVitalTypeDefaults(value)
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppTextField {
                id: firstField
                objectName: "firstField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: sheet.pressure ? (sheet.isArabic ? "الانقباضي (Systolic)" : "Systolic")
                                      : (sheet.isArabic ? "القيمة المسجلة *" : "Measured Value *")
                Accessible.name: label
                text: controller.firstText
                onTextEdited: controller.firstText = text
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectOnFocus: true
                errorText: {
                    const errors = controller.fieldErrors
                    return errors.systolic_bp || errors.glucose_value || errors.pulse_rate || errors.spo2
                           || errors.temperature || ""
                }
                onAccepted: controller.saveVitalReading()
            }
            AppTextField {
                objectName: "secondField"
                visible: sheet.pressure
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: sheet.isArabic ? "الانبساطي (Diastolic)" : "Diastolic"
                Accessible.name: label
                text: controller.secondText
                onTextEdited: controller.secondText = text
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectOnFocus: true
                errorText: controller.fieldErrors.diastolic_bp || ""
                onAccepted: controller.saveVitalReading()
            }
        }
        PrimaryButton {
            objectName: "saveButton"
            implicitHeight: 50
            enabled: !busy
            Layout.fillWidth: true
            text: sheet.isArabic ? "حفظ القراءة" : "Save Reading"
            busy: controller.busy
            onClicked: controller.saveVitalReading()
        }
    }
}
