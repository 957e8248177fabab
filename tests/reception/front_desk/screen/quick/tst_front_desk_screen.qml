import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../../support/settle.js" as Settle

// The front desk screen against a fake notifier holding the real state type:
// what the board shows for a state, which method or launcher each control
// calls with which values, and what the keyboard reaches.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: deskComponent; FakeDesk {} }
    Component { id: launchersComponent; FakeLaunchers {} }
    Component { id: viewComponent; FrontDeskView {} }
    // Return presses a focused button, as in the program's window.
    ButtonEnterKeys {}
    OverlayHost {}
    Component {
        id: plainDialog
        AppDialog { title: "Dialog" }
    }

    function setArabic(arabic) {
        if (AppLocale.isArabic !== arabic)
            AppLocale.toggleLocale()
    }

    // A live-queue row as the backend sends it.
    function row(id, number, status, extra) {
        return Object.assign({ id: id, queue_number: number, status: status, doctor_name: "Sami",
                               time_slot: "10:30",
                               patient: { id: 500 + id, full_name: "Patient " + id, phone: "77700" + id,
                                          gender: "F", allergies: "" } }, extra || {})
    }
    function rows(count, from) {
        const list = []
        for (let i = 0; i < count; ++i)
            list.push(row(from + i, from + i, "scheduled"))
        return list
    }

    TestCase {
        id: test
        name: "FrontDeskScreen"
        when: windowShown

        property var desk
        property var fakes
        property var view

        // The view, then the fake notifier it reads (destroy() only asks).
        function closeView() {
            if (view) {
                view.destroy()
                view = null
                wait(0)
            }
        }
        function open(fields, initialTab) {
            // A test that opens the screen again drops the one before.
            closeView()
            desk = createTemporaryObject(deskComponent, root)
            desk.state = fixtures.state(fields || {})
            fakes = createTemporaryObject(launchersComponent, root)
            view = createTemporaryObject(viewComponent, root, { desk: desk, launchers: fakes.launchers, actions: fakes.actions,
                                                               pos: fakes.pos, router: fakes.router, initialTab: initialTab || 0,
                                                               width: root.width, height: root.height })
            waitForRendering(view)
            return view
        }
        function boardRow(id) {
            const list = findChild(view, "queueList")
            tryVerify(() => findChild(list, "queueRow_" + id) !== null)
            return findChild(list, "queueRow_" + id)
        }
        function cleanup() {
            closeView()
            setArabic(true)
            fixtures.clearLaunched()
            while (Overlays.openCount > 0)
                Overlays.closeCurrentRoute()
        }

        function test_opensOnItsTabAndLoadsOnce_data() {
            return [ { tag: "queue", tab: 0 }, { tag: "till", tab: 2 } ]
        }
        function test_opensOnItsTabAndLoadsOnce(data) {
            open({}, data.tab)
            compare(view.currentTab, data.tab)
            // The till is built once its tab shows.
            compare(findChild(view, "tillTab").item !== null, data.tab === 2)
            tryVerify(() => desk.count("initFrontDesk") === 1)
            wait(50)
            compare(desk.count("initFrontDesk"), 1)
        }

        // A language switch keeps the tab shown (its tabs' texts change, not
        // the tabs), the till's as well as the lookup's.
        function test_aLanguageSwitchKeepsTheTab_data() {
            return [ { tag: "lookup", tab: 1 }, { tag: "till", tab: 2 } ]
        }
        function test_aLanguageSwitchKeepsTheTab(data) {
            open({}, data.tab)
            const tabs = findChild(view, "tabs")
            compare(view.currentTab, data.tab)
            setArabic(false)
            compare(view.currentTab, data.tab)
            compare(tabs.itemAt(2).text, "POS & Cashier Till")
            setArabic(true)
            compare(view.currentTab, data.tab)
            compare(tabs.itemAt(2).text, "الصندوق والورديات")
        }

        function test_spinnerStandsForTheTabsOnlyWhileNobodyWaits_data() {
            return [
                { tag: "loading, empty", loading: true, waiting: 0, inChair: 0, spinner: true },
                { tag: "loading, in chair only", loading: true, waiting: 0, inChair: 2, spinner: true },
                { tag: "loading, waiting rows", loading: true, waiting: 1, inChair: 0, spinner: false },
                { tag: "loaded, empty", loading: false, waiting: 0, inChair: 0, spinner: false }
            ]
        }
        function test_spinnerStandsForTheTabsOnlyWhileNobodyWaits(data) {
            open({ isLoading: data.loading, waiting: rows(data.waiting, 1),
                   inChair: rows(data.inChair, 50).map(r => Object.assign(r, { status: "with_doctor" })) })
            compare(findChild(view, "loadingSpinner").visible, data.spinner)
            compare(findChild(view, "tabPages").visible, !data.spinner)
        }

        function test_rowsInOrderWithTheirEmphasis_data() {
            return [
                { tag: "in chair", id: 1, emphasis: "inChair", outline: "#16a34a", badge: "#16a34a",
                  badgeText: "#1", checkIn: false, statusAr: "في الكرسي", statusEn: "In Chair", vip: false },
                { tag: "VIP in chair", id: 2, emphasis: "inChair", outline: "#16a34a", badge: "#16a34a",
                  badgeText: "#2", checkIn: false, statusAr: "في الكرسي", statusEn: "In Chair", vip: true },
                { tag: "VIP scheduled", id: 3, emphasis: "vip", outline: "#f59e0b", badge: "#f59e0b",
                  badgeText: "#3", checkIn: true, vip: true },
                { tag: "scheduled, no number", id: 4, emphasis: "plain", outline: "#cbd5e1", badge: "#0284c7",
                  badgeText: "#4", checkIn: true, vip: false },
                { tag: "waiting", id: 5, emphasis: "plain", outline: "#cbd5e1", badge: "#0284c7",
                  badgeText: "#15", checkIn: false, statusAr: "بالانتظار", statusEn: "Waiting", vip: false },
                { tag: "completed", id: 6, emphasis: "plain", outline: "#cbd5e1", badge: "#0284c7",
                  badgeText: "#16", checkIn: false, statusAr: "بالانتظار", statusEn: "Waiting", vip: false }
            ]
        }
        function test_rowsInOrderWithTheirEmphasis(data) {
            const state = {
                inChair: [row(1, 1, "with_doctor"), row(2, 2, "with_doctor", { is_vip: true })],
                waiting: [row(3, 3, "scheduled", { is_vip_queue: true }), row(4, 0, "scheduled"),
                          row(5, 15, "waiting"), row(6, 16, "completed", { patient: { full_name: "Patient 6",
                                                                                     allergies: "Penicillin" } })]
            }
            for (const arabic of [true, false]) {
                setArabic(arabic)
                open(state)
                // In-chair rows first, then the waiting rows, each in list order.
                const model = view.board
                compare(model.rowCount(), 6)
                for (let i = 0; i < 6; ++i)
                    compare(model.entryAt(i).appointmentId, i + 1)
                const item = boardRow(data.id)
                compare(item.emphasis, data.emphasis)
                compare(String(item.outlineColor), data.outline)
                compare(String(findChild(item, "badge").fill), data.badge)
                compare(item.outlineWidth > 1, data.emphasis !== "plain")
                compare(item.badgeText, data.badgeText)
                compare(findChild(item, "vipTag").visible, data.vip)
                compare(findChild(item, "checkInButton").visible, data.checkIn)
                compare(findChild(item, "statusTag").visible, !data.checkIn)
                if (!data.checkIn)
                    compare(findChild(item, "statusTag").text, arabic ? data.statusAr : data.statusEn)
                compare(findChild(item, "subtitle").text, "د. Sami • 10:30")
                compare(findChild(item, "allergiesLine").visible, data.id === 6)
                if (data.id === 6) {
                    compare(findChild(item, "allergiesLine").text, "⚠️ Penicillin")
                    // Spoken right after the name, before the doctor and time.
                    compare(item.Accessible.name, "#16 Patient 6, " + (arabic ? "حساسية: " : "Allergy: ")
                            + "Penicillin, Sami, 10:30, " + (arabic ? "بالانتظار" : "Waiting"))
                }
            }
        }

        function test_checkInRunsForTheRowAndWaitsForItsWrite() {
            open({ waiting: [row(7, 1, "scheduled"), row(8, 2, "scheduled")] })
            const button = findChild(boardRow(8), "checkInButton")
            mouseClick(button)
            compare(desk.last("checkInAppointment"), [8])
            desk.busyAppointments = [8]
            verify(!button.enabled)
            verify(findChild(boardRow(7), "checkInButton").enabled)
            desk.busyAppointments = []
            verify(button.enabled)
        }

        function test_countsCard() {
            open({ totalToday: 12, waiting: rows(3, 1), inChair: [row(9, 9, "with_doctor")] })
            compare(findChild(view, "totalCount").valueText, "12")
            compare(findChild(view, "waitingCount").valueText, "3")
            compare(findChild(view, "inChairCount").valueText, "1")
        }

        function test_doctorChips() {
            open({ waiting: rows(1, 1) })
            verify(!findChild(view, "doctorChips").visible)

            const doctors = [{ id: "12", full_name: "Lina" }, { id: 7, name: "Omar" }, { name: "No id" },
                             { id: "x1", full_name: "Odd" }]
            desk.state = fixtures.state({ waiting: rows(1, 1), doctorList: doctors })
            const chips = findChild(view, "doctorChips")
            verify(chips.visible)
            compare(findChild(chips, "chipAll").checked, true)
            compare(findChild(chips, "chipAll").text, "كافة الأطباء")
            compare([0, 1, 2, 3].map(i => findChild(chips, "chip" + i).text), ["د. Lina", "د. Omar", "د. No id", "د. Odd"])
            compare([0, 1, 2, 3].map(i => findChild(chips, "chip" + i).doctorId), [12, 7, 0, 0])

            const chip = findChild(chips, "chip1")
            // The row places its new chips in the next frame.
            waitForRendering(chips)
            mouseClick(chip)
            compare(desk.last("selectDoctorFilter"), [7])
            desk.state = fixtures.state({ waiting: rows(1, 1), doctorList: doctors, selectedDoctorId: 7 })
            // The reload keeps the chips (and the focus on them).
            compare(findChild(chips, "chip1"), chip)
            verify(chip.checked)
            verify(!findChild(chips, "chipAll").checked)
            // Tapping the selected chip shows every doctor again, as does "All Doctors".
            mouseClick(findChild(chips, "chip1"))
            compare(desk.last("selectDoctorFilter"), [null])
            mouseClick(findChild(chips, "chip0"))
            compare(desk.last("selectDoctorFilter"), [12])
            mouseClick(findChild(chips, "chipAll"))
            compare(desk.last("selectDoctorFilter"), [null])
        }

        // Menu entries are not children of the menu: find them by key.
        function menuItem(menu, key) {
            for (let i = 0; i < menu.count; ++i)
                if (menu.itemAt(i).key === key)
                    return menu.itemAt(i)
            return null
        }
        function openMenuOf(id) {
            const item = boardRow(id)
            const menu = findChild(view, "rowMenu")
            tryCompare(menu, "visible", false)
            mouseClick(item.menuButton)
            tryCompare(menu, "opened", true)
            return menu
        }

        function test_rowMenuKeys_data() {
            return [
                { tag: "fast_checkin_collect", on: "desk", call: "fastCheckInAndCollect", args: [21] },
                { tag: "pre_pos", on: "fakes", call: "showPosBookingSheet",
                  args: [{ id: "521", patient_id: "521", full_name: "Patient 21", phone: "7770021" }] },
                { tag: "toggle_vip", on: "desk", call: "vipFastTrack", args: [21] },
                { tag: "vitals", on: "fakes", call: "showTriageVitalsSheet", args: [21, "Patient 21"] },
                { tag: "follow_up", on: "fakes", call: "showAppointmentFollowUpSheet",
                  args: ["today", 21, "10:30", "Sami", "Patient 21"] },
                { tag: "quick_edit", on: "fakes", call: "showPatientQuickEditSheet",
                  args: [{ full_name: "Patient 21", phone: "7770021", allergies: "Latex", gender: "F" }, "521"] },
                { tag: "insurance", on: "fakes", call: "showInsuranceCheckDialog", args: ["521"] },
                { tag: "print_a4", on: "fakes", call: "printMedicalReport", args: [21] },
                { tag: "call_in", on: "desk", call: "setAppointmentStatus", args: [21, "with_doctor"] },
                { tag: "complete", on: "desk", call: "setAppointmentStatus", args: [21, "completed"] }
            ]
        }
        function test_rowMenuKeys(data) {
            const patient = { id: 521, full_name: "Patient 21", phone: "7770021", gender: "F", allergies: "Latex" }
            open({ waiting: [row(20, 1, "scheduled"), row(21, 2, "waiting", { patient: patient })] })
            const menu = openMenuOf(21)
            // Every key is there and enabled, whatever the row's status.
            compare(menu.count, 10)
            for (let i = 0; i < menu.count; ++i)
                verify(menu.itemAt(i).enabled, menu.itemAt(i).key)
            const item = menuItem(menu, data.tag)
            mouseClick(Settle.settled(this, item))
            const target = data.on === "desk" ? desk : fakes
            const now = new Date()
            const two = n => (n < 10 ? "0" : "") + n
            const today = now.getFullYear() + "-" + two(now.getMonth() + 1) + "-" + two(now.getDate())
            compare(target.count(data.call), 1)
            compare(target.last(data.call), data.args.map(a => a === "today" ? today : a))
            compare(desk.count("checkInAppointment") + fakes.count("showQuickAddPatientDialog"), 0)
        }

        // A row whose patient has no id has no one to bill: no POS entry.
        function test_aRowWithoutAPatientIdOffersNoBooking() {
            const patient = { full_name: "Walk-in", phone: "7770099" }
            open({ waiting: [row(22, 1, "waiting", { patient: patient }), row(23, 2, "waiting")] })
            let menu = openMenuOf(22)
            verify(!menuItem(menu, "pre_pos").visible)
            compare(menuItem(menu, "pre_pos").height, 0)
            verify(menuItem(menu, "vitals").visible)
            menu.close()
            tryCompare(menu, "visible", false)
            menu = openMenuOf(23)
            verify(menuItem(menu, "pre_pos").visible)
            menu.close()
            tryCompare(menu, "visible", false)
            compare(fakes.count("showPosBookingSheet"), 0)
        }

        // A row without its appointment id shows its values and offers no
        // Check In, vitals, follow-up or status change (nothing posts to
        // ".../0/"); without a patient id either it offers no menu at all.
        function test_aRowWithoutAnAppointmentIdOffersNothingForIt_data() {
            return [
                { tag: "scheduled, with a patient", status: "scheduled",
                  patient: { id: 601, full_name: "Nada Ali", phone: "7770601", gender: "F", allergies: "" },
                  menu: ["pre_pos", "quick_edit", "insurance"] },
                { tag: "waiting, with a patient", status: "waiting",
                  patient: { id: 602, full_name: "Nada Ali", phone: "7770602" },
                  menu: ["pre_pos", "quick_edit", "insurance"] },
                { tag: "scheduled, no patient id", status: "scheduled",
                  patient: { full_name: "Nada Ali", phone: "7770603" }, menu: [] }
            ]
        }
        function test_aRowWithoutAnAppointmentIdOffersNothingForIt(data) {
            open({ waiting: [{ queue_number: 4, status: data.status, doctor_name: "Sami", time_slot: "11:15",
                               patient: data.patient }] })
            const item = boardRow(0)
            compare(item.fullName, "Nada Ali")
            compare(item.badgeText, "#4")
            verify(!item.checkInButton.visible)
            compare(item.menuButton.visible, data.menu.length > 0)
            // The keyboard's Return checks nobody in, its Space opens no empty menu.
            const list = findChild(view, "queueList")
            list.forceActiveFocus()
            keyClick(Qt.Key_Return)
            const menu = findChild(view, "rowMenu")
            if (data.menu.length > 0) {
                mouseClick(item.menuButton)
                tryCompare(menu, "opened", true)
                const offered = []
                for (let i = 0; i < menu.count; ++i)
                    if (menu.itemAt(i).visible)
                        offered.push(menu.itemAt(i).key)
                compare(offered, data.menu)
                menu.close()
                tryCompare(menu, "visible", false)
            } else {
                keyClick(Qt.Key_Space)
                wait(100)
                verify(!menu.visible)
            }
            // Nor does a key that needs the appointment act when asked for directly.
            const entry = view.board.entryAt(0)
            for (const key of ["fast_checkin_collect", "toggle_vip", "vitals", "follow_up", "print_a4", "call_in",
                               "complete"])
                view.runRowAction(key, entry)
            for (const call of ["checkInAppointment", "fastCheckInAndCollect", "vipFastTrack", "setAppointmentStatus"])
                compare(desk.count(call), 0, call)
            for (const call of ["showTriageVitalsSheet", "showAppointmentFollowUpSheet", "printMedicalReport"])
                compare(fakes.count(call), 0, call)
        }

        function test_printOpensTheReportOnTheBaseAddress() {
            open({ waiting: [row(33, 1, "scheduled")] })
            mouseClick(menuItem(openMenuOf(33), "print_a4"))
            compare(fixtures.launched(), [fixtures.baseUrl() + "clinic/print/medical-report/33/"])
            compare(SnackBar.showing, false)
            // No browser took it: the receptionist is told.
            fixtures.setLaunchResult(false)
            mouseClick(menuItem(openMenuOf(33), "print_a4"))
            fixtures.setLaunchResult(true)
            tryCompare(SnackBar, "showing", true)
            compare(SnackBar.text, "تعذر فتح الرابط")
            SnackBar.dismiss()
        }

        function test_rowWritesWaitWhileTheRowIsBusy() {
            open({ waiting: [row(40, 1, "scheduled")] })
            desk.busyAppointments = [40]
            const menu = openMenuOf(40)
            const disabled = []
            for (let i = 0; i < menu.count; ++i)
                if (!menu.itemAt(i).enabled)
                    disabled.push(menu.itemAt(i).key)
            compare(disabled, ["fast_checkin_collect", "toggle_vip", "call_in", "complete"])
            menu.close()
        }

        function test_hubRowsSaySoAndOfferNoQuickEdit() {
            for (const arabic of [true, false]) {
                setArabic(arabic)
                open({ waiting: [row(41, 1, "scheduled")], queueFromHub: true })
                verify(findChild(view, "hubNotice").visible)
                const menu = openMenuOf(41)
                verify(!menuItem(menu, "quick_edit").enabled)
                verify(menuItem(menu, "vitals").enabled)
                menu.close()
                tryCompare(menu, "visible", false)
            }
            desk.state = fixtures.state({ waiting: [row(41, 1, "scheduled")] })
            verify(!findChild(view, "hubNotice").visible)
            verify(!findChild(view, "offlineNotice").visible)
        }

        function test_savedCopySaysItIsOffline() {
            open({ waiting: [row(41, 1, "scheduled")], queueFromCache: true })
            verify(findChild(view, "offlineNotice").visible)
            verify(findChild(view, "offlineNotice").text.startsWith("لا اتصال بالخادم"))
            verify(!findChild(view, "hubNotice").visible)
            // The quick edit stays: the rows are this desk's own.
            const menu = openMenuOf(41)
            verify(menuItem(menu, "quick_edit").enabled)
            menu.close()
            tryCompare(menu, "visible", false)
        }

        // A copy shown in place of a reply that could not be read (more rows
        // than any day, say) says so, not that the server is out of reach.
        function test_savedCopyForAnUnreadableReplySaysSo() {
            for (const arabic of [true, false]) {
                setArabic(arabic)
                open({ waiting: [row(41, 1, "scheduled")], queueFromCache: true, queueReplyUnreadable: true })
                const notice = findChild(view, "offlineNotice")
                verify(notice.visible)
                verify(notice.text.startsWith(arabic ? "تعذرت قراءة رد الخادم" : "The server's reply with today's queue could not be read"),
                       notice.text)
                verify(!notice.text.includes(arabic ? "لا اتصال" : "No connection"))
            }
        }

        function test_emptyCardOpensTheWalkIn() {
            for (const arabic of [true, false]) {
                setArabic(arabic)
                open({})
                const card = findChild(view, "emptyCard")
                tryVerify(() => card.visible)
                const button = findChild(card, "quickAddButton")
                compare(button.text, arabic ? "إضافة مريض فوري" : "Quick Add Walk-in")
                mouseClick(button)
                const onCreated = fakes.last("showQuickAddPatientDialog")[0]
                const before = desk.count("refreshFrontDesk")
                onCreated()
                compare(desk.count("refreshFrontDesk"), before + 1)
            }
        }

        function test_appBarButtons() {
            open({ waiting: rows(2, 1) })
            mouseClick(findChild(view, "liveTvButton"))
            compare(fakes.last("push"), ["/reception/tv"])
            mouseClick(findChild(view, "refreshButton"))
            compare(desk.count("refreshFrontDesk"), 1)
            compare(findChild(view, "liveTvButton").Accessible.name, "شاشة العرض المباشرة (Live TV)")
        }

        function test_pullPastTheTopReloadsAndWaits() {
            open({ waiting: rows(40, 1) })
            desk.holdRefresh = true
            const tab = findChild(view, "queueBoardTab")
            const list = findChild(view, "queueList")
            // A short pull springs back without reloading.
            mouseDrag(list, list.width / 2, 120, 0, 30, Qt.LeftButton, Qt.NoModifier, 40)
            tryVerify(() => !list.moving)
            compare(desk.count("refreshFrontDesk"), 0)
            mouseDrag(list, list.width / 2, 120, 0, 320, Qt.LeftButton, Qt.NoModifier, 40)
            tryVerify(() => desk.count("refreshFrontDesk") === 1)
            verify(tab.refreshing)
            verify(findChild(view, "pullIndicator").visible)
            desk.releaseRefreshes()
            tryVerify(() => !tab.refreshing)
        }

        function test_boardKeepsItsRowsAndScrollAcrossRefreshes() {
            const first = rows(40, 1)
            open({ waiting: first })
            const list = findChild(view, "queueList")
            list.contentY = 1200
            waitForRendering(list)
            const before = list.contentY
            const shown = list.itemAt(list.width / 2, before + 200)
            verify(shown !== null)
            const id = shown.appointmentId
            // The reload brings one row with a new status.
            const next = rows(40, 1)
            next[id - 1].status = "waiting"
            desk.state = fixtures.state({ waiting: next })
            compare(list.contentY, before)
            compare(list.itemAt(list.width / 2, before + 200), shown)
            compare(shown.queueStatus, "waiting")
            verify(!findChild(shown, "checkInButton").visible)
        }

        function test_longNamesElideAndKeepTheButtonsOnTheRow() {
            root.width = 1024
            open({ waiting: [row(60, 1, "scheduled", { is_vip: true,
                   patient: { full_name: "عبدالرحمن محمد عبدالله الحسيني الشمري القحطاني الزهراني العتيبي المطيري الدوسري الغامدي السبيعي الحربي العنزي الشهري", allergies: "" } })] })
            const item = boardRow(60)
            const name = findChild(item, "patientName")
            verify(name.truncated)
            const button = findChild(item, "checkInButton")
            const menu = item.menuButton
            const inRow = control => {
                const p = control.mapToItem(item, 0, 0)
                return p.x >= 0 && p.x + control.width <= item.width
            }
            verify(inRow(button))
            verify(inRow(menu))
            verify(findChild(item, "vipTag").visible)
            root.width = 1366
        }

        // What has the keyboard: a chip by its name, a row's stop by its
        // kind and the row's appointment id, or "outside" the board.
        function focused() {
            const item = root.Window.activeFocusItem
            const board = findChild(view, "queueBoardTab")
            let inside = false
            for (let up = item; up && !inside; up = up.parent)
                inside = up === board
            if (!inside)
                return "outside"
            if (item.objectName.indexOf("chip") === 0)
                return item.objectName
            for (let up = item; up; up = up.parent)
                if (up.objectName.indexOf("queueRow_") === 0)
                    return (up === item ? "row" : item.objectName) + " " + up.appointmentId
            return item.objectName
        }
        // The focused stop shows its ring and stands whole in the list.
        function verifyShown(label) {
            const item = root.Window.activeFocusItem
            verify(findChild(item, "focusRing").visible, label + " shows no ring")
            const list = findChild(view, "queueList")
            const top = item.mapToItem(list, 0, 0).y
            verify(top >= 0 && top + item.height <= list.height + 0.5, label + " is out of view at " + top)
        }

        // Tab goes through the chips, then the rows in the order they are
        // drawn (those below the fold too, scrolled into view), each stop with
        // its ring, then out of the board; Backtab the same way back.
        function test_tabGoesThroughTheChipsThenTheRows_data() {
            return [ { tag: "Arabic", arabic: true }, { tag: "English", arabic: false } ]
        }
        function test_tabGoesThroughTheChipsThenTheRows(data) {
            setArabic(data.arabic)
            const waiting = rows(24, 71)
            waiting[1].status = "waiting"
            open({ inChair: [row(70, 1, "with_doctor")], waiting: waiting,
                   doctorList: [{ id: 1, full_name: "Lina" }, { id: 2, full_name: "Omar" }] })
            const expected = ["chipAll", "chip0", "chip1", "row 70", "menuButton 70"]
            for (const entry of waiting) {
                expected.push("row " + entry.id)
                if (entry.status === "scheduled")
                    expected.push("checkInButton " + entry.id)
                expected.push("menuButton " + entry.id)
            }
            findChild(view, "tab0").forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 6 && focused() === "outside"; ++i)
                keyClick(Qt.Key_Tab)
            const forward = [focused()]
            verifyShown(forward[0])
            for (let i = 1; i < expected.length + 1; ++i) {
                keyClick(Qt.Key_Tab)
                forward.push(focused())
                if (forward[i] !== "outside")
                    verifyShown(forward[i])
            }
            compare(forward, expected.concat(["outside"]))
            const backward = []
            for (let i = 0; i < expected.length + 1; ++i) {
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                backward.push(focused())
                if (backward[i] !== "outside")
                    verifyShown(backward[i])
            }
            compare(backward, expected.slice().reverse().concat(["outside"]))
        }

        // On a row: Up and Down go to the rows around it (scrolled into view),
        // Return checks it in, Space opens its menu; Space or Return on its
        // buttons presses them for their own row. A click takes no focus.
        function test_rowKeys_data() {
            return [ { tag: "Space", key: Qt.Key_Space }, { tag: "Return", key: Qt.Key_Return } ]
        }
        function test_rowKeys(data) {
            open({ waiting: rows(40, 70) })
            const list = findChild(view, "queueList")
            mouseClick(findChild(boardRow(71), "checkInButton"))
            compare(desk.last("checkInAppointment"), [71])
            verify(!findChild(boardRow(71), "checkInButton").activeFocus)
            findChild(view, "boardStart").forceActiveFocus(Qt.TabFocusReason)
            compare(focused(), "row 70")
            keyClick(Qt.Key_Down)
            compare(focused(), "row 71")
            keyClick(Qt.Key_Return)
            compare(desk.last("checkInAppointment"), [71])
            keyClick(Qt.Key_Space)
            const menu = findChild(view, "rowMenu")
            tryCompare(menu, "opened", true)
            compare(menu.entry.appointmentId, 71)
            menu.close()
            tryCompare(menu, "visible", false)
            compare(focused(), "row 71")
            for (let i = 0; i < 25; ++i)
                keyClick(Qt.Key_Down)
            compare(focused(), "row 96")
            verifyShown("row 96")
            keyClick(Qt.Key_Up)
            compare(focused(), "row 95")

            keyClick(Qt.Key_Tab)
            compare(focused(), "checkInButton 95")
            keyClick(data.key)
            compare(desk.last("checkInAppointment"), [95])
            keyClick(Qt.Key_Tab)
            compare(focused(), "menuButton 95")
            keyClick(data.key)
            tryCompare(menu, "opened", true)
            compare(menu.entry.appointmentId, 95)
            menu.close()
            tryCompare(menu, "visible", false)
        }

        // A dialog chosen from a row's menu gives the keyboard back to that
        // row's menu button when it closes.
        function test_aClosedDialogGivesTheFocusBack() {
            open({ waiting: rows(3, 70) })
            fakes.dialog = plainDialog
            findChild(view, "boardStart").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            compare(focused(), "menuButton 71")
            keyClick(Qt.Key_Space)
            const menu = findChild(view, "rowMenu")
            tryCompare(menu, "opened", true)
            const insurance = menuItem(menu, "insurance")
            insurance.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(fakes.last("showInsuranceCheckDialog"), ["571"])
            tryCompare(Overlays, "openCount", 1)
            tryCompare(menu, "visible", false)
            verify(focused() === "outside")
            Overlays.closeCurrentRoute()
            tryVerify(() => focused() === "menuButton 71")
            verifyShown("menuButton 71")
        }

        // However the row menu opened (Space on its button, a click), it gives
        // the keyboard back to its button when it closes: with the ring when
        // a key closed it (Escape, an entry chosen by key), without it after
        // a click outside or on an entry.
        function test_aClosedRowMenuGivesItsButtonBack_data() {
            return [
                { tag: "Space, Escape", byKey: true, close: "escape", ring: true },
                { tag: "click, Escape", byKey: false, close: "escape", ring: true },
                { tag: "Space, entry by key", byKey: true, close: "entryKey", ring: true },
                { tag: "click, entry clicked", byKey: false, close: "entryClick", ring: false },
                { tag: "click, click outside", byKey: false, close: "outside", ring: false }
            ]
        }
        function test_aClosedRowMenuGivesItsButtonBack(data) {
            open({ waiting: rows(3, 70) })
            const button = boardRow(71).menuButton
            const menu = findChild(view, "rowMenu")
            if (data.byKey) {
                findChild(view, "boardStart").forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Down)
                keyClick(Qt.Key_Tab)
                keyClick(Qt.Key_Tab)
                compare(focused(), "menuButton 71")
                keyClick(Qt.Key_Space)
            } else {
                findChild(view, "tab0").forceActiveFocus(Qt.TabFocusReason)
                mouseClick(button)
            }
            tryCompare(menu, "opened", true)
            const vip = menuItem(menu, "toggle_vip")
            if (data.close === "escape") {
                keyClick(Qt.Key_Escape)
            } else if (data.close === "entryKey") {
                vip.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Return)
            } else if (data.close === "entryClick") {
                mouseClick(vip)
            } else {
                mouseClick(view, view.width / 2, view.height - 40)
            }
            tryCompare(menu, "visible", false)
            if (data.close.indexOf("entry") === 0)
                compare(desk.last("vipFastTrack"), [71])
            tryVerify(() => focused() === "menuButton 71")
            compare(findChild(button, "focusRing").visible, data.ring)
        }

        // The lookup tab: Tab from the tab bar reaches its field.
        function test_tabReachesTheLookupField() {
            open({ waiting: rows(3, 70) })
            const tabs = findChild(view, "tabs")
            tabs.currentIndex = 1
            findChild(view, "tab1").forceActiveFocus(Qt.TabFocusReason)
            const field = findChild(view, "lookupField")
            for (let i = 0; i < 5 && !field.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(field.activeFocus)
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(desk.last("searchPatients"), ["ab"])
        }

        // Answers arriving while the receptionist types leave the field, its
        // text and its focus where they are.
        function test_typingThroughAnswersKeepsTheField() {
            open({ waiting: rows(1, 1) }, 1)
            const field = findChild(view, "lookupField")
            field.forceActiveFocus(Qt.TabFocusReason)
            const keys = [Qt.Key_7, Qt.Key_7, Qt.Key_2, Qt.Key_0]
            for (let i = 0; i < keys.length; ++i) {
                keyClick(keys[i])
                desk.state = fixtures.state({ waiting: rows(1, 1),
                                              searchResults: [{ id: 10 + i, full_name: "Huda " + i }] })
                tryVerify(() => findChild(findChild(view, "lookupResults"), "result0") !== null)
            }
            verify(field.activeFocus)
            compare(field.text, "7720")
            compare(desk.last("searchPatients"), ["7720"])
        }

        function test_lookupCards_data() {
            return [ { tag: "Arabic", arabic: true, book: "حجز و POS" },
                     { tag: "English", arabic: false, book: "Book & POS" } ]
        }
        function test_lookupCards(data) {
            setArabic(data.arabic)
            const found = [{ id: 3, full_name: "Huda", phone: 771234567, national_id: "A-77" },
                           { id: 4, full_name: "Nadia" }]
            open({ waiting: rows(1, 1), searchResults: found }, 1)
            const results = findChild(view, "lookupResults")
            tryVerify(() => findChild(results, "result1") !== null)
            compare(findChild(findChild(results, "result0"), "resultSubtitle").text, "771234567 • A-77")
            // "No ID" has one text for both languages.
            compare(findChild(findChild(results, "result1"), "resultSubtitle").text, " • No ID")
            // A queue reload keeps the result cards as they are.
            const card = findChild(results, "result1")
            desk.state = fixtures.state({ waiting: rows(2, 1), searchResults: found })
            compare(findChild(results, "result1"), card)
            const book = findChild(findChild(results, "result1"), "bookPosButton")
            compare(book.text, data.book)
            mouseClick(book)
            compare(fakes.last("showPosBookingSheet"), [{ id: 4, full_name: "Nadia" }])

            const field = findChild(view, "lookupField")
            field.text = "Hu"
            compare(desk.last("searchPatients"), ["Hu"])
            const clear = findChild(view, "clearButton")
            verify(clear.visible)
            mouseClick(clear)
            compare(field.text, "")
            compare(desk.last("searchPatients"), [""])
            verify(!clear.visible)
        }

        // "No matching patient" stands only while the state says the typed
        // text's lookup answered with none.
        function test_lookupWithNoMatchSaysSo_data() {
            return [ { tag: "Arabic", arabic: true, text: "لا يوجد مريض مطابق" },
                     { tag: "English", arabic: false, text: "No matching patient" } ]
        }
        function test_lookupWithNoMatchSaysSo(data) {
            setArabic(data.arabic)
            open({ waiting: rows(1, 1) }, 1)
            const line = findChild(view, "noMatchText")
            verify(!line.visible)
            desk.state = fixtures.state({ waiting: rows(1, 1), searchMatchedNone: true })
            tryVerify(() => line.visible)
            compare(line.text, data.text)
            desk.state = fixtures.state({ waiting: rows(1, 1), searchResults: [{ id: 3, full_name: "Huda" }] })
            verify(!line.visible)
        }
    }
}
