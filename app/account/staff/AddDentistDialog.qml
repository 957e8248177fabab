import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Registers a dentist with a specialty, a consultation fee and the doctor's
// commission share. Opened by AccountDialogs.showAddDentistDialog().
Pane {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    // Field messages appear once a submit was tried.
    property bool checked: false
    property string specialty: "dentistry_orthodontics"

    readonly property string nameError: UiHelpers.requiredFieldValidator(nameField.text, isArabic)
    readonly property string phoneError: phoneField.text.trim().length >= 9 ? "" : (isArabic ? "رقم غير صحيح" : "Invalid")
    readonly property string notANumber: isArabic ? "رقم غير صحيح" : "Not a number"
    readonly property string feeError: numberError(feeField.text)
    readonly property string shareError: numberError(shareField.text)
    readonly property bool valid: !nameError && !phoneError && !feeError && !shareError

    // An empty amount takes its preset; a typed one must be a number.
    function numberError(text) {
        return text.trim().length === 0 || TypedNumber.isNumber(text) ? "" : notANumber
    }

    function submitAddDentist() {
        checked = true
        if (!valid)
            return
        controller.submitAddDentist({
            full_name: nameField.text, phone: phoneField.text, specialty: dialog.specialty,
            fee: feeField.text, share: shareField.text, password: passwordField.text
        })
    }

    implicitWidth: 540
    padding: 24
    background: Rectangle { radius: 28; color: AppTheme.surface }

    AddDentistController {
        id: controller
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        StaffDialogHeader {
            Layout.fillWidth: true
            icon: "personAdd"
            title: dialog.isArabic ? "إضافة طبيب أسنان جديد" : "Add New Dentist"
            subtitle: dialog.isArabic ? "ربط طبيب بالمركز وتحديد نسبته والرسوم" : "Register practitioner & commission split"
            onCloseClicked: Overlays.closeCurrentRoute()
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumWidth: 480
            Layout.alignment: Qt.AlignHCenter
            implicitHeight: form.implicitHeight
            contentWidth: availableWidth
            clip: true

            ColumnLayout {
                id: form
                width: scroller.availableWidth
                spacing: 12

                AccountField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "اسم الطبيب الكامل *" : "Doctor Full Name *"
                    errorText: dialog.checked ? dialog.nameError : ""
                }
                AccountField {
                    id: phoneField
                    objectName: "phoneField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "رقم الهاتف (77xxxxxxx) *" : "Mobile Phone (9 Digits) *"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    errorText: dialog.checked ? dialog.phoneError : ""
                }
                AppComboBox {
                    objectName: "specialtyBox"
                    firstWhenUnmatched: true
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "التخصص السريري" : "Specialty"
                    icon: "services"
                    model: AccountDialogs.dentistSpecialtyLabels
                    value: dialog.specialty
                    onChosen: value => dialog.specialty = value
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    spacing: 12
                    AccountField {
                        id: feeField
                        objectName: "feeField"
                        Layout.fillWidth: true
                        label: dialog.isArabic ? "رسوم الكشفية (YER)" : "Consult Fee"
                        text: "5000"
                        inputMethodHints: Qt.ImhDigitsOnly
                        errorText: dialog.checked ? dialog.feeError : ""
                    }
                    AccountField {
                        id: shareField
                        objectName: "shareField"
                        Layout.fillWidth: true
                        label: (dialog.isArabic ? "نسبة الطبيب %" : "Doctor %")
                        text: "40"
                        inputMethodHints: Qt.ImhDigitsOnly
                        errorText: dialog.checked ? dialog.shareError : ""
                        leftPadding: 32
                        rightPadding: 32
                        AppText {
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            y: parent.topInset + (parent.height - parent.topInset - parent.bottomInset - height) / 2
                            text: "%"
                            color: AppTheme.mutedText
                        }
                    }
                }
                AccountField {
                    id: passwordField
                    objectName: "passwordField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "كلمة المرور المؤقتة *" : "Temporary Password *"
                    text: controller.defaultPassword
                    icon: "lock"
                    password: true
                    onToggleHidden: hidden = !hidden
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            OutlineButton {
                text: dialog.isArabic ? "إلغاء" : "Cancel"
                onClicked: Overlays.closeCurrentRoute()
            }
            PrimaryButton {
                objectName: "createButton"
                enabled: !controller.busy
                text: controller.busy ? "" : (dialog.isArabic ? "تأكيد الحساب" : "Create Account")
                onClicked: dialog.submitAddDentist()
                SmallRing {
                    anchors.centerIn: parent
                    visible: controller.busy
                }
            }
        }
    }
}
