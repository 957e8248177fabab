import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle

// The quick-actions panel in a window: its toggle, what a shortcut opens and
// with which arguments, and the keyboard.
Item {
    id: root
    width: 1366
    height: 768

    QuickActionsPanel {
        id: panel
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 24
        location: AppRouter.path
    }
    OverlayHost { id: host }

    // A panel of its own location, at the left, for a signed-in role.
    Component {
        id: panelComponent
        QuickActionsPanel {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 24
        }
    }

    // Whether the panel was still open when an overlay was asked for.
    property var openWhenOverlayAsked: []
    Connections {
        target: Overlays
        function onOpenRequested() { root.openWhenOverlayAsked.push(panel.open) }
    }

    function shown() { return Settle.topOverlay(host) }
    // The QML type, and so the file, of an overlay's content.
    function typeName(item) {
        const found = String(item).match(/^([A-Za-z0-9]+?)(_QMLTYPE_[0-9]+)?\(/)
        return found ? found[1] : String(item)
    }
    function setArabic(arabic) {
        if (AppLocale.isArabic !== arabic)
            AppLocale.toggleLocale()
    }

    TestCase {
        name: "QuickActionsPanel"
        when: windowShown

        function toggle() { return findChild(panel, "quickActionsToggle") }
        function row(label) { return findChild(panel, "quickAction_" + label) }

        function openAt(location) {
            AppRouter.go(location)
            mouseClick(toggle())
            verify(panel.open)
            tryVerify(() => findChild(panel, "quickActionsState").value === 1)
            // The rows are laid out at the next frame.
            tryVerify(() => findChild(panel, "quickActionsList").height > 0)
        }
        function tap(label) {
            const target = row(label)
            verify(target, "no row " + label)
            findChild(panel, "quickActionsList").ensureVisible(target)
            mouseClick(target)
        }

        function init() {
            setArabic(false)
            root.openWhenOverlayAsked = []
        }
        function cleanup() {
            panel.collapseQuickActions()
            // The rows of a closed panel go at the next turn of the event loop.
            wait(10)
            // A closed overlay's barrier fades out before the next test clicks.
            if (Overlays.openCount > 0) {
                while (Overlays.openCount > 0)
                    Overlays.closeCurrentRoute()
                wait(300)
            }
            while (SnackBar.showing)
                SnackBar.dismiss()
            SelectedToothProvider.fdi = 11
            if (AuthNotifier.state.isAuthenticated)
                signOut()
            backend.clear()
            links.clear()
        }

        function test_togglingTwiceQuicklyLeavesItClosed() {
            AppRouter.go("/home")
            mouseClick(toggle())
            mouseClick(toggle())
            verify(!panel.open)
            compare(row("Quick Add Patient"), null)
            const dial = findChild(panel, "quickActionsState")
            verify(!dial.opening)
            tryCompare(dial, "value", 0)
        }

        function test_aShortcutClosesThePanelFirstAndOpensForTheSelectedTooth() {
            SelectedToothProvider.fdi = 36
            openAt("/cockpit?record_pk=5")
            tap("Root Canal Workflow")
            verify(!panel.open)
            compare(root.openWhenOverlayAsked, [false])
            tryVerify(() => shown() !== null)
            const sheet = shown()
            compare(typeName(sheet), "PathwaySheet")
            compare(sheet.category, "rct")
            compare(sheet.recordId, 5)
            compare(sheet.tooth, 36)
        }

        // A long list opens at its first row, its scroll bar shown beside
        // it (not over the rows) as the cue that more follow; opened again
        // after a scroll, it starts at the top again.
        function test_aLongListOpensAtItsTop() {
            // 0.45 of this height holds fewer rows than the default twelve.
            root.height = 500
            openAt("/home")
            const list = findChild(panel, "quickActionsList")
            verify(list.contentHeight > list.height)
            verify(list.height <= 0.45 * root.Window.height + 0.5)
            compare(list.contentY, 0)
            const bar = findChild(panel, "quickActionsScrollBar")
            verify(bar.visible)
            verify(bar.mapToItem(list, bar.width, 0).x <= 0)
            list.contentY = list.contentHeight - list.height
            panel.toggleQuickActions()
            panel.toggleQuickActions()
            tryCompare(list, "contentY", 0)
            root.height = 768
        }

        function test_aShortcutWithoutItsRecordOpensNothing_data() {
            return [
                { tag: "root canal without a record", location: "/cockpit", label: "Root Canal Workflow" },
                { tag: "implant stability", location: "/advanced-suite?record_pk=3", label: "Implant ISQ & 10y Warranty" },
                { tag: "write-off", location: "/wms", label: "Material Scrap Write-Off" },
                { tag: "booking without a patient", location: "/reception/queue", label: "Pre-Encounter Booking POS" },
                { tag: "care card with a record only", location: "/cockpit?record_pk=5", label: "Send Post-Op WhatsApp Card" },
                { tag: "care card without a name", location: "/cockpit?record_pk=5&patient_pk=101",
                  label: "Send Post-Op WhatsApp Card" },
            ]
        }
        function test_aShortcutWithoutItsRecordOpensNothing(data) {
            openAt(data.location)
            tap(data.label)
            verify(!panel.open)
            compare(SnackBar.text, "Not available here")
            compare(String(SnackBar.colour), String(SnackBar.errorColour))
            wait(100)
            compare(Overlays.openCount, 0)
        }

        // Each shortcut on a location that offers it, and what appears:
        // `opens` the overlay's QML type, with `props` among its properties;
        // `link` a link handed to the platform; `post` a request and its
        // green text; `nothing` for the three that only close the panel.
        function test_everyShortcutOpensWhatItNames_data() {
            return [
                { tag: "Quick Add Patient", location: "/home", opens: "QuickAddPatientDialog" },
                { tag: "Add New Dentist", location: "/home", opens: "AddDentistDialog" },
                { tag: "Intake Stock Batch", location: "/wms", opens: "StockIntakeDialog",
                  get: "/api/dental/wms/stores/", reply: { status: "success", data: [{ id: 4, name: "WH" }] },
                  props: { storeId: 4 } },
                { tag: "Hire Receptionist", location: "/reception/queue", opens: "HireReceptionistDialog" },
                { tag: "AI X-Ray Vision Scan", location: "/cockpit?record_pk=5", opens: "RadiologyAiSheet",
                  props: { orderId: 5 } },
                { tag: "Advance Deposit", location: "/commissions", opens: "AdvanceDepositDialog" },
                { tag: "Quick Ad-Hoc Charge", location: "/reception/pos", opens: "AdHocChargeDialog" },
                { tag: "Issue Sick Leave", location: "/workspace/12", opens: "SickLeaveDialog",
                  props: { appointmentId: 12, patientName: "المريض السريري" } },
                { tag: "Material Scrap Write-Off", location: "/wms", notAvailable: true },
                { tag: "Code Blue Emergency", location: "/reception/queue", opens: "CodeBlueDialog" },
                { tag: "Pre-Encounter Booking POS", location: "/home", notAvailable: true },
                { tag: "Voice Assistant Scribe", location: "/cockpit?record_pk=5", opens: "VoiceScribeScreen",
                  props: { recordId: 5 } },
                { tag: "Smart Health Passport", location: "/plans", opens: "HealthPassportSheet" },
                { tag: "Emergency Hotline (195)", location: "/home", link: "tel:195" },
                { tag: "Scan Implant UDI", location: "/cockpit?record_pk=5", opens: "ImplantUdiScanDialog" },
                { tag: "Send Post-Op WhatsApp Card", location: "/cockpit?record_pk=5&patient_pk=101&name=%D8%B3%D8%A7%D8%B1%D8%A9",
                  opens: "PostOpCareCardSheet", props: { patientId: 101, patientName: "سارة" } },
                { tag: "Root Canal Workflow", location: "/cockpit?record_pk=5", opens: "PathwaySheet",
                  props: { category: "rct", recordId: 5, tooth: 11 } },
                { tag: "Composite Restoration", location: "/cockpit?record_pk=5", opens: "PathwaySheet",
                  props: { category: "restorative", recordId: 5, tooth: 11 } },
                { tag: "Seed Turnkey Supplies Pack", location: "/wms",
                  post: "/dental_financial/stores/ajax/seed-turnkey-supplies/" },
                { tag: "Commission Simulator", location: "/commissions", nothing: true },
                { tag: "Create Phased Plan", location: "/plans", nothing: true },
                { tag: "Quick Add Dental Lab", location: "/lab-orders", nothing: true },
                { tag: "Implant ISQ & 10y Warranty", location: "/advanced-suite?record_pk=3", notAvailable: true },
                { tag: "Tooth Prognosis Scoring", location: "/advanced-suite?record_pk=3", opens: "ToothPrognosisSheet" },
            ]
        }
        function test_everyShortcutOpensWhatItNames(data) {
            if (data.post)
                backend.reply("POST", data.post, 200, JSON.stringify({ status: "success", message: "seeded" }))
            if (data.get)
                backend.reply("GET", data.get, 200, JSON.stringify(data.reply))
            openAt(data.location)
            tap(data.tag)
            verify(!panel.open)
            if (data.opens) {
                tryVerify(() => shown() !== null)
                compare(typeName(shown()), data.opens)
                for (const key in data.props || {})
                    compare(shown()[key], data.props[key], key)
            } else if (data.link) {
                compare(links.launched(), [data.link])
            } else if (data.post) {
                tryCompare(SnackBar, "text", "seeded")
                compare(String(SnackBar.colour), String(SnackBar.successColour))
                compare(backend.count("POST", data.post), 1)
            } else if (data.notAvailable) {
                compare(SnackBar.text, "Not available here")
            } else {
                wait(100)
                compare(Overlays.openCount, 0)
                verify(!SnackBar.showing)
            }
        }

        function signInAs(role) {
            backend.reply("POST", "/api/token/", 200, JSON.stringify({
                status: "success", access: "a-1", refresh: "r-1",
                user_profile: { id: 101, full_name: "Khaled", role: role } }))
            let done = false
            AuthNotifier.signIn("user", "pw").then(() => done = true)
            tryVerify(() => done)
            verify(AuthNotifier.state.isAuthenticated)
        }
        function signOut() {
            let done = false
            AuthNotifier.signOut().then(() => done = true)
            tryVerify(() => done)
        }

        // The signed-in role sees only the shortcuts of the areas its
        // navigation shows; a patient pressing Code Blue is no longer
        // possible, and where a role has none the toggle is not shown.
        function test_aRoleGetsOnlyTheShortcutsOfItsAreas_data() {
            return [
                { tag: "patient at the front desk", role: "PATIENT", location: "/reception/queue",
                  rows: ["Smart Health Passport"] },
                { tag: "patient on the dossier", role: "PATIENT", location: "/dossier",
                  rows: ["Smart Health Passport", "Emergency Hotline (195)"] },
                { tag: "patient at the lab: none", role: "PATIENT", location: "/lab-orders", rows: [] },
                { tag: "lab on its orders", role: "DENTAL_LAB", location: "/lab-orders", rows: ["Quick Add Dental Lab"] },
                { tag: "laboratory at the stores: none", role: "LABORATORY", location: "/wms", rows: [] },
                { tag: "receptionist at the desk", role: "RECEPTIONIST", location: "/reception/queue",
                  rows: ["Quick Add Patient", "Hire Receptionist", "Pre-Encounter Booking POS", "Advance Deposit",
                         "Quick Ad-Hoc Charge", "Smart Health Passport", "Code Blue Emergency"] }
            ]
        }
        function test_aRoleGetsOnlyTheShortcutsOfItsAreas(data) {
            signInAs(data.role)
            const own = createTemporaryObject(panelComponent, root, { location: data.location })
            verify(own)
            compare(own.visible, data.rows.length > 0)
            compare(own.hasActions, data.rows.length > 0)
            if (data.rows.length > 0) {
                mouseClick(findChild(own, "quickActionsToggle"))
                verify(own.open)
                tryVerify(() => findChild(own, "quickActionsState").value === 1)
                const all = ["Quick Add Patient", "Add New Dentist", "Intake Stock Batch", "Hire Receptionist",
                             "AI X-Ray Vision Scan", "Advance Deposit", "Quick Ad-Hoc Charge", "Issue Sick Leave",
                             "Material Scrap Write-Off", "Code Blue Emergency", "Pre-Encounter Booking POS",
                             "Voice Assistant Scribe", "Smart Health Passport", "Emergency Hotline (195)",
                             "Quick Add Dental Lab"]
                for (const label of all)
                    compare(findChild(own, "quickAction_" + label) !== null, data.rows.indexOf(label) >= 0, label)
                own.collapseQuickActions()
            }
            wait(50)
            compare(backend.count("POST", "/api/hospital/emergency/code-blue/"), 0)
        }

        function test_keyboardReachesEveryRowAndEscapeCloses() {
            setArabic(true)
            AppRouter.go("/reception/queue")
            root.forceActiveFocus()
            toggle().forceActiveFocus(Qt.TabFocusReason)
            verify(findChild(toggle(), "focusRing").visible)
            compare(toggle().Accessible.name, "الإجراءات السريعة")
            keyClick(Qt.Key_Space)
            verify(panel.open)
            const labels = ["إضافة مريض فوري", "تعيين موظف استقبال", "حجز ودفع مسبق (POS)", "سند قبض دفعة مقدمة",
                            "إضافة بند مباشر للفاتورة", "إصدار إجازة مرضية", "جواز Nuvela الذكي (QR Pass)",
                            "نداء طوارئ وإنعاش (Code Blue)"]
            for (const label of labels) {
                keyClick(Qt.Key_Tab)
                const focused = root.Window.activeFocusItem
                compare(focused.Accessible.name, label)
                verify(findChild(focused, "focusRing").visible)
            }
            keyClick(Qt.Key_Escape)
            verify(!panel.open)
            verify(toggle().activeFocus)
        }

        function test_theKeyboardRunsTheFocusedRow() {
            AppRouter.go("/home")
            root.forceActiveFocus()
            toggle().forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            verify(!panel.open)
            tryVerify(() => shown() !== null)
            compare(typeName(shown()), "QuickAddPatientDialog")
        }
    }
}
