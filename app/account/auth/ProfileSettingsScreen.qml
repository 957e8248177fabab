import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /profile: who is signed in, their editable profile, the picture,
// the password and sign-out.
Rectangle {
    id: screen
    color: AppTheme.pageBackground

    readonly property bool isArabic: AppLocale.isArabic
    readonly property authState auth: AuthNotifier.state
    readonly property userProfile user: auth.user

    // The specialisation is shown by its name; left as shown, the stored code
    // is what a save sends.
    property string shownSpecialty

    // The fields are filled once, from the user held when the screen opens.
    Component.onCompleted: {
        if (!auth.hasUser)
            return
        nameField.text = user.fullName
        phoneField.text = user.phone
        emailField.text = user.email
        clinicField.text = user.clinicName
        shownSpecialty = UiHelpers.specialtyName(user.specialization, isArabic)
        specializationField.text = shownSpecialty
        bioField.text = user.bio
    }

    ProfileSettingsController {
        id: controller
        onSignedOut: Navigation.go("/login")
    }

    Component {
        id: changePasswordDialog
        ChangePasswordDialog {}
    }

    function save() {
        controller.save({
            full_name: nameField.text, email: emailField.text, phone: phoneField.text,
            clinic_name: clinicField.text, bio: bioField.text,
            specialization: specializationField.text === shownSpecialty && auth.hasUser ? user.specialization
                                                                                           : specializationField.text
        })
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.isArabic ? "إعدادات الملف الشخصي والعيادة" : "Profile & Practice Settings"
        ToolButton {
            objectName: "logoutButton"
            Accessible.name: ToolTip.text
            width: 48
            height: 48
            ToolTip.visible: hovered
            ToolTip.text: screen.isArabic ? "تسجيل الخروج" : "Logout"
            contentItem: Item {
                AccountIcon {
                    anchors.centerIn: parent
                    name: "logout"
                    color: AppTheme.dangerSoft
                }
            }
            onClicked: controller.signOut()
        }
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(680, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 16

            Rectangle {
                objectName: "errorBanner"
                visible: screen.auth.error.length > 0
                Layout.fillWidth: true
                implicitHeight: bannerText.implicitHeight + 24
                radius: 12
                color: AppTheme.dangerBackground
                border.color: AppTheme.dangerBorder
                AppText {
                    id: bannerText
                    objectName: "errorBannerText"
                    anchors.fill: parent
                    anchors.margins: 12
                    text: screen.auth.error
                    color: AppTheme.dangerStrong
                }
            }

            AppCard {
                Layout.fillWidth: true
                padding: 20
                RowLayout {
                    anchors.fill: parent
                    spacing: 18

                    Item {
                        objectName: "avatar"
                        implicitWidth: 84
                        implicitHeight: 84
                        Rectangle {
                            anchors.fill: parent
                            radius: 42
                            color: AppTheme.primarySoft
                            AccountIcon {
                                anchors.centerIn: parent
                                visible: !avatarPicture.ready
                                width: 44
                                height: 44
                                name: "person"
                                color: AppTheme.primary
                            }
                        }
                        RoundPicture {
                            id: avatarPicture
                            anchors.fill: parent
                            source: controller.avatarSource(screen.user.profilePicture)
                        }
                        Rectangle {
                            objectName: "uploadOverlay"
                            anchors.fill: parent
                            radius: 42
                            visible: controller.uploading
                            color: Qt.rgba(0, 0, 0, 0.45)
                            SmallRing {
                                anchors.centerIn: parent
                                visible: controller.uploading
                            }
                        }
                        Rectangle {
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            width: 26
                            height: 26
                            radius: 13
                            color: AppTheme.primary
                            border.color: AppTheme.onColor
                            border.width: 2
                            AccountIcon {
                                anchors.centerIn: parent
                                width: 14
                                height: 14
                                name: "camera"
                                color: AppTheme.onColor
                            }
                        }
                        AbstractButton {
                            objectName: "pictureButton"
                            anchors.fill: parent
                            enabled: !controller.uploading
                            text: screen.isArabic ? "تغيير الصورة الشخصية" : "Change profile picture"
                            Accessible.name: text
                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                            FocusRing { controlRadius: 42 }
                            onClicked: controller.pickPicture(this, text)
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        AppText {
                            objectName: "userName"
                            Layout.fillWidth: true
                            text: screen.auth.hasUser ? screen.user.fullName
                                                      : (screen.isArabic ? "المستخدم السريري" : "Clinical User")
                            textStyle: AppTheme.headlineLarge
                        }
                        RowLayout {
                            spacing: 8
                            Rectangle {
                                implicitWidth: roleText.implicitWidth + 20
                                implicitHeight: roleText.implicitHeight + 8
                                radius: 8
                                color: Qt.rgba(Brand.accentColor.r, Brand.accentColor.g, Brand.accentColor.b, 0.14)
                                Text {
                                    textFormat: Text.PlainText
                                    id: roleText
                                    objectName: "roleChip"
                                    anchors.centerIn: parent
                                    text: UiHelpers.roleName(screen.auth.hasUser ? screen.user.role : "DENTIST",
                                                             screen.isArabic)
                                    color: Brand.accentColor
                                    font.pointSize: AppTheme.pointSize(11)
                                    font.weight: Font.Bold
                                }
                            }
                            AppText {
                                visible: screen.user.clinicName.length > 0
                                text: screen.user.clinicName
                                color: AppTheme.mutedText
                            }
                        }
                        AppText {
                            visible: screen.user.specialization.length > 0
                            Layout.fillWidth: true
                            text: UiHelpers.specialtyName(screen.user.specialization, screen.isArabic)
                            textStyle: AppTheme.bodySmall
                        }
                    }
                }
            }

            AppCard {
                Layout.fillWidth: true
                padding: 20
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 14
                    AppText {
                        Layout.fillWidth: true
                        text: screen.isArabic ? "البيانات الأساسية والمهنية" : "Core Demographics & Practice Info"
                        textStyle: AppTheme.headlineSmall
                    }
                    AccountField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        icon: "person"
                        label: screen.isArabic ? "الاسم الكامل" : "Full Name"
                    }
                    AccountField {
                        id: phoneField
                        objectName: "phoneField"
                        Layout.fillWidth: true
                        icon: "phone"
                        label: screen.isArabic ? "رقم الهاتف" : "Phone"
                    }
                    AccountField {
                        id: emailField
                        objectName: "emailField"
                        Layout.fillWidth: true
                        icon: "email"
                        label: screen.isArabic ? "البريد الإلكتروني" : "Email"
                    }
                    AccountField {
                        id: clinicField
                        objectName: "clinicField"
                        Layout.fillWidth: true
                        icon: "business"
                        label: screen.isArabic ? "اسم المركز / العيادة / المعمل" : "Clinic / Lab Name"
                    }
                    AccountField {
                        id: specializationField
                        objectName: "specializationField"
                        Layout.fillWidth: true
                        icon: "services"
                        label: screen.isArabic ? "التخصص السريري" : "Specialization"
                    }
                    ScrollView {
                        Layout.fillWidth: true
                        implicitHeight: 84
                        TextArea {
                            id: bioField
                            objectName: "bioField"
                            placeholderText: screen.isArabic ? "نبذة تعريفية" : "Biography / Practice Scope"
                            Accessible.name: placeholderText
                            // Tab and Backtab move the focus on, as in every other field.
                            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            wrapMode: TextEdit.Wrap
                            horizontalAlignment: TextEdit.AlignLeft
                            leftPadding: 14
                            rightPadding: 14
                            topPadding: 12
                            font.pointSize: AppTheme.pointSize(14)
                            background: Rectangle {
                                radius: AppTheme.inputRadius
                                color: AppTheme.inputFill
                                border.width: bioField.activeFocus ? 2 : 1
                                border.color: bioField.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
                            }
                        }
                    }
                    PrimaryButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        enabled: !screen.auth.isSubmitting
                        busy: screen.auth.isSubmitting
                        iconComponent: Component { AccountIcon { width: 22; height: 22; name: "save"; color: AppTheme.onColor } }
                        text: screen.isArabic ? "حفظ التعديلات" : "Save Changes"
                        onClicked: screen.save()
                    }
                }
            }

            AppCard {
                Layout.fillWidth: true
                padding: 4
                ItemDelegate {
                    objectName: "changePasswordRow"
                    text: screen.isArabic ? "تغيير كلمة المرور" : "Change Password"
                    Accessible.name: text
                    anchors.fill: parent
                    implicitHeight: 68
                    onClicked: Overlays.openDialog(changePasswordDialog)
                    contentItem: RowLayout {
                        spacing: 14
                        AccountIcon {
                            Layout.leftMargin: 12
                            name: "lockReset"
                            color: AppTheme.primary
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            AppText {
                                Layout.fillWidth: true
                                text: screen.isArabic ? "تغيير كلمة المرور" : "Change Password"
                                textStyle: AppTheme.titleMedium
                            }
                            AppText {
                                Layout.fillWidth: true
                                text: screen.isArabic ? "تحديث كلمة مرور الدخول لحسابك" : "Update your account security credential"
                                textStyle: AppTheme.bodySmall
                            }
                        }
                        AccountIcon {
                            Layout.rightMargin: 12
                            name: "forward"
                            color: AppTheme.textFaint
                        }
                    }
                }
            }
        }
    }
}
