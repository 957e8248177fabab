import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../.."

// What a user sees on the registration and profile screens, on success and
// on failure, against the fake backend (AccountTestBackend). The UI is Arabic.
Item {
    id: root
    width: 1280
    height: 900

    Component { id: registrationComponent; RegistrationScreen { anchors.fill: parent } }
    Component { id: profileComponent; ProfileSettingsScreen { anchors.fill: parent } }

    function typeInto(field, text) {
        field.text = text
    }

    TypedTextAlignment {
        anchors.fill: parent
        rows: [
            { tag: "registration phone", component: registrationComponent, field: "phoneField" },
            { tag: "profile phone", component: profileComponent, field: "phoneField" }
        ]
    }

    TestCase {
        id: registration
        name: "Registration"
        when: windowShown

        function init() {
            AccountTestBackend.clear()
            SnackBar.dismiss()
        }

        function screen() {
            return createTemporaryObject(registrationComponent, root)
        }

        function test_validation_data() {
            return [
                { tag: "all valid", name: "Sami", phone: " 771234567 ", password: "secret", confirmation: "secret", errors: ["", "", "", ""] },
                { tag: "blank name", name: "   ", phone: "771234567", password: "secret", confirmation: "secret", errors: ["مطلوب", "", "", ""] },
                { tag: "eight digits with blanks", name: "Sami", phone: " 77123456 ", password: "secret", confirmation: "secret", errors: ["", "غير صالح", "", ""] },
                { tag: "five characters", name: "Sami", phone: "771234567", password: "12345", confirmation: "12345", errors: ["", "", "قصير جداً", ""] },
                { tag: "six blanks pass", name: "Sami", phone: "771234567", password: "      ", confirmation: " ", errors: ["", "", "", ""] },
                { tag: "empty confirmation", name: "Sami", phone: "771234567", password: "secret", confirmation: "", errors: ["", "", "", "مطلوب"] }
            ]
        }

        function test_validation(data) {
            const page = screen()
            const fields = ["nameField", "phoneField", "passwordField", "confirmationField"].map(n => findChild(page, n))
            typeInto(fields[0], data.name)
            typeInto(fields[1], data.phone)
            typeInto(fields[2], data.password)
            typeInto(fields[3], data.confirmation)
            compare(fields.map(f => f.errorText), ["", "", "", ""], "no messages before a submit")
            page.submit()
            compare(fields.map(f => f.errorText), data.errors)
            if (data.errors.some(e => e.length > 0))
                compare(AccountTestBackend.count("/api/auth/register/"), 0)
        }

        function test_mismatchedPasswordsSendNothing() {
            const page = screen()
            typeInto(findChild(page, "nameField"), "Sami")
            typeInto(findChild(page, "phoneField"), "771234567")
            typeInto(findChild(page, "passwordField"), "secret")
            typeInto(findChild(page, "confirmationField"), "secreT")
            page.submit()
            compare(SnackBar.text, "كلمتا المرور غير متطابقتين")
            compare(SnackBar.colour, SnackBar.errorColour)
            wait(100)
            compare(AccountTestBackend.count("/api/auth/register/"), 0)
        }

        function test_roleDecidesTheOrganisationField() {
            const page = screen()
            const organisation = findChild(page, "organisationField")
            compare(organisation.label, "اسم العيادة")
            verify(findChild(page, "specialtyBox").visible)
            page.role = "DENTAL_LAB"
            compare(organisation.label, "اسم المعمل")
            verify(!findChild(page, "specialtyBox").visible)
            page.role = "PATIENT"
            verify(!organisation.visible)
        }

        function test_brandPanelFromNineHundredSixty() {
            const page = screen()
            page.anchors.fill = undefined
            page.width = 960
            verify(findChild(page, "brandPanel").visible)
            page.width = 959
            verify(!findChild(page, "brandPanel").visible)
            verify(page.pairsSideBySide)
            page.width = 599
            verify(!page.pairsSideBySide)
        }

        function test_successLandsOnHome() {
            AccountTestBackend.reply("POST", "/api/auth/register/", 201, '{"status":"success"}')
            const page = screen()
            typeInto(findChild(page, "nameField"), " Sami ")
            typeInto(findChild(page, "phoneField"), "771234567")
            typeInto(findChild(page, "passwordField"), "secret")
            typeInto(findChild(page, "confirmationField"), "secret")
            page.role = "PATIENT"
            page.submit()
            tryCompare(AppRouter, "path", "/home")
            compare(SnackBar.text, "تم إنشاء الحساب بنجاح!")
            const body = JSON.parse(AccountTestBackend.lastBody("/api/auth/register/"))
            compare(body.first_name, "Sami")
            compare(body.role, "PATIENT")
            compare(body.organization_name, "عيادة Sami")
            compare(body.specialization, "dentistry_orthodontics")
        }

        function test_failureShowsTheBanner() {
            AccountTestBackend.reply("POST", "/api/auth/register/", 400, '{"message":"الهاتف مسجل مسبقاً"}')
            AppRouter.go("/register")
            const page = screen()
            typeInto(findChild(page, "nameField"), "Sami")
            typeInto(findChild(page, "phoneField"), "771234567")
            typeInto(findChild(page, "passwordField"), "secret")
            typeInto(findChild(page, "confirmationField"), "secret")
            page.submit()
            tryCompare(findChild(page, "errorBannerText"), "text", "الهاتف مسجل مسبقاً")
            verify(findChild(page, "errorBanner").visible)
            compare(AppRouter.path, "/register")
        }
    }

    TestCase {
        name: "ProfileSettingsScreen"
        when: windowShown

        function test_withoutAUserTheCardNamesAClinicalUser() {
            const page = createTemporaryObject(profileComponent, root)
            compare(findChild(page, "userName").text, "المستخدم السريري")
            compare(findChild(page, "roleChip").text, "طبيب أسنان")
            compare(findChild(page, "nameField").text, "")
        }

        // Role and specialisation codes are shown by their names in the UI
        // language; a code the client does not know stays as it came.
        function test_codesReadAsNames_data() {
            return [
                { tag: "role, Arabic", role: "PATIENT", arabic: true, name: "مريض" },
                { tag: "role, lower case", role: "dentist", arabic: false, name: "Dentist" },
                { tag: "specialty, Arabic", specialty: "dentistry_orthodontics", arabic: true, name: "تقويم وجراحة الأسنان" },
                { tag: "specialty, English", specialty: "implantology", arabic: false, name: "Implantology" },
                { tag: "free text", specialty: "جراحة الفم", arabic: false, name: "جراحة الفم" }
            ]
        }
        function test_codesReadAsNames(data) {
            compare(data.role ? UiHelpers.roleName(data.role, data.arabic)
                              : UiHelpers.specialtyName(data.specialty, data.arabic), data.name)
        }
    }
}
