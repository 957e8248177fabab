import QtQuick
import QtTest
import app

// A screen's way home leads to the signed-in role's own start screen (the
// patient's dossier, the lab's pipeline, the accountant's till), never to
// the dentist home, which those roles may not open.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: ticketComponent; AppointmentTicketScreen { anchors.fill: parent } }
    Component { id: errorPageComponent; RouteErrorPage { anchors.fill: parent; path: "/no/such/page" } }

    TestCase {
        name: "HomeButtons"
        when: windowShown

        function initTestCase() {
            navigation.install()
        }

        function test_homeGoesToTheRolesStart_data() {
            return [
                { tag: "patient's ticket", screen: ticketComponent, button: "homeButton", start: "/dossier" },
                { tag: "patient's error page", screen: errorPageComponent, button: "backHomeButton", start: "/dossier" },
                { tag: "lab's error page", screen: errorPageComponent, button: "backHomeButton", start: "/lab-orders" },
                { tag: "accountant's error page", screen: errorPageComponent, button: "backHomeButton",
                  start: "/reception/pos" }
            ]
        }
        function test_homeGoesToTheRolesStart(data) {
            navigation.reset(data.start)
            const screen = createTemporaryObject(data.screen, root)
            const button = findChild(screen, data.button)
            waitForRendering(screen)
            mouseClick(button)
            compare(navigation.locations(), [data.start])
        }
    }
}
