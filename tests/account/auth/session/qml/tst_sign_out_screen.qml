import QtQuick
import QtTest
import app

// Sign-out from the profile screen: the user always lands on the sign-in
// screen signed out; a wipe that the keyring refused is said in red.
Item {
    id: root
    width: 1280
    height: 900

    Component { id: profileComponent; ProfileSettingsScreen { anchors.fill: parent } }

    TestCase {
        name: "SignOutFromTheProfileScreen"
        when: windowShown

        function signIn() {
            backend.on("POST", "/api/token/", 200, {
                status: "success", access: "a-1", refresh: "r-1",
                user_profile: { id: 3, full_name: "Huda Saleh", role: "DENTIST" }
            })
            let done = false
            AuthNotifier.signIn("huda", "pw").then(() => done = true)
            tryVerify(() => done)
            verify(AuthNotifier.state.isAuthenticated)
        }

        function cleanup() {
            secureStorage.failDeletes = false
            SnackBar.dismiss()
        }

        function test_signOut_data() {
            return [
                { tag: "wiped", refused: false },
                { tag: "keyring refuses the wipe", refused: true }
            ]
        }

        function test_signOut(data) {
            signIn()
            AppRouter.go("/profile")
            const page = createTemporaryObject(profileComponent, root)
            secureStorage.failDeletes = data.refused
            mouseClick(findChild(page, "logoutButton"))
            tryCompare(AppRouter, "location", "/login")
            verify(!AuthNotifier.state.isAuthenticated)
            verify(!AuthNotifier.state.hasUser)
            compare(SnackBar.showing, data.refused)
            if (!data.refused) {
                compare(AuthNotifier.state.error, "")
                return
            }
            compare(SnackBar.colour, SnackBar.errorColour)
            // One sentence in the UI language: the technical reason goes to the log.
            verify(SnackBar.text.startsWith("لم يكتمل تسجيل الخروج"), SnackBar.text)
            verify(!/[A-Za-z]/.test(SnackBar.text), SnackBar.text)
            verify(AuthNotifier.state.error.length > 0)
        }
    }
}
