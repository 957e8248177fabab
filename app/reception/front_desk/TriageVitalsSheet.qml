import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The triage vitals of a queued appointment, opened from a queue row's menu
// by ReceptionLaunchers.showTriageVitalsSheet(). Arabic only. The fields
// open with usual readings: each is selected when it takes the focus, so
// the receptionist overtypes only what differs.
BottomSheetFrame {
    id: sheet
    property int appointmentId
    property string patientName
    // Takes the height of its content instead of the sheet's usual cap.
    readonly property alias controller: controller

    function save() {
        controller.saveTriageVitals({
            systolic_bp: systolicField.text, diastolic_bp: diastolicField.text, pulse_rate: pulseField.text,
            temperature: temperatureField.text, blood_glucose: glucoseField.text
        })
    }
    function errorOf(key) {
        return controller.fieldErrors[key] || ""
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    // The popup takes the focus when it opens: the first field takes it after.
    Component.onCompleted: Qt.callLater(() => systolicField.forceActiveFocus())

    TriageVitalsController {
        id: controller
        appointmentId: sheet.appointmentId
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
            title: "المؤشرات الحيوية: " + sheet.patientName
            closeName: "إغلاق"
            onCloseClicked: Overlays.closeCurrentRoute()
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppTextField {
                id: systolicField
                objectName: "systolicField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "الانقباضي (Systolic)"
                Accessible.name: label
                text: "120"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectOnFocus: true
                errorText: sheet.errorOf("systolic_bp")
                onAccepted: sheet.save()
            }
            AppTextField {
                id: diastolicField
                objectName: "diastolicField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "الانبساطي (Diastolic)"
                Accessible.name: label
                text: "80"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectOnFocus: true
                errorText: sheet.errorOf("diastolic_bp")
                onAccepted: sheet.save()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            AppTextField {
                id: pulseField
                objectName: "pulseField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "النبض (Pulse BPM)"
                Accessible.name: label
                text: "75"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectOnFocus: true
                errorText: sheet.errorOf("pulse_rate")
                onAccepted: sheet.save()
            }
            AppTextField {
                id: temperatureField
                objectName: "temperatureField"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.alignment: Qt.AlignTop
                label: "الحرارة " + UiHelpers.isolatedLtr("(°C)")
                Accessible.name: label
                text: "37.0"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                selectOnFocus: true
                errorText: sheet.errorOf("temperature")
                onAccepted: sheet.save()
            }
        }
        AppTextField {
            id: glucoseField
            objectName: "glucoseField"
            Layout.fillWidth: true
            label: "سكر الدم العشوائي (RBS mg/dL)"
            Accessible.name: label
            text: "110"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            selectOnFocus: true
            errorText: sheet.errorOf("blood_glucose")
            onAccepted: sheet.save()
        }
        PrimaryButton {
            objectName: "saveButton"
            implicitHeight: 50
            enabled: !busy
            Layout.fillWidth: true
            text: "حفظ في الملف الطبي"
            busy: controller.busy
            onClicked: sheet.save()
        }
    }
}
