import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The sign-in screen (/login): a login and a password, sent to the session;
// a success lands on the start screen of the user's role, as at start-up. Wider than 900 px the brand panel
// stands at the start side beside the form.
Page {
    id: screen
    objectName: "signInScreen"
    title: ar ? "تسجيل الدخول السريري" : "Clinical Sign In"
    Accessible.name: title

    readonly property bool ar: AppLocale.isArabic
    readonly property bool wide: width > 900
    readonly property authState auth: AuthNotifier.state
    // What the last submit checked; the messages follow the language.
    property bool checked: false
    property string checkedLogin
    property string checkedPassword
    readonly property string loginError: checked ? UiHelpers.requiredFieldValidator(checkedLogin, ar) : ""
    readonly property string passwordError: checked && checkedPassword.length === 0 ? (ar ? "مطلوب" : "Required") : ""
    property bool passwordHidden: true

    background: Rectangle { color: AppTheme.pageBackground }

    Component.onCompleted: loginField.forceActiveFocus()

    // Enter in the password field submits too: a sign-in already running is
    // not started again.
    function submit() {
        if (screen.auth.isSubmitting)
            return
        checkedLogin = loginField.text
        checkedPassword = passwordField.text
        checked = true
        if (loginError.length > 0 || passwordError.length > 0)
            return
        AuthNotifier.signIn(loginField.text.trim(), passwordField.text).then(ok => {
            if (ok && screen.visible)
                Navigation.goStart()
        })
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        SignInBrandPanel {
            objectName: "brandPanel"
            visible: screen.wide
            Layout.fillHeight: true
            Layout.preferredWidth: screen.width / 2
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Flickable {
                id: scroller
                anchors.fill: parent
                contentHeight: Math.max(height, form.implicitHeight + 112)
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: form
                    width: Math.min(440, scroller.width - 48)
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: Math.max(72, (scroller.height - implicitHeight) / 2)
                    spacing: 16

                    BrandLogoCircle {
                        visible: !screen.wide
                        Layout.alignment: Qt.AlignHCenter
                        diameter: 70
                    }

                    AppText {
                        Layout.fillWidth: true
                        text: screen.ar ? "تسجيل الدخول السريري 🩺" : "Clinical Sign In 🩺"
                        textStyle: AppTheme.displayMedium
                    }
                    AppText {
                        Layout.fillWidth: true
                        Layout.topMargin: -8
                        text: screen.ar ? "أدخل بيانات اعتمادك للوصول إلى غرفة التحكم بمركزك"
                                        : "Enter your credentials to access the practice cockpit"
                        textStyle: AppTheme.bodyLarge
                        color: AppTheme.mutedText
                    }

                    Rectangle {
                        objectName: "errorBanner"
                        visible: screen.auth.error.length > 0
                        Layout.fillWidth: true
                        implicitHeight: bannerRow.implicitHeight + 24
                        radius: 12
                        color: AppTheme.dangerBackground
                        border.width: 1
                        border.color: AppTheme.dangerBorderLight
                        RowLayout {
                            id: bannerRow
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 10
                            MaterialIcon {
                                Layout.alignment: Qt.AlignTop
                                name: "error_outline"
                                size: 20
                                color: AppTheme.error
                            }
                            AppText {
                                objectName: "errorText"
                                Layout.fillWidth: true
                                text: screen.auth.error
                                textStyle: AppTheme.titleSmall
                                color: AppTheme.dangerDeep
                            }
                        }
                    }

                    // The icons stand at the start side, the eye at the end;
                    // typed text starts at the start side (the right in Arabic).
                    AppTextField {
                        id: loginField
                        objectName: "loginField"
                        Layout.fillWidth: true
                        startPadding: 46
                        label: screen.ar ? "اسم المستخدم / رقم الهاتف" : "Username / Phone"
                        text: SignInDefaults.login
                        errorText: screen.loginError
                        inputMethodHints: Qt.ImhDialableCharactersOnly | Qt.ImhPreferNumbers
                        onAccepted: passwordField.forceActiveFocus()
                        MaterialIcon {
                            objectName: "loginIcon"
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            y: loginField.topInset + (loginField.height - loginField.topInset - loginField.bottomInset - height) / 2
                            name: "person"
                            size: 22
                            color: AppTheme.mutedText
                        }
                    }

                    AppTextField {
                        id: passwordField
                        objectName: "passwordField"
                        Layout.fillWidth: true
                        startPadding: 46
                        endPadding: 48
                        label: screen.ar ? "كلمة المرور" : "Password"
                        text: SignInDefaults.password
                        errorText: screen.passwordError
                        echoMode: screen.passwordHidden ? TextInput.Password : TextInput.Normal
                        onAccepted: screen.submit()
                        MaterialIcon {
                            anchors.left: parent.left
                            anchors.leftMargin: 14
                            y: passwordField.topInset + (passwordField.height - passwordField.topInset - passwordField.bottomInset - height) / 2
                            name: "lock"
                            size: 22
                            color: AppTheme.mutedText
                        }
                        ToolButton {
                            objectName: "passwordToggle"
                            anchors.right: parent.right
                            anchors.rightMargin: 4
                            y: passwordField.topInset + (passwordField.height - passwordField.topInset - passwordField.bottomInset - height) / 2
                            width: 40
                            height: 40
                            text: screen.passwordHidden ? (screen.ar ? "إظهار كلمة المرور" : "Show password")
                                                        : (screen.ar ? "إخفاء كلمة المرور" : "Hide password")
                            Accessible.name: text
                            contentItem: MaterialIcon {
                                name: screen.passwordHidden ? "visibility_off" : "visibility"
                                size: 22
                                color: AppTheme.mutedText
                            }
                            FocusRing {}
                            onClicked: screen.passwordHidden = !screen.passwordHidden
                        }
                    }

                    PrimaryButton {
                        id: submitButton
                        objectName: "submitButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        implicitHeight: 50
                        enabled: !screen.auth.isSubmitting
                        text: screen.ar ? "دخول فوري إلى العيادة" : "Launch Cockpit"
                        contentItem: Item {
                            implicitHeight: label.implicitHeight
                            Text {
                                textFormat: Text.PlainText
                                id: label
                                anchors.fill: parent
                                visible: !screen.auth.isSubmitting
                                text: submitButton.text
                                font: submitButton.font
                                color: AppTheme.onColor
                                horizontalAlignment: Text.AlignHCenter
                                verticalAlignment: Text.AlignVCenter
                                elide: Text.ElideRight
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                visible: screen.auth.isSubmitting
                                running: visible
                                width: 26
                                height: 26
                                Material.accent: AppTheme.onColor
                            }
                        }
                        onClicked: screen.submit()
                    }

                    Flow {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 4
                        AppText {
                            height: registerButton.height
                            verticalAlignment: Text.AlignVCenter
                            text: screen.ar ? "طبيب أو مركز جديد؟" : "New practitioner or facility?"
                            color: AppTheme.mutedText
                        }
                        Button {
                            id: registerButton
                            objectName: "registerButton"
                            flat: true
                            text: screen.ar ? "إنشاء حساب والانضمام" : "Register Now"
                            Accessible.name: text
                            font.weight: Font.Bold
                            Material.foreground: AppTheme.primary
                            FocusRing {}
                            onClicked: Navigation.push("/register")
                        }
                    }
                }
            }

            Button {
                objectName: "languageButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 16
                flat: true
                icon.source: ""
                text: screen.ar ? "English" : "العربية"
                Accessible.name: text
                leftPadding: 12
                rightPadding: 14
                contentItem: Row {
                    spacing: 6
                    MaterialIcon {
                        name: "language"
                        size: 20
                        color: AppTheme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: screen.ar ? "English" : "العربية"
                        font.family: AppTheme.fontFamily
                        font.pointSize: AppTheme.pointSize(13)
                        font.weight: Font.Bold
                        color: AppTheme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                FocusRing {}
                onClicked: AppLocale.toggleLocale()
            }
        }
    }
}
