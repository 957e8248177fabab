import QtQuick
import QtTest
import app

// A signed-in role types a location (or a link, the menu of another role or
// `--open` pushes one): the route table shows it only when the role's
// navigation shows its area (its own entry, or the entries of the screens
// that open it). A refused location shows the role's start screen, and
// nothing of the refused screen is built or asks the backend for anything:
// the front desk does not load the clinic's queue or start the LAN hub for a
// patient.
Item {
    id: root
    width: 1280
    height: 800

    OverlayHost {}

    Component {
        id: routerViewComponent
        RouterView {}
    }

    TestCase {
        name: "RoleRoutes"
        when: windowShown

        // What the front desk, its till and TV, and the dentist home ask for.
        readonly property var clinicDay: ["/api/queue/live/", "/api/reception/dashboard/", "/api/queue/tasks/",
                                          "/api/hospital/cashier/shifts/", "/api/catalog/doctors/",
                                          "/api/doctor/appointments/today/", "/api/patients/search/"]

        function typeName(item) {
            const found = String(item).match(/^([A-Za-z0-9]+?)(_QMLTYPE_[0-9]+)?\(/)
            return found ? found[1] : String(item)
        }

        function signInAs(role) {
            backend.on("POST", "/api/token/", 200, {
                status: "success", access: "a-1", refresh: "r-1",
                user_profile: { id: 7, full_name: "Role User", role: role }
            })
            let done = false
            AuthNotifier.signIn("user", "pw").then(() => done = true)
            tryVerify(() => done)
            verify(AuthNotifier.state.isAuthenticated)
        }

        function topScreen(view) {
            const page = view.shown[view.shown.length - 1]
            return page.shell ? page.entries[page.entries.length - 1].item : page.item
        }

        function cleanup() {
            let done = false
            AuthNotifier.signOut().then(() => done = true)
            tryVerify(() => done)
            AppRouter.go("/login")
            backend.clear()
        }

        function test_aLocationShowsWhatTheRoleMayOpen_data() {
            const refusedToPatient = [
                { tag: "patient types the front desk", location: "/reception/queue" },
                { tag: "patient's --open of the front desk", location: "/reception/queue", push: true },
                { tag: "patient types the till", location: "/reception/pos" },
                { tag: "patient types the waiting-room TV", location: "/reception/tv" },
                { tag: "patient types the home", location: "/home" },
                { tag: "patient types the cockpit", location: "/cockpit?record_pk=3&patient_pk=3",
                  unasked: ["/api/dental/workspace/3/odontogram/"] },
                { tag: "patient types a workspace", location: "/workspace/7", unasked: ["/api/doctor/workspace/7/"] },
                { tag: "patient pushes the plans", location: "/plans?patient_pk=3", push: true,
                  unasked: ["/api/dental/patient/3/treatment-plans/"] },
                { tag: "patient types the stores", location: "/wms", unasked: ["/api/dental/wms/stores/"] },
                { tag: "patient types the commissions", location: "/commissions",
                  unasked: ["/api/dental/commissions/ledger/", "/api/dental/commissions/summary/"] },
                { tag: "patient types the lab orders", location: "/lab-orders", unasked: ["/api/dental/lab/partners/"] }
            ].map(row => Object.assign({ role: "PATIENT", route: "dossier", screen: "HealthDossierScreen", refused: true,
                                         unasked: [] }, row))
            const refusedToLab = [
                { tag: "lab types the front desk", location: "/reception/queue" },
                { tag: "lab types the home", role: " laboratory ", location: "/home" },
                { tag: "lab types the dossier", location: "/dossier", unasked: ["/api/patient/my-health-record/"] },
                { tag: "lab types the video room", location: "/telemedicine/room-9" },
                { tag: "lab types the till", location: "/reception/pos" }
            ].map(row => Object.assign({ role: "DENTAL_LAB", route: "lab_orders", screen: "LabPipelineScreen", refused: true,
                                         unasked: [] }, row))
            return refusedToPatient.concat(refusedToLab).concat([
                { tag: "an unlisted role types the home", role: "NURSE", location: "/home", route: "profile",
                  screen: "ProfileSettingsScreen", refused: true, unasked: [] },
                { tag: "patient opens own appointments", role: "PATIENT", location: "/my-appointments",
                  route: "my_appointments", screen: "MyAppointmentsScreen", asked: ["/api/patient/my-health-record/"] },
                { tag: "patient opens the directory", role: "PATIENT", location: "/directory", push: true,
                  route: "directory", screen: "DentistDirectoryScreen", asked: ["/api/catalog/doctors/"] },
                { tag: "lab opens the lab orders", role: "LABORATORY", location: "/lab-orders?patient_pk=4",
                  route: "lab_orders", screen: "LabPipelineScreen" }
            ])
        }

        function test_aLocationShowsWhatTheRoleMayOpen(data) {
            signInAs(data.role)
            // The role's start screen first, as the sign-in leaves it.
            AppRouter.go(AuthNotifier.state.startLocation)
            const view = createTemporaryObject(routerViewComponent, root, { z: -1 })
            verify(view)
            waitForRendering(view)
            const start = AppRouter.location
            const startScreen = topScreen(view)
            backend.clear()

            if (data.push)
                AppRouter.push(data.location)
            else
                AppRouter.go(data.location)
            compare(AppRouter.routeName, data.route)
            compare(typeName(topScreen(view)), data.screen)
            if (data.refused) {
                // The start screen stays as it was, alone; the refused
                // screen's requests (and the clinic's day) are never made.
                compare(AppRouter.location, start)
                verify(topScreen(view) === startScreen)
                verify(!AppRouter.canPop)
                wait(200)
                // The lab's own pipeline reads the registered patients.
                const own = data.role === "PATIENT" || data.role === "NURSE" ? [] : ["/api/patients/search/"]
                for (const path of data.unasked.concat(clinicDay.filter(p => own.indexOf(p) < 0)))
                    compare(backend.count(path), 0, path)
            } else {
                for (const path of data.asked || [])
                    tryVerify(() => backend.count(path) > 0, 3000, path)
            }
            verify(!hub.started(), "the LAN queue hub was started")
        }

        // A screen's way home is the signed-in role's own start screen, the
        // one a refused location lands on; nobody signed in keeps /home.
        function test_theWayHomeIsTheRolesStart_data() {
            return [
                { tag: "patient", role: "PATIENT", start: "/dossier" },
                { tag: "lab", role: "DENTAL_LAB", start: "/lab-orders" },
                { tag: "accountant", role: "ACCOUNTANT", start: "/reception/pos" },
                { tag: "dentist", role: "DENTIST", start: "/home" },
                { tag: "nobody signed in", role: "", start: "/home" }
            ]
        }
        function test_theWayHomeIsTheRolesStart(data) {
            if (data.role.length > 0)
                signInAs(data.role)
            compare(Navigation.startLocation(), data.start)
            verify(Navigation.mayOpen(data.start))
        }
    }
}
