import QtQuick
import QtQuick.Controls
import QtTest
import app

// What a user sees on the account screens and dialogs, on success and on
// failure, against the fake backend (AccountTestBackend). The UI is Arabic.
Item {
    id: root
    width: 1280
    height: 900

    Component { id: registrationComponent; RegistrationScreen { anchors.fill: parent } }
    Component { id: addDentistComponent; AddDentistDialog {} }
    Component { id: hireComponent; HireReceptionistDialog {} }
    Component { id: codeBlueComponent; CodeBlueDialog { location: "كرسي عيادة الأسنان" } }
    Component { id: profileComponent; ProfileSettingsScreen { anchors.fill: parent } }
    Component { id: catalogComponent; FormulariesCatalogScreen { anchors.fill: parent } }

    function typeInto(field, text) {
        field.text = text
    }

    // The screens as the application lays them out: mirrored in Arabic.
    Item {
        id: mirrored
        anchors.fill: parent
        LayoutMirroring.enabled: AppLocale.isArabic
        LayoutMirroring.childrenInherit: true
    }

    // Typed text stays at the start side of its field (after its icon)
    // across language switches: right in Arabic, left in English.
    TestCase {
        name: "TypedTextAlignment"
        when: windowShown

        function cleanup() {
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function test_typedTextFollowsTheLanguage_data() {
            return [
                { tag: "registration phone", component: registrationComponent, field: "phoneField" },
                { tag: "profile phone", component: profileComponent, field: "phoneField" },
                { tag: "formulary search", component: catalogComponent, field: "searchField" }
            ]
        }

        function test_typedTextFollowsTheLanguage(data) {
            const page = createTemporaryObject(data.component, mirrored)
            const field = findChild(page, data.field)
            field.text = "771234567"
            const languages = [AppLocale.isArabic, !AppLocale.isArabic, AppLocale.isArabic]
            for (let i = 0; i < languages.length; ++i) {
                if (AppLocale.isArabic !== languages[i])
                    AppLocale.toggleLocale()
                waitForRendering(page)
                const first = field.positionToRectangle(0).x
                const end = field.positionToRectangle(field.length).x
                // Positions count from the start of the room between the paddings.
                const room = field.width - field.leftPadding - field.rightPadding
                if (AppLocale.isArabic)
                    verify(Math.abs(end - room) < 2, "switch " + i + ": Arabic text ends at " + end + " of " + room)
                else
                    verify(Math.abs(first) < 2, "switch " + i + ": English text starts at " + first)
            }
        }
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
        name: "AddDentistDialog"
        when: windowShown

        function init() {
            AccountTestBackend.clear()
            SnackBar.dismiss()
        }

        function test_typedAmountThatIsNotANumberIsRefused() {
            const dialog = createTemporaryObject(addDentistComponent, root)
            findChild(dialog, "nameField").text = "Huda"
            findChild(dialog, "phoneField").text = "771234567"
            findChild(dialog, "feeField").text = "خمسة آلاف"
            dialog.submitAddDentist()
            compare(findChild(dialog, "feeField").errorText, "رقم غير صحيح")
            compare(findChild(dialog, "shareField").errorText, "")
            wait(100)
            compare(AccountTestBackend.count("/dental/ajax/quick-create-dentist/"), 0)
        }

        function test_createIsDisabledUntilTheReply() {
            AccountTestBackend.reply("POST", "/dental/ajax/quick-create-dentist/", 400, '{"message":"مكرر"}', 300)
            const dialog = createTemporaryObject(addDentistComponent, root)
            findChild(dialog, "nameField").text = "Huda"
            findChild(dialog, "phoneField").text = "+967 77-123-4567"
            findChild(dialog, "feeField").text = "٥٠٠٠"
            const create = findChild(dialog, "createButton")
            mouseClick(create)
            verify(!create.enabled)
            mouseClick(create)
            tryCompare(create, "enabled", true)
            compare(SnackBar.text, "مكرر")
            compare(AccountTestBackend.count("/dental/ajax/quick-create-dentist/"), 1)
            const body = JSON.parse(AccountTestBackend.lastBody("/dental/ajax/quick-create-dentist/"))
            compare(body.phone, "771234567")
            compare(body.consultation_fee, 5000)
            compare(body.specialization, "dentistry_orthodontics")
        }

        function test_passwordIsObscuredWithAToggle() {
            const dialog = createTemporaryObject(addDentistComponent, root)
            const password = findChild(dialog, "passwordField")
            waitForRendering(dialog)
            compare(password.echoMode, TextInput.Password)
            mouseClick(findChild(password, "showPassword"))
            compare(password.echoMode, TextInput.Normal)
        }
    }

    TestCase {
        name: "HireReceptionistDialog"
        when: windowShown

        function test_refusedReplyShowsTheErrorBox() {
            AccountTestBackend.clear()
            AccountTestBackend.reply("POST", "/api/doctor/receptionists/quick-create/", 200, '{"status":"fail"}', 200)
            const dialog = createTemporaryObject(hireComponent, root)
            findChild(dialog, "firstNameField").text = "Mona"
            findChild(dialog, "lastNameField").text = "Saleh"
            findChild(dialog, "phoneField").text = "771234567"
            findChild(dialog, "passwordField").text = "12345"
            dialog.submitHireReceptionist()
            compare(findChild(dialog, "passwordField").errorText, "6 خانات على الأقل")
            findChild(dialog, "passwordField").text = "123456"
            dialog.submitHireReceptionist()
            verify(!findChild(dialog, "hireButton").enabled)
            verify(!findChild(dialog, "cancelButton").enabled)
            tryCompare(findChild(dialog, "errorBox"), "visible", true)
            verify(findChild(dialog, "hireButton").enabled)
            compare(AccountTestBackend.count("/api/doctor/receptionists/quick-create/"), 1)
        }
    }

    TestCase {
        name: "CodeBlueDialog"
        when: windowShown

        function init() {
            AccountTestBackend.clear()
            SnackBar.dismiss()
        }

        function test_confirmIsDisabledFromTheFirstPressUntilTheReply() {
            AccountTestBackend.reply("POST", "/api/hospital/emergency/code-blue/", 200, "", 300)
            const dialog = createTemporaryObject(codeBlueComponent, root)
            verify(findChild(dialog, "codeBlueQuestion").text.endsWith("الموقع: كرسي عيادة الأسنان"))
            const confirm = findChild(dialog, "broadcastButton")
            mouseClick(confirm)
            verify(!confirm.enabled)
            mouseClick(confirm)
            tryCompare(SnackBar, "showing", true)
            compare(SnackBar.durationMs, 6000)
            compare(String(SnackBar.colour), "#f44336")
            compare(AccountTestBackend.count("/api/hospital/emergency/code-blue/"), 1)
        }

        function test_cancelSendsNothing() {
            const dialog = createTemporaryObject(codeBlueComponent, root)
            mouseClick(findChild(dialog, "cancelButton"))
            wait(100)
            compare(AccountTestBackend.count("/api/hospital/emergency/code-blue/"), 0)
            verify(!SnackBar.showing)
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

    TestCase {
        name: "FormulariesCatalogScreen"
        when: windowShown

        function test_fallbackListsAndSearch() {
            const page = createTemporaryObject(catalogComponent, root)
            tryCompare(EssentialFormulary, "isLoading", false)
            const medications = findChild(page, "medicationsPage")
            compare(medications.items.length, 3)
            compare(page.title(medications.items[0]), "Amoxicillin + Clavulanic Acid (Augmentin)")
            compare(medications.items[0].subtitle, "Tablet • 1g")
            const diagnoses = findChild(page, "diagnosesPage")
            compare(page.title(diagnoses.items[0]), "التهاب عصب غير ردود مع أعراض حادة")
            compare(diagnoses.items[2].subtitle, "ICD-10: K05.31")

            const search = findChild(page, "searchField")
            const clear = findChild(page, "clearButton")
            verify(!clear.visible)
            search.text = "k05"
            verify(clear.visible)
            compare(diagnoses.items.length, 1)
            compare(medications.items.length, 0)
            verify(findChild(medications, "noResults").visible)
            compare(findChild(medications, "noResults").text, "لا توجد نتائج مطابقة")
            mouseClick(clear)
            compare(search.text, "")
            verify(!clear.visible)
            compare(diagnoses.items.length, 3)
        }
    }
}
