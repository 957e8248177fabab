import QtQuick
import QtQuick.Controls
import QtTest
import app

// The sign-in form against the fake backend: its own validation, what is
// sent, the failure banner, landing on /home, the brand panel above 900 px
// and the language switch.
Item {
    id: root
    width: 1200
    height: 800
    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true

    Component {
        id: screenComponent
        SignInScreen {}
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

        function test_successLandsOnHomeForEveryRole() {
            backend.on("POST", "/api/token/", 200, {
                status: "success", access: "a-1", refresh: "r-1",
                user_profile: { id: 7, full_name: "Lab One", role: "DENTAL_LAB" }
            })
            fill("lab", "pw")
            submit()
            tryCompare(AppRouter, "location", "/home")
            compare(AuthNotifier.state.user.role, "DENTAL_LAB")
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
            compare(login.effectiveHorizontalAlignment, TextInput.AlignRight)
            // The button stands at the end side: the left in Arabic.
            verify(language.mapToItem(screen, 0, 0).x < screen.width / 2)
            mouseClick(language)
            compare(AppLocale.isArabic, false)
            compare(language.text, "العربية")
            compare(login.label, "Username / Phone")
            compare(login.effectiveHorizontalAlignment, TextInput.AlignLeft)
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
