import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The add-prescription dialog of the workspace: four single-line fields,
// prefilled. "Add" closes it with the four texts, which the screen then adds;
// "Cancel" closes it with nothing. Enter in a field adds.
AppDialog {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    property var values: ({ name: "Amoxicillin 1g", dose: "1 Tablet", frequency: "1x2 Every 12 hours", duration: "5 Days" })

    function add() {
        Overlays.closeCurrentRoute({ name: nameField.text, dose: doseField.text, frequency: frequencyField.text,
                                     duration: durationField.text })
    }

    implicitWidth: 480
    title: isArabic ? "إضافة دواء جديد للروشتة" : "Add Prescription Item"
    Keys.onEscapePressed: Overlays.closeCurrentRoute()
    Component.onCompleted: Qt.callLater(() => nameField.forceActiveFocus())

    AppTextField {
        id: nameField
        objectName: "drugNameField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "اسم الدواء *" : "Drug Name *"
        text: dialog.values.name
        onAccepted: dialog.add()
    }
    AppTextField {
        id: doseField
        objectName: "doseField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "الجرعة *" : "Dose *"
        text: dialog.values.dose
        onAccepted: dialog.add()
    }
    AppTextField {
        id: frequencyField
        objectName: "frequencyField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "التكرار *" : "Frequency *"
        text: dialog.values.frequency
        onAccepted: dialog.add()
    }
    AppTextField {
        id: durationField
        objectName: "durationField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "المدة *" : "Duration *"
        text: dialog.values.duration
        onAccepted: dialog.add()
    }

    actions: [
        OutlineButton {
            objectName: "cancelButton"
            text: dialog.isArabic ? "إلغاء" : "Cancel"
            onClicked: Overlays.closeCurrentRoute()
        },
        PrimaryButton {
            objectName: "addButton"
            text: dialog.isArabic ? "إضافة" : "Add"
            onClicked: dialog.add()
        }
    ]
}
