import QtQuick
import QtTest
import app

// The dentist home inside the router: the hubs push their screens and going
// back returns home; the queue rows offer the actions of their status and
// send them; the filter and the empty card; a failed day shows the error with
// a retry; a registered patient without an id offers nothing; the widths.
Item {
    id: root
    width: 1366
    height: 900
    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true

    RouterView {
        id: view
    }

    readonly property string todayPath: "/api/doctor/appointments/today/"
    readonly property string day: JSON.stringify({ status: "success", data: {
        kpis: { total_for_day: 4, pending_count: 2, completed_count: "1", total_revenue: 12500.5 },
        appointments: [
            { appointment_id: 31, queue_number: 3, status: "waiting", time_slot: "09:30",
              patient: { id: 5, full_name: "سارة علي", phone: "+967 777 123", allergies: "Latex" } },
            { appointment_id: 32, queue_number: 0, status: "with_doctor", patient: { id: 6, full_name: "Omar" } },
            { appointment_id: 33, status: "scheduled", patient: { id: 7, full_name: "Huda" } }
        ],
        day_completed_appts: [ { appointment_id: 34, queue_number: 1, status: "completed",
                                 patient: { id: 8, full_name: "Ali" } } ] } })
    readonly property string patients: JSON.stringify({ results: [
        { id: 5, full_name: "سارة علي", phone: "777" },
        { full_name: "بلا رقم" },
        { patient_id: 9, name: "Noor" },
        { id: "P-4", full_name: "Rami" } ] })

    TestCase {
        name: "DentistHome"
        when: windowShown

        function home() {
            const page = view.shown[view.shown.length - 1]
            return page.entries[0].item
        }

        function findAll(item, name, found) {
            found = found || []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child.objectName === name)
                    found.push(child)
                findAll(child, name, found)
            }
            return found
        }

        function visibleOnes(item, name) {
            return findAll(item, name).filter(found => found.visible)
        }

        function queueRow(badge) {
            return findAll(home(), "queueBadge").filter(b => b.text === badge)[0].parent.parent.parent.parent
        }

        // Scrolls the page so that `item` is in the window, then clicks it.
        function clickOnPage(item) {
            const page = findChild(home(), "homePage")
            const top = item.mapToItem(page.contentItem, 0, 0).y
            page.contentY = Math.max(0, Math.min(top - 40, page.contentHeight - page.height))
            wait(0)
            mouseClick(item)
        }

        function loadDay(status, body) {
            backend.reply("GET", todayPath, status, body)
            DentistQueueActions.refreshDentistDashboard()
            tryVerify(() => !DoctorTodayProvider.isLoading)
            wait(0)
        }

        function initTestCase() {
            backend.reply("GET", todayPath, 200, day)
            backend.reply("GET", "/api/patients/search/", 200, patients)
            AppRouter.go("/home")
            verify(home().objectName === "dentistHome")
        }

        function init() {
            root.width = 1366
            root.height = 900
            home().statusFilter = "all"
            loadDay(200, day)
            tryVerify(() => HomePatientCards.total === 4)
            backend.clear()
        }

        function test_hubsPushAndBackReturnsHome_data() {
            return [
                { tag: "cockpit", route: "/cockpit" }, { tag: "plans", route: "/plans" },
                { tag: "lab-orders", route: "/lab-orders" }, { tag: "wms", route: "/wms" },
                { tag: "commissions", route: "/commissions" }, { tag: "advanced-suite", route: "/advanced-suite" }
            ]
        }

        function test_hubsPushAndBackReturnsHome(data) {
            const screen = home()
            const tile = findChild(screen, "hub_" + data.tag)
            verify(tile)
            clickOnPage(tile)
            compare(AppRouter.path, data.route)
            verify(!screen.visible)
            verify(AppRouter.pop())
            compare(AppRouter.path, "/home")
            compare(home(), screen)
            verify(screen.visible)
        }

        function test_figuresFromTheDay() {
            const values = findAll(home(), "figureValue").map(v => v.text)
            compare(values, ["4", "2", "1", "12,501"])
        }

        function test_rowsShowTheActionsOfTheirStatus_data() {
            return [
                { tag: "waiting", badge: "#3", callIn: true, complete: false, whatsApp: true },
                { tag: "in chair, queue number 0 shows the id", badge: "#32", callIn: false, complete: true, whatsApp: false },
                { tag: "scheduled reads as completed", badge: "#33", callIn: false, complete: false, whatsApp: false },
                { tag: "completed", badge: "#1", callIn: false, complete: false, whatsApp: false }
            ]
        }

        function test_rowsShowTheActionsOfTheirStatus(data) {
            const row = queueRow(data.badge)
            compare(findChild(row, "callInButton").visible, data.callIn)
            compare(findChild(row, "completeButton").visible, data.complete)
            verify(findChild(row, "cockpitButton").visible)
            verify(findChild(row, "plansButton").visible)
            compare(findChild(row, "whatsAppButton").visible, data.whatsApp)
        }

        // A row without its ids shows its values and offers nothing that
        // needs the missing id: no Call In or Complete without the
        // appointment, no chart (whose record is the appointment) without
        // either, no visit workspace without the appointment, no plans
        // without a patient id that is a number.
        function test_rowsWithoutTheirIdsOfferNothingThatNeedsThem_data() {
            return [
                { tag: "waiting, no appointment id", badge: "#5", name: "Nada",
                  row: { queue_number: 5, status: "waiting", patient: { id: 11, full_name: "Nada" } },
                  callIn: false, complete: false, cockpit: false, workspace: false, plans: true },
                { tag: "in chair, no appointment id", badge: "#6", name: "Reem",
                  row: { queue_number: 6, status: "with_doctor", patient: { id: 12, full_name: "Reem" } },
                  callIn: false, complete: false, cockpit: false, workspace: false, plans: true },
                { tag: "waiting, no patient", badge: "#7", name: "مريض سريري",
                  row: { appointment_id: 41, queue_number: 7, status: "waiting" },
                  callIn: true, complete: false, cockpit: false, workspace: true, plans: false },
                { tag: "a patient id that is no number", badge: "#8", name: "Sami",
                  row: { appointment_id: 42, queue_number: 8, status: "with_doctor",
                         patient: { patient_id: "P-9", full_name: "Sami" } },
                  callIn: false, complete: true, cockpit: false, workspace: true, plans: false },
                { tag: "both ids", badge: "#9", name: "Lina",
                  row: { appointment_id: 43, queue_number: 9, status: "waiting", patient: { id: 13, full_name: "Lina" } },
                  callIn: true, complete: false, cockpit: true, workspace: true, plans: true }
            ]
        }

        function test_rowsWithoutTheirIdsOfferNothingThatNeedsThem(data) {
            loadDay(200, JSON.stringify({ status: "success", data: { appointments: [data.row] } }))
            const row = queueRow(data.badge)
            compare(findChild(row, "patientName").text, data.name)
            compare(findChild(row, "callInButton").visible, data.callIn)
            compare(findChild(row, "completeButton").visible, data.complete)
            compare(findChild(row, "cockpitButton").visible, data.cockpit)
            compare(findChild(row, "workspaceButton").visible, data.workspace)
            compare(findChild(row, "plansButton").visible, data.plans)
            wait(50)
            compare(backend.count("POST", "/api/appointments/0/status/"), 0)
        }

        function test_statusChipOfAScheduledRow() {
            const row = queueRow("#33")
            const chip = findChild(row, "statusChip")
            compare(chip.text, AppLocale.isArabic ? "اكتملت الجلسة" : "Completed")
            compare(String(chip.tone), String(Brand.accentColor))
        }

        // Tab to a row's button below the fold scrolls the page to show it
        // whole; a click on a half-shown one leaves the page where it is.
        function test_focusedButtonsAreScrolledIntoView() {
            root.height = 480
            const page = findChild(home(), "homePage")
            page.contentY = 0
            wait(0)
            const button = findChild(queueRow("#1"), "plansButton")
            verify(button.mapToItem(page, 0, 0).y > page.height, "the last row lies below the fold")
            button.forceActiveFocus(Qt.TabFocusReason)
            const top = button.mapToItem(page, 0, 0).y
            verify(top >= 0 && top + button.height <= page.height, "the focused button is at " + top)
            home().forceActiveFocus()
            page.contentY = 0
            button.forceActiveFocus(Qt.MouseFocusReason)
            compare(page.contentY, 0)
        }

        function test_callInSendsTheStatusAndReloads() {
            backend.reply("POST", "/api/appointments/31/status/", 200, JSON.stringify({ status: "success" }), 1000)
            const button = findChild(queueRow("#3"), "callInButton")
            clickOnPage(button)
            tryVerify(() => !button.enabled)
            tryVerify(() => backend.count("POST", "/api/appointments/31/status/") === 1)
            compare(backend.lastBody("/api/appointments/31/status/"), "{\"status\":\"with_doctor\"}")
            tryVerify(() => backend.count("GET", todayPath) === 1)
        }

        function test_completeSendsTheStatus() {
            backend.reply("POST", "/api/appointments/32/status/", 200, JSON.stringify({ status: "success" }))
            clickOnPage(findChild(queueRow("#32"), "completeButton"))
            tryVerify(() => backend.count("POST", "/api/appointments/32/status/") === 1)
            compare(backend.lastBody("/api/appointments/32/status/"), "{\"status\":\"completed\"}")
            tryVerify(() => backend.count("GET", todayPath) === 1)
        }

        function test_rowLinks() {
            const row = queueRow("#3")
            clickOnPage(findChild(row, "cockpitButton"))
            compare(AppRouter.location, "/cockpit?record_pk=31&patient_pk=5&name=%D8%B3%D8%A7%D8%B1%D8%A9%20%D8%B9%D9%84%D9%8A")
            AppRouter.pop()
            clickOnPage(findChild(queueRow("#3"), "workspaceButton"))
            compare(AppRouter.location, "/workspace/31")
            compare(AppRouter.routeName, "clinical_workspace")
            AppRouter.pop()
            clickOnPage(findChild(queueRow("#3"), "plansButton"))
            compare(AppRouter.location, "/plans?patient_pk=5&name=%D8%B3%D8%A7%D8%B1%D8%A9%20%D8%B9%D9%84%D9%8A")
            AppRouter.pop()
            clickOnPage(findChild(queueRow("#3"), "whatsAppButton"))
            const links = launcher.launched()
            verify(links[links.length - 1].startsWith("https://wa.me/967777123?text=%D9%85"))
        }

        function test_filterWithNothingToShowShowsTheEmptyCard() {
            loadDay(200, JSON.stringify({ status: "success", data: {
                day_completed_appts: [ { appointment_id: 2, status: "completed" } ] } }))
            const screen = home()
            verify(!findChild(screen, "emptyQueue").visible)
            clickOnPage(findChild(screen, "filter_waiting"))
            compare(screen.statusFilter, "waiting")
            // Tapping the selected chip keeps it selected.
            clickOnPage(findChild(screen, "filter_waiting"))
            verify(findChild(screen, "filter_waiting").checked)
            verify(findChild(screen, "emptyQueue").visible)
            verify(!findChild(screen, "queueList").visible)
        }

        function test_failedDayShowsTheErrorAndRetries() {
            const screen = home()
            backend.reply("GET", todayPath, 500, JSON.stringify({ message: "Down" }))
            // A change of user forgets the day; the screen's read loads again.
            scope.resetUserData()
            tryVerify(() => !DoctorTodayProvider.isLoading && DoctorTodayProvider.error === "Down")
            verify(findChild(screen, "dayError").visible)
            verify(!findChild(screen, "keyFigures").visible)
            verify(!findChild(screen, "emptyQueue").visible)

            backend.reply("GET", todayPath, 200, day)
            clickOnPage(findChild(screen, "retryButton"))
            tryVerify(() => findChild(screen, "keyFigures").visible)
            verify(!findChild(screen, "dayError").visible)

            // A reload that fails keeps the day.
            loadDay(500, "{}")
            verify(findChild(screen, "keyFigures").visible)
            verify(!findChild(screen, "dayError").visible)
            compare(visibleOnes(screen, "queueBadge").length, 4)
        }

        function test_registeredPatients() {
            const screen = home()
            compare(findChild(screen, "patientCount").text,
                    "4 " + (AppLocale.isArabic ? "مرضى مسجلين" : "Patients"))
            const section = findChild(screen, "registeredPatients")
            const enqueue = findAll(section, "enqueueButton").map(b => b.visible)
            const cockpit = findAll(section, "cockpitButton").map(b => b.visible)
            // An id that is no whole number is enqueued as it is, but opens no chart.
            compare(enqueue, [true, false, true, true])
            compare(cockpit, [true, false, true, false])
            const details = findAll(section, "detailLine").map(d => d.visible ? d.text : "")
            compare(details, [(AppLocale.isArabic ? "هاتف:" : "Phone:") + " \u2066777\u2069", "", "MRN: #9", "MRN: #P-4"])
        }

        function test_enqueueShowsTheConfirmation() {
            backend.reply("POST", "/api/appointments/", 201, "")
            const button = findAll(findChild(home(), "registeredPatients"), "enqueueButton")[2]
            clickOnPage(button)
            tryCompare(SnackBar, "text", "تم إدراج المريض \"Noor\" في طابور اليوم بنجاح")
            const sent = JSON.parse(backend.lastBody("/api/appointments/"))
            compare(sent.patient_id, "9")
            compare(sent.patient_name, "Noor")
            tryVerify(() => backend.count("GET", todayPath) === 1)
            SnackBar.dismiss()
        }

        function test_widths_data() {
            return [
                { tag: "wide", width: 1366, widthClass: "wide", register: true, hubColumns: 3 },
                { tag: "medium", width: 1000, widthClass: "medium", register: false, hubColumns: 2 },
                { tag: "narrow", width: 600, widthClass: "narrow", register: false, hubColumns: 1 }
            ]
        }

        function test_widths(data) {
            root.width = data.width
            const screen = home()
            compare(screen.widthClass, data.widthClass)
            compare(findChild(screen, "registerPatientButton").visible, data.register)
            compare(findChild(screen, "hubs").columns, data.hubColumns)
        }
    }
}
