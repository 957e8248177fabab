import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Corrects a queued patient's name, phone and allergies, opened from a queue
// row's menu by ReceptionLaunchers.showPatientQuickEditSheet(). Arabic only.
BottomSheetFrame {
    id: sheet
    property string patientId
    // full_name, phone, allergies (and gender, not used) of the row's card.
    property var initialValues: ({})
    readonly property alias controller: controller

    function initial(key) {
        const value = initialValues ? initialValues[key] : undefined
        return value === undefined || value === null ? "" : String(value)
    }
    function save() {
        controller.quickUpdatePatient({ full_name: nameField.text, phone: phoneField.text,
                                        allergies: allergiesField.text })
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    // The popup takes the focus when it opens: the first field takes it after.
    Component.onCompleted: Qt.callLater(() => nameField.forceActiveFocus())

    PatientQuickEditController {
        id: controller
        patientId: sheet.patientId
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
            title: "تعديل سريع لملف المريض"
            closeName: "إغلاق"
            onCloseClicked: Overlays.closeCurrentRoute()
        }
        AppTextField {
            id: nameField
            objectName: "nameField"
            Layout.fillWidth: true
            label: "الاسم الكامل *"
            Accessible.name: label
            text: sheet.initial("full_name")
            onAccepted: sheet.save()
        }
        AppTextField {
            id: phoneField
            objectName: "phoneField"
            Layout.fillWidth: true
            label: "رقم الهاتف *"
            Accessible.name: label
            text: sheet.initial("phone")
            onAccepted: sheet.save()
        }
        AppTextField {
            id: allergiesField
            objectName: "allergiesField"
            Layout.fillWidth: true
            label: "الحساسيات والتحذيرات السريرية"
            Accessible.name: label
            text: sheet.initial("allergies")
            onAccepted: sheet.save()
        }
        PrimaryButton {
            objectName: "saveButton"
            implicitHeight: 50
            enabled: !busy
            Layout.fillWidth: true
            text: "حفظ التعديلات"
            busy: controller.busy
            onClicked: sheet.save()
        }
    }
}
