import QtQuick
import QtQuick.Controls
import QtTest
import app

// The sign-in form against the fake backend: its own validation, what is
// sent, the failure banner, landing on the role's start screen, the brand
// panel above 900 px, the language switch and the keyboard.
Item {
    id: root
    width: 1200
    height: 800
    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true

    ButtonEnterKeys {}

    Component {
        id: screenComponent
        SignInScreen {}
    }
    Component {
        id: routerViewComponent
        RouterView {}
    }

    TestCase {
        name: "SignInScreen"
        when: windowShown

        property var screen: null

        function init() {
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
            backend.clear()
            backend.on("POST", "/api/token/", 401, { message: "بيانات الدخول غير مطابقة" })
            AppRouter.go("/login")
            screen = createTemporaryObject(screenComponent, root, { width: root.width, height: root.height })
            verify(screen)
            waitForRendering(screen)
        }

        function field(name) { return findChild(screen, name) }

        function fill(login, password) {
            field("loginField").text = login
            field("passwordField").text = password
        }

        function submit() {
            mouseClick(field("submitButton"))
        }

        function test_validation_data() {
            return [
                { tag: "both empty", login: "", password: "", loginError: "مطلوب", passwordError: "مطلوب" },
                { tag: "blank login", login: "   ", password: "secret", loginError: "مطلوب", passwordError: "" },
                { tag: "empty password", login: "nada", password: "", loginError: "", passwordError: "مطلوب" },
                { tag: "blank password passes", login: " nada ", password: "   ", loginError: "", passwordError: "" }
            ]
        }

        function test_validation(data) {
            fill(data.login, data.password)
            submit()
            compare(field("loginField").errorText, data.loginError)
            compare(field("passwordField").errorText, data.passwordError)
            const sent = data.loginError === "" && data.passwordError === ""
            if (sent) {
                tryVerify(() => backend.count("/api/token/") === 1)
                const body = backend.lastBody("/api/token/")
                compare(body.username, data.login.trim())
                compare(body.password, data.password)
            } else {
                wait(50)
                compare(backend.count("/api/token/"), 0)
            }
        }

        function test_errorsFollowTheLanguage() {
            submit()
            compare(field("loginField").errorText, "مطلوب")
            AppLocale.toggleLocale()
            compare(field("loginField").errorText, "Required")
            compare(field("passwordField").errorText, "Required")
        }

        function test_enterInPasswordSubmits() {
            fill("nada", "pw")
            field("passwordField").forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => backend.count("/api/token/") === 1)
        }

        function test_enterWhileSigningInSendsOneRequest() {
            backend.on("POST", "/api/token/", 401, { message: "x" }, 400)
            fill("nada", "pw")
            field("passwordField").forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryVerify(() => AuthNotifier.state.isSubmitting)
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            tryVerify(() => !AuthNotifier.state.isSubmitting, 3000)
            compare(backend.count("/api/token/"), 1)
        }

        function test_loginFieldHasFocusWhenOpened() {
            verify(field("loginField").activeFocus)
        }

        function test_returnAndEnterPressTheFocusedButton_data() {
            return [
                { tag: "Return", key: Qt.Key_Return, modifiers: Qt.NoModifier },
                { tag: "Enter", key: Qt.Key_Enter, modifiers: Qt.KeypadModifier }
            ]
        }

        function test_returnAndEnterPressTheFocusedButton(data) {
            const register = field("registerButton")
            const ring = findChild(register, "focusRing")
            verify(!ring.visible)
            register.forceActiveFocus(Qt.TabFocusReason)
            verify(ring.visible, "a button focused from the keyboard shows its ring")
            keyClick(data.key, data.modifiers)
            compare(AppRouter.location, "/register")
        }

        // Where the typed text starts: the start side of the field, after
        // its icon, in the language shown.
        function verifyTextAtStartSide(textField, tag) {
            // Positions count from the start of the room between the paddings.
            const room = textField.width - textField.leftPadding - textField.rightPadding
            const first = textField.positionToRectangle(0).x
            const end = textField.positionToRectangle(textField.length).x
            if (AppLocale.isArabic)
                verify(Math.abs(end - room) < 2, tag + ": text ends at " + end + " of " + room)
            else
                verify(Math.abs(first) < 2, tag + ": text starts at " + first)
        }

        // The label, the person icon and the messages in both languages:
        // the icon never covers the label, and both fields' messages start
        // at the same indent.
        function test_iconLabelAndMessagesInBothLanguages() {
            fill("", "")
            submit()
            for (const language of ["ar", "en"]) {
                if ((language === "ar") !== AppLocale.isArabic)
                    AppLocale.toggleLocale()
                waitForRendering(screen)
                const login = field("loginField")
                const icon = findChild(login, "loginIcon")
                const label = findChild(login, "fieldLabel")
                const iconBox = icon.mapToItem(screen, 0, 0)
                const labelBox = label.mapToItem(screen, 0, 0)
                verify(labelBox.x >= iconBox.x + icon.width || labelBox.x + label.width <= iconBox.x,
                       language + ": the icon covers the label")
                const loginError = findChild(login, "fieldError").mapToItem(screen, 0, 0).x
                const passwordErrorItem = findChild(field("passwordField"), "fieldError")
                const passwordError = passwordErrorItem.mapToItem(screen, 0, 0).x
                if (language === "ar")
                    compare(loginError + findChild(login, "fieldError").width, passwordError + passwordErrorItem.width)
                else
                    compare(loginError, passwordError)
            }
        }

        function test_failedSignInShowsTheServersMessage() {
            fill("nada", "wrong")
            submit()
            tryCompare(findChild(screen, "errorBanner"), "visible", true)
            compare(findChild(screen, "errorText").text, "بيانات الدخول غير مطابقة")
            compare(field("loginField").text, "nada")
            compare(field("passwordField").text, "wrong")
            compare(AppRouter.location, "/login")
            verify(field("submitButton").enabled)
        }

        // After a sign-in each role lands where the splash sends it; the
        // clinic's day (queue, dashboard, patients) is asked for only by the
        // roles whose home shows it. The front desk's rows keep to the
        // location: building it would start its LAN hub.
        // The day's appointments, the live queue and the desk's dashboard.
        readonly property var clinicDay: ["/api/doctor/appointments/today/", "/api/queue/live/",
                                          "/api/reception/dashboard/"]

        function test_successLandsOnTheRolesStartScreen_data() {
            return [
                { tag: "patient", role: "PATIENT", location: "/dossier", build: true, home: false,
                  unasked: clinicDay.concat(["/api/patients/search/"]) },
                { tag: "lab", role: "DENTAL_LAB", location: "/lab-orders", build: true, home: false,
                  unasked: clinicDay },
                { tag: "laboratory", role: " laboratory ", location: "/lab-orders", build: true, home: false,
                  unasked: clinicDay },
                { tag: "receptionist", role: "RECEPTIONIST", location: "/reception/queue", build: false },
                { tag: "cashier", role: "CASHIER", location: "/reception/queue", build: false },
                // The home is not an accountant's (their navigation has no entry
                // for it): the first entry of their navigation, the till.
                { tag: "accountant", role: "ACCOUNTANT", location: "/reception/pos", build: false },
                { tag: "hospital admin", role: "HOSPITAL_ADMIN", location: "/home", build: true, home: true,
                  greeting: "مرحباً بك Lab One" },
                { tag: "dentist", role: "DENTIST", location: "/home", build: true, home: true,
                  greeting: "مرحباً بك د. Lab One" }
            ]
        }

        function test_successLandsOnTheRolesStartScreen(data) {
            const view = data.build ? createTemporaryObject(routerViewComponent, root, { z: -1 }) : null
            backend.on("POST", "/api/token/", 200, {
                status: "success", access: "a-1", refresh: "r-1",
                user_profile: { id: 7, full_name: "Lab One", role: data.role }
            })
            fill("user", "pw")
            submit()
            tryCompare(AppRouter, "location", data.location)
            if (data.build) {
                const page = view.shown[view.shown.length - 1]
                const top = page.entries[page.entries.length - 1].item
                compare(top.objectName === "dentistHome", data.home)
                if (data.home) {
                    compare(findChild(top, "greeting").text, data.greeting)
                    tryVerify(() => backend.count("/api/doctor/appointments/today/") > 0)
                } else {
                    // Reached any other way, the home still shows the role's own screen.
                    AppRouter.go("/home")
                    compare(AppRouter.location, data.location)
                    wait(100)
                    for (const path of data.unasked)
                        compare(backend.count(path), 0, path)
                }
            }
            AuthNotifier.signOut()
            tryCompare(AuthNotifier.state, "isAuthenticated", false)
        }

        function test_brandPanelAbove900_data() {
            return [
                { tag: "900", width: 900, panel: false, logo: true },
                { tag: "901", width: 901, panel: true, logo: false }
            ]
        }

        function test_brandPanelAbove900(data) {
            screen.width = data.width
            compare(findChild(screen, "brandPanel").visible, data.panel)
            compare(screen.wide, data.panel)
        }

        function test_languageSwitchKeepsValues() {
            fill("nada", "pw")
            const login = field("loginField")
            const language = findChild(screen, "languageButton")
            compare(language.text, "English")
            verifyTextAtStartSide(login, "Arabic")
            // The button stands at the end side: the left in Arabic.
            verify(language.mapToItem(screen, 0, 0).x < screen.width / 2)
            mouseClick(language)
            compare(AppLocale.isArabic, false)
            compare(language.text, "العربية")
            compare(login.label, "Username / Phone")
            waitForRendering(screen)
            verifyTextAtStartSide(login, "English")
            tryVerify(() => language.mapToItem(screen, 0, 0).x > screen.width / 2)
            compare(login.text, "nada")
            compare(field("passwordField").text, "pw")
        }

        function test_passwordVisibilityToggle() {
            const password = field("passwordField")
            compare(password.echoMode, TextInput.Password)
            mouseClick(findChild(screen, "passwordToggle"))
            compare(password.echoMode, TextInput.Normal)
        }

        function test_registerOpensOnTop() {
            mouseClick(findChild(screen, "registerButton"))
            compare(AppRouter.location, "/register")
            verify(AppRouter.canPop)
        }
    }
}
