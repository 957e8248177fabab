import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Creates a front-desk account with an optional picture; on success the
// snack bar offers a WhatsApp welcome. Opened by
// AccountDialogs.showHireReceptionistDialog().
Pane {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    property bool checked: false

    readonly property string firstNameError: UiHelpers.requiredFieldValidator(firstNameField.text, isArabic)
    readonly property string lastNameError: UiHelpers.requiredFieldValidator(lastNameField.text, isArabic)
    readonly property string phoneError: phoneField.text.trim().length >= 9 ? "" : (isArabic ? "رقم غير صحيح" : "Invalid")
    readonly property string passwordError: passwordField.text.trim().length >= 6 ? "" : (isArabic ? "6 خانات على الأقل" : "Min 6 chars")
    readonly property bool valid: !firstNameError && !lastNameError && !phoneError && !passwordError

    function submitHireReceptionist() {
        checked = true
        if (!valid)
            return
        controller.submitHireReceptionist({
            first_name: firstNameField.text, last_name: lastNameField.text, phone: phoneField.text,
            username: usernameField.text, password: passwordField.text
        })
    }

    implicitWidth: 540
    padding: 24
    background: Rectangle { radius: 28; color: AppTheme.surface }

    HireReceptionistController {
        id: controller
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        StaffDialogHeader {
            Layout.fillWidth: true
            icon: "badge"
            title: dialog.isArabic ? "تعيين موظف استقبال فوري" : "Hire Practice Receptionist"
            subtitle: dialog.isArabic ? "إنشاء حساب موظف شباك وربطه بمركزك" : "Provision front-desk team access"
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

                Rectangle {
                    objectName: "errorBox"
                    visible: controller.errorText.length > 0
                    Layout.fillWidth: true
                    implicitHeight: errorLabel.implicitHeight + 20
                    radius: 10
                    color: AppTheme.dangerBackground
                    border.color: AppTheme.danger
                    AppText {
                        id: errorLabel
                        anchors.fill: parent
                        anchors.margins: 10
                        text: controller.errorText
                        color: AppTheme.dangerStrong
                        font.weight: Font.Bold
                    }
                }

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 76
                    implicitHeight: 76
                    Rectangle {
                        anchors.fill: parent
                        radius: width / 2
                        color: AppTheme.primarySoft
                        AccountIcon {
                            anchors.centerIn: parent
                            visible: !picture.ready
                            width: 36
                            height: 36
                            name: "person"
                            color: AppTheme.primary
                        }
                    }
                    RoundPicture {
                        id: picture
                        anchors.fill: parent
                        source: controller.pictureUrl
                    }
                    RoundButton {
                        objectName: "pickPhotoButton"
                        text: dialog.isArabic ? "اختيار صورة" : "Choose photo"
                        Accessible.name: text
                        width: 30
                        height: 30
                        padding: 0
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        background: Rectangle { radius: 15; color: AppTheme.primary }
                        contentItem: Item {
                            AccountIcon {
                                anchors.centerIn: parent
                                width: 16
                                height: 16
                                name: "camera"
                                color: AppTheme.onColor
                            }
                        }
                        onClicked: controller.pickPhoto(this, text)
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    AccountField {
                        id: firstNameField
                        objectName: "firstNameField"
                        Layout.fillWidth: true
                        label: dialog.isArabic ? "الاسم الأول *" : "First Name *"
                        errorText: dialog.checked ? dialog.firstNameError : ""
                    }
                    AccountField {
                        id: lastNameField
                        objectName: "lastNameField"
                        Layout.fillWidth: true
                        label: dialog.isArabic ? "اللقب *" : "Last Name *"
                        errorText: dialog.checked ? dialog.lastNameError : ""
                    }
                }
                AccountField {
                    id: phoneField
                    objectName: "phoneField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "رقم الهاتف (77xxxxxxx) *" : "Mobile Phone (9 Digits) *"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    errorText: dialog.checked ? dialog.phoneError : ""
                }
                AccountField {
                    id: passwordField
                    objectName: "passwordField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "كلمة المرور الافتراضية *" : "Password *"
                    text: controller.defaultPassword
                    icon: "lock"
                    password: true
                    errorText: dialog.checked ? dialog.passwordError : ""
                    onToggleHidden: hidden = !hidden
                }
                AccountField {
                    id: usernameField
                    objectName: "usernameField"
                    Layout.fillWidth: true
                    label: dialog.isArabic ? "اسم المستخدم المخصص (اختياري)" : "Custom Username (Optional)"
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            OutlineButton {
                objectName: "cancelButton"
                enabled: !controller.busy
                text: dialog.isArabic ? "إلغاء" : "Cancel"
                onClicked: Overlays.closeCurrentRoute()
            }
            PrimaryButton {
                objectName: "hireButton"
                enabled: !controller.busy
                busy: controller.busy
                iconComponent: Component { AccountIcon { width: 22; height: 22; name: "checkCircle"; color: AppTheme.onColor } }
                text: dialog.isArabic ? "تأكيد التعيين والربط" : "Hire & Authorize"
                onClicked: dialog.submitHireReceptionist()
            }
        }
    }
}
