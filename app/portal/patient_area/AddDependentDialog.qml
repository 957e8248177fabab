import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// A new family dependant, opened over the vault by
// PortalLaunchers.showAddDependentDialog(). Save is disabled while its
// request runs; a blank name sends nothing.
AppDialog {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    readonly property alias controller: controller
    property string relation: "child"
    property string gender: "M"
    title: isArabic ? "إضافة فرد جديد للعائلة" : "Add Family Dependent"
    implicitWidth: 480
    Component.onCompleted: Qt.callLater(() => nameField.forceActiveFocus())

    function saveDependent() {
        controller.saveDependent(nameField.text, dialog.relation, dialog.gender, ageField.text)
    }

    AddDependentController {
        id: controller
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    AppTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "الاسم الكامل للفرد *" : "Full Name *"
        Accessible.name: label
        onAccepted: dialog.saveDependent()
    }
    AppComboBox {
        objectName: "relationCombo"
        firstWhenUnmatched: true
        Layout.fillWidth: true
        label: dialog.isArabic ? "صلة القرابة *" : "Relationship *"
        icon: "personAdd"
        value: dialog.relation
        model: [
            { value: "child", label: dialog.isArabic ? "ابن / ابنة (Child)" : "Child" },
            { value: "spouse", label: dialog.isArabic ? "زوج / زوجة (Spouse)" : "Spouse" },
            { value: "parent", label: dialog.isArabic ? "أب / أم (Parent)" : "Parent" },
            { value: "sibling", label: dialog.isArabic ? "أخ / أخت (Sibling)" : "Sibling" }
        ]
        onChosen: value => dialog.relation = value
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppComboBox {
            objectName: "genderCombo"
            firstWhenUnmatched: true
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "الجنس" : "Gender"
            icon: "person"
            value: dialog.gender
            model: [
                { value: "M", label: dialog.isArabic ? "ذكر" : "Male" },
                { value: "F", label: dialog.isArabic ? "أنثى" : "Female" }
            ]
            onChosen: value => dialog.gender = value
        }
        AppTextField {
            id: ageField
            objectName: "ageField"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignBottom
            label: dialog.isArabic ? "العمر" : "Age"
            Accessible.name: label
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: controller.fieldErrors.age || ""
            onAccepted: dialog.saveDependent()
        }
    }

    actions: [
        OutlineButton {
            objectName: "cancelButton"
            text: dialog.isArabic ? "إلغاء" : "Cancel"
            onClicked: Overlays.closeCurrentRoute()
        },
        PrimaryButton {
            objectName: "saveButton"
            text: dialog.isArabic ? "حفظ وإضافة" : "Save"
            enabled: !controller.busy
            busy: controller.busy
            onClicked: dialog.saveDependent()
        }
    ]
}
