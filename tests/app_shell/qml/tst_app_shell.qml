import QtQuick
import QtQuick.Controls
import QtTest
import app

// The shell in a test window of the wanted width (the program's window is
// never narrower than 1024): sidebar or drawer and bottom bar, the clinic
// name, the role's entries and the top bar's role rules.
Item {
    id: root
    width: 1280
    height: 760
    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true

    OverlayHost {}

    Component {
        id: shellComponent
        AppShell {}
    }
    Component {
        id: splashComponent
        SplashScreen {}
    }

    TestCase {
        name: "AppShell"
        when: windowShown

        property var shell: null

        function signInAs(role, clinic) {
            backend.on("POST", "/api/token/", 200, {
                status: "success", access: "a-1", refresh: "r-1",
                user_profile: { id: 3, full_name: "Huda Saleh", role: role, clinic_name: clinic }
            })
            let done = false
            AuthNotifier.signIn("huda", "pw").then(() => done = true)
            tryVerify(() => done)
            verify(AuthNotifier.state.isAuthenticated)
        }

        function signOut() {
            let done = false
            AuthNotifier.signOut().then(() => done = true)
            tryVerify(() => done)
        }

        function makeShell(width, location) {
            shell = createTemporaryObject(shellComponent, root,
                                          { width: width, height: root.height, location: location || "/home" })
            verify(shell)
            waitForRendering(shell)
            return shell
        }

        function child(name) { return findChild(shell, name) }

        function cleanup() {
            Overlays.closeCurrentRoute()
            tryCompare(Overlays, "openCount", 0)
            signOut()
        }

        function test_layoutByWidth_data() {
            return [
                { tag: "1024 wide", width: 1024, sidebar: true, bottom: false, clinic: true, name: true },
                { tag: "1023 medium", width: 1023, sidebar: false, bottom: true, clinic: true, name: false },
                { tag: "650 medium", width: 650, sidebar: false, bottom: true, clinic: true, name: false },
                { tag: "649 narrow", width: 649, sidebar: false, bottom: true, clinic: false, name: false }
            ]
        }

        function test_layoutByWidth(data) {
            signInAs("DENTIST", "Smile Centre")
            makeShell(data.width)
            compare(child("sidebar").visible, data.sidebar)
            compare(child("bottomBar").visible, data.bottom)
            compare(child("menuButton").visible, !data.sidebar)
            compare(child("drawer").interactive, !data.sidebar)
            compare(child("clinicName").visible, data.clinic)
            compare(child("accountName").visible, data.name)
            if (!data.sidebar) {
                mouseClick(child("menuButton"))
                tryCompare(child("drawer"), "opened", true)
                compare(child("drawerName").text, "Huda Saleh")
                child("drawer").close()
                tryCompare(child("drawer"), "visible", false)
            }
        }

        function test_sidebarCollapses() {
            makeShell(1280)
            const sidebar = child("sidebar")
            compare(sidebar.width, 250)
            mouseClick(child("sidebarToggle"))
            verify(shell.sidebarCollapsed)
            tryCompare(sidebar, "width", 76)
            mouseClick(child("sidebarToggle"))
            tryCompare(sidebar, "width", 250)
        }

        function test_noUserReadsAsDentist() {
            makeShell(1280, "/cockpit")
            compare(shell.entries.map(e => e.id), ["home", "reception_queue", "cockpit", "advanced_suite", "plans",
                                                   "lab_orders", "wms", "commissions", "directory", "profile"])
            compare(shell.selectedIndex, 2)
            verify(child("quickPatientButton").visible)
            verify(child("voiceScribeButton").visible)
            verify(child("signInButton").visible)
            verify(!child("accountButton").visible)
            mouseClick(child("signInButton"))
            compare(AppRouter.location, "/login")
        }

        function test_patientSeesNoQuickPatientNorScribe() {
            signInAs("PATIENT", "")
            makeShell(800, "/dossier")
            compare(shell.entries.map(e => e.id), ["directory", "my_appointments", "dossier", "profile"])
            verify(!child("quickPatientButton").visible)
            verify(!child("voiceScribeButton").visible)
            verify(child("passportButton").visible)
            verify(child("emergencyButton").visible)
            mouseClick(child("menuButton"))
            tryCompare(child("drawer"), "opened", true)
            const quickAdd = findChild(child("drawer").contentItem, "drawerQuickAdd")
            verify(quickAdd !== null)
            verify(!quickAdd.visible)
        }

        function test_adminBottomBarKeepsFiveAndClampsTheSelection() {
            signInAs("hospital_admin", "")
            makeShell(600, "/catalogs")
            compare(shell.entries.length, 12)
            compare(shell.selectedIndex, 10)
            const bar = child("bottomBar")
            compare(bar.destinations.length, 5)
            compare(bar.highlighted, 4)
            verify(child("bottomItem_advanced_suite").checked)
            mouseClick(child("bottomItem_reception_pos"))
            compare(AppRouter.location, "/reception/pos")
        }

        function test_avatarInitialAndAccount() {
            signInAs("DENTIST", "")
            makeShell(1280)
            compare(findChild(child("accountButton"), "avatarInitial").text, "H")
            mouseClick(child("accountButton"))
            compare(AppRouter.location, "/profile")
        }

        function test_topBarActions() {
            makeShell(1280)
            mouseClick(child("emergencyButton"))
            compare(backend.launched(), ["tel:195"])
            const wasArabic = AppLocale.isArabic
            mouseClick(child("languageButton"))
            compare(AppLocale.isArabic, !wasArabic)
            AppLocale.toggleLocale()
            mouseClick(child("quickPatientButton"))
            compare(Overlays.openCount, 1)
        }

        function test_sidebarTileNavigates() {
            makeShell(1280, "/home")
            let tile = null
            tryVerify(() => (tile = findChild(child("sidebarList").contentItem, "navTile_wms")) !== null)
            mouseClick(tile)
            compare(AppRouter.location, "/wms")
        }

        // The splash navigates through the same router the screens draw,
        // and its status lines stay Arabic in the English UI.
        function test_splashSendsASignedOutUserToLogin() {
            if (AppLocale.isArabic)
                AppLocale.toggleLocale()
            AppRouter.go("/splash")
            const splash = createTemporaryObject(splashComponent, root, { width: 1000, height: 700 })
            tryCompare(splash.sequence, "progress", 0.3, 3000)
            tryCompare(findChild(splash, "statusText"), "text", "تحميل الكتالوجات السريرية ومخازن الكراسي...")
            tryCompare(AppRouter, "location", "/login", 5000)
            AppLocale.toggleLocale()
        }
    }
}
