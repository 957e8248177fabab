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
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
            root.height = 760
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

        // The drawer is as high as the window, at its edge of the reading
        // direction, and every entry lies inside it, named by its text; in a
        // window 640 px high at 150 % scaling the list scrolls to reach the
        // last ones. The quick add and the last entry take a click.
        function test_drawerEntriesAreShownAndTakeClicks_data() {
            return [
                { tag: "Arabic", ar: true, height: 760 },
                { tag: "English", ar: false, height: 760 },
                { tag: "Arabic, 427 high", ar: true, height: 427 },
                { tag: "English, 427 high", ar: false, height: 427 }
            ]
        }

        function test_drawerEntriesAreShownAndTakeClicks(data) {
            if (AppLocale.isArabic !== data.ar)
                AppLocale.toggleLocale()
            root.height = data.height
            signInAs("DENTIST", "Smile Centre")
            makeShell(800)
            const drawer = child("drawer")
            const list = findChild(drawer.contentItem, "drawerList")

            function openDrawer() {
                mouseClick(child("menuButton"))
                tryCompare(drawer, "opened", true)
                const area = drawer.contentItem.mapToItem(null, 0, 0, drawer.contentItem.width,
                                                          drawer.contentItem.height)
                fuzzyCompare(area.height, root.height, 1)
                fuzzyCompare(data.ar ? root.width - area.x - area.width : area.x, 0, 1)
            }
            // Inside `area` (the drawer, or the list's viewport) on the screen.
            function verifyShown(item, name, area) {
                const r = item.mapToItem(null, 0, 0, item.width, item.height)
                const view = area.mapToItem(null, 0, 0, area.width, area.height)
                verify(item.visible && r.width > 0 && r.height > 0, name)
                verify(r.x >= view.x - 1 && r.x + r.width <= view.x + view.width + 1, name)
                verify(r.y >= view.y - 1 && r.y + r.height <= view.y + view.height + 1, name)
                compare(item.Accessible.name, name)
            }

            openDrawer()
            const quickAdd = findChild(drawer.contentItem, "drawerQuickAdd")
            verifyShown(quickAdd, data.ar ? "إضافة مريض جديد فوري" : "Quick Add Patient", drawer.contentItem)
            mouseClick(quickAdd)
            tryCompare(Overlays, "openCount", 1)
            verify(!drawer.visible || !drawer.opened)
            Overlays.closeCurrentRoute()
            tryCompare(Overlays, "openCount", 0)
            tryCompare(drawer, "visible", false)

            // Each entry in turn is scrolled into view and shown; the last
            // one, the farthest from the header, then takes the click.
            openDrawer()
            const entries = shell.entries
            compare(entries.length, 10)
            let item = null
            for (let i = 0; i < entries.length; ++i) {
                list.positionViewAtIndex(i, ListView.Contain)
                item = list.itemAtIndex(i)
                verify(item, entries[i].id)
                verifyShown(item, data.ar ? entries[i].labelAr : entries[i].labelEn, list)
                compare(item.Accessible.selected, i === shell.selectedIndex)
            }
            mouseClick(item)
            compare(AppRouter.location, "/profile")
            tryCompare(drawer, "visible", false)
        }

        // Texts outside any control and tooltips take no font from a control:
        // they draw in Cairo all the same, the family loaded from data/.
        function test_plainTextsAndTooltipsDrawInCairo() {
            makeShell(1280)
            compare(AppFonts.family, "Cairo")
            const text = createTemporaryQmlObject("import QtQuick; Text { text: 'x' }", root)
            compare(text.font.family, "Cairo")
            const tip = createTemporaryQmlObject("import QtQuick.Controls; ToolTip { text: 'x' }", root)
            tip.open()
            tryCompare(tip, "opened", true)
            compare(tip.font.family, "Cairo")
            compare(tip.contentItem.font.family, "Cairo")
        }

        // The page leaves the toggle's strip free at the right, in both
        // languages and at both window sizes. The open list of the role
        // with the most shortcuts (a dentist's twelve) stands on a card
        // below the top bar and the page's own app bar and shows whole rows;
        // Tab reaches every row and scrolls it into view; the scroll bar and
        // the arrow that says more rows follow stand in the card beside the
        // rows.
        function test_quickActionsCoverNoPage_data() {
            return [
                { tag: "1366x768 Arabic", width: 1366, height: 768, arabic: true },
                { tag: "1366x768 English", width: 1366, height: 768, arabic: false },
                { tag: "1024x640 Arabic", width: 1024, height: 640, arabic: true },
                { tag: "1024x640 English", width: 1024, height: 640, arabic: false }
            ]
        }
        function test_quickActionsCoverNoPage(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            signInAs("DENTIST", "Smile Centre")
            root.height = data.height
            const page = createTemporaryQmlObject(
                "import QtQuick; import QtQuick.Controls; import app.ui; Page { header: AppBar { title: 'Page' } }", root)
            makeShell(data.width)
            shell.child = page
            waitForRendering(shell)
            const panel = child("quickActions")
            const toggle = findChild(panel, "quickActionsToggle")
            const t = toggle.mapToItem(shell, 0, 0)
            const p = page.mapToItem(shell, 0, 0)
            verify(page.width > 0)
            verify(p.x + page.width <= t.x, "the page runs under the toggle")
            const top = child("topBar")
            verify(t.y >= top.height)

            toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            verify(panel.open)
            const list = findChild(panel, "quickActionsList")
            const card = findChild(panel, "quickActionsCard")
            tryVerify(() => findChild(panel, "quickActionsState").value === 1)
            tryVerify(() => list.height > 0)
            const c = card.mapToItem(shell, 0, 0)
            const barBottom = page.header.mapToItem(shell, 0, page.header.height).y
            verify(c.y >= barBottom, "the card starts at " + c.y + ", over the page's app bar (to " + barBottom + ")")
            const pitch = panel.rowHeight + panel.rowSpacing
            compare((list.height + panel.rowSpacing) % pitch, 0)
            verify(list.contentHeight > list.height, "every row fits")
            // The rows the role is offered, which the keyboard must reach.
            const offered = []
            const rows = list.contentItem.children[0].children
            for (let index = 0; index < rows.length; ++index)
                if (String(rows[index].objectName).startsWith("quickAction_"))
                    offered.push(rows[index].objectName)
            verify(offered.length >= 8, offered.length + " rows")

            // The scroll bar and the arrows: in the card, beside the rows.
            const bar = findChild(panel, "quickActionsScrollBar")
            verify(bar.visible && bar.size < 1)
            const b = bar.mapToItem(card, 0, 0)
            const l = list.mapToItem(card, 0, 0)
            verify(b.x >= 0 && b.y >= 0 && b.y + bar.height <= card.height, "the bar is outside the card")
            verify(b.x + bar.width <= l.x && l.x - (b.x + bar.width) <= 24, "the bar is not beside the rows")
            verify(findChild(panel, "quickActionsMoreBelow").visible)
            verify(!findChild(panel, "quickActionsMoreAbove").visible)

            const labels = []
            for (;;) {
                keyClick(Qt.Key_Tab)
                const row = root.Window.activeFocusItem
                if (!row || !String(row.objectName).startsWith("quickAction_"))
                    break
                labels.push(row.objectName)
                const y = row.mapToItem(list, 0, 0).y
                verify(y >= -0.5 && y + row.height <= list.height + 0.5, row.objectName + " is out of view at " + y)
                verify(labels.length <= offered.length)
            }
            compare(labels, offered)
            verify(findChild(panel, "quickActionsMoreAbove").visible)
            verify(!findChild(panel, "quickActionsMoreBelow").visible)
            panel.collapseQuickActions()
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

        // At 1024x640 every entry of a dentist's sidebar shows whole: the
        // tiles close up rather than cut the last one at the window's foot.
        function test_lowWindowShowsTheLastEntryWhole() {
            const height = root.height
            root.height = 640
            makeShell(1024, "/emergency-id")
            const list = child("sidebarList")
            const last = child("navTile_profile")
            const bottom = last.mapToItem(list, 0, last.height).y
            verify(bottom <= list.height + 0.5, "the last entry ends at " + bottom + " of " + list.height)
            // No entry of its own: none is marked current.
            compare(shell.selectedIndex, -1)
            compare(shell.entries.filter((e, i) => findChild(list, "navTile_" + e.id).highlighted).length, 0)
            root.height = height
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

        // The walk-in goes to the roles that see the clinic's day (the home or
        // the front desk), the scribe to those that see the clinical screens;
        // the passport and the emergency call to everyone.
        function test_topBarOffersEachActionToTheRolesOfItsArea_data() {
            return [
                { tag: "patient", role: "PATIENT", location: "/dossier", walkIn: false, scribe: false },
                { tag: "dental lab", role: "DENTAL_LAB", location: "/lab-orders", walkIn: false, scribe: false },
                { tag: "laboratory", role: "laboratory", location: "/lab-orders", walkIn: false, scribe: false },
                { tag: "receptionist", role: "RECEPTIONIST", location: "/home", walkIn: true, scribe: false },
                { tag: "accountant", role: "ACCOUNTANT", location: "/reception/pos", walkIn: true, scribe: false },
                { tag: "dentist", role: "DENTIST", location: "/home", walkIn: true, scribe: true }
            ]
        }
        function test_topBarOffersEachActionToTheRolesOfItsArea(data) {
            signInAs(data.role, "")
            makeShell(800, data.location)
            compare(child("quickPatientButton").visible, data.walkIn)
            compare(child("voiceScribeButton").visible, data.scribe)
            verify(child("passportButton").visible)
            verify(child("emergencyButton").visible)
            child("drawer").open()
            tryCompare(child("drawer"), "opened", true)
            const quickAdd = findChild(child("drawer").contentItem, "drawerQuickAdd")
            verify(quickAdd !== null)
            compare(quickAdd.visible, data.walkIn)
        }

        function test_patientSeesItsOwnEntries() {
            signInAs("PATIENT", "")
            makeShell(800, "/dossier")
            compare(shell.entries.map(e => e.id), ["directory", "my_appointments", "dossier", "profile"])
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
