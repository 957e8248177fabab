import QtQuick
import QtTest
import app

// The host keeps the shell while the user moves between shell routes,
// builds it anew after a full-screen route, and the error page leads home.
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
