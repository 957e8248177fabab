import QtQuick
import QtTest
import app

// The host keeps the shell while the user moves between shell routes,
// builds it anew after a full-screen route, gives the keyboard back where it
// was when a pushed page goes, and the error page leads home.
Item {
    id: root
    width: 1280
    height: 800

    RouterView {
        id: view
    }

    TestCase {
        name: "RouterView"
        when: windowShown

        function init() {
            AppRouter.go("/login")
        }

        function topPage() {
            return view.shown[view.shown.length - 1]
        }

        function topScreen() {
            const page = topPage()
            return page.entries[page.entries.length - 1].item
        }

        function test_shellKeptBetweenShellRoutes() {
            AppRouter.go("/home")
            const shell = topPage().item
            verify(topPage().shell)
            compare(shell.location, "/home")
            const home = topScreen()
            compare(home.objectName, "dentistHome")
            compare(home.parent, shell.child)

            AppRouter.go("/cockpit?record_pk=3&name=x")
            compare(topPage().item, shell)
            compare(shell.location, "/cockpit")
            compare(topScreen().objectName, "clinicalCockpit")
            verify(!home.visible)
            tryCompare(shell.child.children, "length", 1)

            AppRouter.push("/wms")
            compare(topPage().item, shell)
            compare(shell.location, "/wms")
            const cockpit = topPage().entries[0].item
            verify(!cockpit.visible)
            verify(topScreen().visible)

            verify(AppRouter.pop())
            compare(topPage().item, shell)
            compare(topScreen(), cockpit)
            verify(cockpit.visible)
            compare(shell.location, "/cockpit")
        }

        function test_shellBuiltAnewFromFullScreenRoute() {
            AppRouter.go("/home")
            const first = topPage().item
            AppRouter.go("/reception/tv")
            verify(!topPage().shell)
            verify(findChild(topScreen(), "queueTvDisplay") !== null)
            AppRouter.go("/reception/pos")
            verify(topPage().shell)
            verify(topPage().item !== first)
            compare(topPage().item.location, "/reception/pos")

            // A shell route pushed over a full-screen route gets its own
            // shell; going back shows the full-screen page again.
            AppRouter.go("/workspace/4")
            const workspace = topScreen()
            AppRouter.push("/cockpit")
            verify(topPage().shell)
            verify(!workspace.visible)
            verify(AppRouter.pop())
            compare(topScreen(), workspace)
            verify(workspace.visible)
        }

        // The shown, enabled controls Tab reaches in `item`, in tree order.
        function controls(item, found) {
            found = found || []
            if (!item.visible)
                return found
            if (item.activeFocusOnTab && item.enabled && item.width > 0)
                found.push(item)
            for (let i = 0; i < item.children.length; ++i)
                controls(item.children[i], found)
            return found
        }

        // A pushed page that goes gives the keyboard back to the control that
        // had it when it opened, with the ring it showed; when that control
        // has gone meanwhile, to a control of the page shown again (a
        // full-screen page over the shell, a page inside the shell).
        function test_aPoppedPageGivesTheKeyboardBack_data() {
            return [
                { tag: "full screen, kept", pushed: "/reception/tv", gone: false },
                { tag: "full screen, gone", pushed: "/reception/tv", gone: true },
                { tag: "in the shell, kept", pushed: "/wms", gone: false },
                { tag: "in the shell, gone", pushed: "/wms", gone: true }
            ]
        }
        function test_aPoppedPageGivesTheKeyboardBack(data) {
            AppRouter.go("/cockpit?record_pk=3&name=x")
            const cockpit = topScreen()
            tryVerify(() => controls(cockpit).length > 1)
            const opener = controls(cockpit)[1]
            opener.forceActiveFocus(Qt.TabFocusReason)
            AppRouter.push(data.pushed)
            // The pushed page takes the keyboard, as its screens do.
            topScreen().forceActiveFocus()
            verify(!opener.activeFocus)
            if (data.gone)
                opener.visible = false
            verify(AppRouter.pop())
            compare(topScreen(), cockpit)
            const focused = root.Window.activeFocusItem
            if (data.gone) {
                verify(focused !== null && focused.activeFocusOnTab && focused !== opener)
                let inside = false
                for (let up = focused; up && !inside; up = up.parent)
                    inside = up === cockpit
                verify(inside)
                opener.visible = true
            } else {
                compare(focused, opener)
                verify(opener.visualFocus)
            }
        }

        function test_errorPageNamesThePathAndGoesHome() {
            AppRouter.go("/no/such/page?secret=1")
            const page = topScreen()
            compare(page.path, "/no/such/page")
            const button = findChild(page, "backHomeButton")
            verify(button)
            compare(button.text, "العودة للرئيسية")
            mouseClick(button)
            compare(AppRouter.path, "/home")
            verify(topPage().shell)
        }
    }
}
