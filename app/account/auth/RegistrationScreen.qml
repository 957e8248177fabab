import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /register: a new practitioner, laboratory, centre, receptionist or
// patient creates an account. On wide windows the brand panel stands at the
// start side.
Rectangle {
    id: screen
    color: AppTheme.pageBackground

    readonly property bool isArabic: AppLocale.isArabic
    readonly property bool wide: width >= 960
    readonly property bool pairsSideBySide: width >= 600
    readonly property authState auth: AuthNotifier.state

    property string role: "DENTIST"
    property string specialty: "dentistry_orthodontics"
    property bool passwordsHidden: true
    // Field messages appear once a submit was tried.
    property bool checked: false

    readonly property var roles: [
        { value: "DENTIST", label: "طبيب / جراح أسنان (Dentist / Oral Surgeon)" },
        { value: "DENTAL_LAB", label: "معمل أسنان رقمي (Dental CAD/CAM Lab)" },
        { value: "HOSPITAL_ADMIN", label: "مدير مركز / مستشفى أسنان (Clinic Director)" },
        { value: "RECEPTIONIST", label: "موظف استقبال ومساعد (Dental Reception)" },
        { value: "PATIENT", label: "مريض (Patient Self-Service)" }
    ]
    readonly property var specialties: [
        { value: "dentistry_orthodontics", label: "تقويم وجراحة الأسنان (Orthodontics & Maxillofacial)" },
        { value: "implantology", label: "زراعة وتثبيت الأسنان (Implantology)" },
        { value: "endodontics", label: "علاج وحشو الجذور والعصب (Endodontics)" },
        { value: "prosthodontics", label: "تركيبات وتجميل الأسنان (Prosthodontics & Esthetics)" },
        { value: "periodontics", label: "أمراض وجراحة اللثة (Periodontics)" },
        { value: "pediatric_dentistry", label: "طب أسنان الأطفال (Pediatric Dentistry)" },
        { value: "general_dentistry", label: "طب الأسنان العام (General Dentistry)" }
    ]

    readonly property string nameError: UiHelpers.requiredFieldValidator(nameField.text, isArabic)
    readonly property string phoneError: phoneField.text.trim().length >= 9 ? "" : (isArabic ? "غير صالح" : "Invalid")
    readonly property string passwordError: passwordField.text.length >= 6 ? "" : (isArabic ? "قصير جداً" : "Too short")
    readonly property string confirmationError: confirmationField.text.length > 0 ? "" : (isArabic ? "مطلوب" : "Required")
    readonly property bool valid: !nameError && !phoneError && !passwordError && !confirmationError

    function submit() {
        checked = true
        if (!valid)
            return
        if (passwordField.text !== confirmationField.text) {
            SnackBar.showError("كلمتا المرور غير متطابقتين")
            return
        }
        const email = emailField.text.trim()
        const organisation = organisationField.text.trim()
        registration.submit({
            email: email.length > 0 ? email : null,
            full_name: nameField.text.trim(),
            organization_name: organisation.length > 0 ? organisation : null,
            password: passwordField.text,
            phone: phoneField.text.trim(),
            role: role,
            specialty: role === "DENTIST" ? specialty : null
        })
    }

    RegistrationController {
        id: registration
        onRegistered: Navigation.goStart()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        // The brand panel, at the start side.
        Rectangle {
            objectName: "brandPanel"
            visible: screen.wide
            Layout.fillHeight: true
            Layout.preferredWidth: screen.width * 2 / 5
            gradient: Gradient {
                GradientStop { position: 0; color: Brand.darkColor }
                GradientStop { position: 1; color: AppTheme.navyLight }
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 420)
                spacing: 20

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 96
                    implicitHeight: 96
                    radius: 48
                    color: AppTheme.surface
                    Image {
                        id: panelLogo
                        anchors.centerIn: parent
                        width: 64
                        height: 64
                        source: Brand.assetUrl(Brand.logoAsset)
                        sourceSize.width: 128
                        sourceSize.height: 128
                        fillMode: Image.PreserveAspectFit
                    }
                    AccountIcon {
                        anchors.centerIn: parent
                        visible: panelLogo.status === Image.Error
                        width: 48
                        height: 48
                        name: "hub"
                        color: AppTheme.primary
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: Brand.nameEn
                    color: AppTheme.onColor
                    font.pointSize: AppTheme.pointSize(24)
                    font.weight: Font.Black
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: screen.isArabic
                          ? "انضم لمئات أطباء ومراكز الأسنان الرائدة التي تعتمد المنظومة لتسريع الرعاية وزيادة أرباح العيادة."
                          : "Join hundreds of leading dental practices scaling clinical precision & revenue."
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pointSize: AppTheme.pointSize(14)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }
                Repeater {
                    model: [
                        { icon: "bolt", ar: "توفير 40% من وقت التوثيق السريري", en: "40% Reduction in charting paperwork" },
                        { icon: "inventory", ar: "ضبط استهلاك الكراسي ومستودعات العيادة", en: "Zero inventory leakage with chair WMS" },
                        { icon: "handshake", ar: "حوكمة وتصفية شفافة لعمولات الأطباء", en: "Transparent real-time doctor profit sharing" }
                    ]
                    delegate: RowLayout {
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 12
                        AccountIcon {
                            name: modelData.icon
                            color: AppTheme.success
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            text: screen.isArabic ? modelData.ar : modelData.en
                            color: AppTheme.onColor
                            font.pointSize: AppTheme.pointSize(13.5)
                            font.weight: Font.DemiBold
                            horizontalAlignment: Text.AlignLeft
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Button {
                id: languageButton
                objectName: "languageButton"
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 16
                z: 1
                flat: true
                font.capitalization: Font.MixedCase
                text: screen.isArabic ? "English" : "العربية"
                Accessible.name: text
                onClicked: AppLocale.toggleLocale()
                FocusRing {}
                contentItem: Row {
                    spacing: 8
                    AccountIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "language"
                        color: AppTheme.primary
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: languageButton.text
                        font: languageButton.font
                        color: AppTheme.primary
                    }
                }
            }

            Flickable {
                id: scroller
                anchors.fill: parent
                contentHeight: form.implicitHeight + 96
                clip: true
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: form
                    width: Math.min(580, scroller.width - 48)
                    x: (scroller.width - width) / 2
                    y: 64
                    spacing: 14

                    Item {
                        visible: !screen.wide
                        Layout.alignment: Qt.AlignHCenter
                        implicitHeight: 55
                        implicitWidth: 140
                        Image {
                            id: narrowLogo
                            anchors.fill: parent
                            source: Brand.assetUrl(Brand.logoAsset)
                            sourceSize.height: 110
                            fillMode: Image.PreserveAspectFit
                        }
                        AppIcon {
                            anchors.centerIn: parent
                            visible: narrowLogo.status === Image.Error
                            width: 48
                            height: 48
                            name: "healthAndSafety"
                            color: AppTheme.primary
                        }
                    }

                    AppText {
                        Layout.fillWidth: true
                        text: screen.isArabic ? "إنشاء حساب سريري جديد 🚀" : "Create Clinical Account 🚀"
                        textStyle: AppTheme.displaySmall
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: screen.isArabic ? "سجل عيادتك أو معملك خلال ثوانٍ وابدأ الممارسة الرقمية"
                                              : "Register your dental clinic or lab in seconds"
                        color: AppTheme.mutedText
                    }

                    Rectangle {
                        objectName: "errorBanner"
                        visible: screen.auth.error.length > 0
                        Layout.fillWidth: true
                        implicitHeight: bannerRow.implicitHeight + 20
                        radius: 12
                        color: AppTheme.dangerBackground
                        border.color: AppTheme.dangerBorder
                        RowLayout {
                            id: bannerRow
                            anchors.fill: parent
                            anchors.margins: 10
                            spacing: 8
                            AccountIcon { name: "error"; color: AppTheme.dangerStrong }
                            AppText {
                                objectName: "errorBannerText"
                                Layout.fillWidth: true
                                text: screen.auth.error
                                color: AppTheme.dangerStrong
                            }
                        }
                    }

                    AppComboBox {
                        objectName: "roleBox"
                        firstWhenUnmatched: true
                        Layout.fillWidth: true
                        label: screen.isArabic ? "نوع الحساب / الصلاحية *" : "Account Role *"
                        icon: "badge"
                        model: screen.roles
                        value: screen.role
                        onChosen: value => screen.role = value
                    }
                    AppComboBox {
                        objectName: "specialtyBox"
                        firstWhenUnmatched: true
                        visible: screen.role === "DENTIST"
                        Layout.fillWidth: true
                        label: screen.isArabic ? "التخصص السريري للأسنان *" : "Clinical Specialty *"
                        icon: "services"
                        model: screen.specialties
                        value: screen.specialty
                        onChosen: value => screen.specialty = value
                    }

                    GridLayout {
                        Layout.fillWidth: true
                        columns: screen.pairsSideBySide ? 2 : 1
                        columnSpacing: 12
                        rowSpacing: 14

                        AccountField {
                            id: nameField
                            objectName: "nameField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            icon: "person"
                            label: screen.isArabic ? "الاسم الكامل *" : "Full Name *"
                            errorText: screen.checked ? screen.nameError : ""
                        }
                        AccountField {
                            id: phoneField
                            objectName: "phoneField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            icon: "phone"
                            label: screen.isArabic ? "رقم الهاتف *" : "Phone Number *"
                            inputMethodHints: Qt.ImhDialableCharactersOnly
                            errorText: screen.checked ? screen.phoneError : ""
                        }
                        AccountField {
                            id: organisationField
                            objectName: "organisationField"
                            visible: screen.role !== "PATIENT"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            icon: "business"
                            label: screen.role === "DENTAL_LAB" ? (screen.isArabic ? "اسم المعمل" : "Lab Name")
                                                               : (screen.isArabic ? "اسم العيادة" : "Clinic Name")
                        }
                        AccountField {
                            id: emailField
                            objectName: "emailField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            icon: "email"
                            label: screen.isArabic ? "البريد الإلكتروني (اختياري)" : "Email (Optional)"
                            inputMethodHints: Qt.ImhEmailCharactersOnly
                        }
                        AccountField {
                            id: passwordField
                            objectName: "passwordField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            icon: "lock"
                            label: screen.isArabic ? "كلمة المرور *" : "Password *"
                            password: true
                            showToggle: false
                            hidden: screen.passwordsHidden
                            errorText: screen.checked ? screen.passwordError : ""
                        }
                        AccountField {
                            id: confirmationField
                            objectName: "confirmationField"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 100
                            icon: "lock"
                            label: screen.isArabic ? "تأكيد المرور *" : "Confirm Password *"
                            password: true
                            hidden: screen.passwordsHidden
                            errorText: screen.checked ? screen.confirmationError : ""
                            onToggleHidden: screen.passwordsHidden = !screen.passwordsHidden
                        }
                    }

                    PrimaryButton {
                        objectName: "submitButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        implicitHeight: 50
                        enabled: !screen.auth.isSubmitting
                        busy: screen.auth.isSubmitting
                        text: screen.isArabic ? "اعتماد وإنشاء الحساب" : "Complete Setup & Sign In"
                        onClicked: screen.submit()
                    }

                    RowLayout {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 4
                        AppText {
                            text: screen.isArabic ? "لديك حساب بالفعل؟" : "Already registered?"
                            color: AppTheme.mutedText
                        }
                        Button {
                            objectName: "signInLink"
                            flat: true
                            font.capitalization: Font.MixedCase
                            font.weight: Font.Bold
                            text: screen.isArabic ? "تسجيل الدخول" : "Sign In"
                            Accessible.name: text
                            FocusRing {}
                            onClicked: Navigation.go("/login")
                        }
                    }
                }
            }
        }
    }
}
