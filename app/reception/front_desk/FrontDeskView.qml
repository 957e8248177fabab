import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The front desk's frame for a notifier: the app bar with Live TV and
// refresh, the three tabs (queue board, lookup, till) and the row menu's
// actions. It keeps no queue data of its own: the board is a model fed from
// the notifier's state. The notifier, the launchers, the links, the
// point-of-sale launcher and the router are properties so that tests can
// hand in fakes.
Page {
    id: view
    required property FrontDeskNotifier desk
    property int initialTab: 0
    property ReceptionLaunchers launchers: ReceptionLaunchers
    property FrontDeskActions actions: FrontDeskActions
    property OperationsLaunchers pos: OperationsLaunchers
    property Navigation router: Navigation

    readonly property bool arabic: AppLocale.isArabic
    readonly property alias board: boardModel
    readonly property alias currentTab: tabs.currentIndex
    // The progress indicator stands for all three tabs only while nothing
    // waits: a reload with waiting rows (a doctor filter, say) keeps the tabs.
    readonly property bool showsSpinner: boardModel.state.isLoading && boardModel.waitingCount === 0
    property bool started: false
    property bool tillShown: initialTab === 2

    objectName: "frontDeskView"
    background: Rectangle { color: AppTheme.pageBackground }

    QueueBoardModel {
        id: boardModel
        state: view.desk.state
        busyAppointments: view.desk.busyAppointments
    }

    // The front desk loads once, after its first frame.
    Connections {
        target: view.Window.window
        enabled: !view.started
        function onFrameSwapped() {
            view.started = true
            view.desk.initFrontDesk()
        }
    }

    function refresh() {
        return view.desk.refreshFrontDesk()
    }

    function openLiveTv() {
        view.router.push("/reception/tv")
    }

    function openWalkIn() {
        view.launchers.showQuickAddPatientDialog(() => view.desk.refreshFrontDesk())
    }

    // Today's local date as yyyy-MM-dd, in Western digits.
    function todayText() {
        const now = new Date()
        const two = n => (n < 10 ? "0" : "") + n
        return now.getFullYear() + "-" + two(now.getMonth() + 1) + "-" + two(now.getDate())
    }

    // One key of the row menu for the row `entry` (a LiveQueueEntry). None
    // shows a message: the board changes with the reload after a write.
    // An entry that needs an id the row lacks does nothing.
    function runRowAction(key, entry) {
        if (!rowMenu.offers(key, entry))
            return
        const id = entry.appointmentId
        const card = entry.patientCard
        switch (key) {
        case "fast_checkin_collect": view.desk.fastCheckInAndCollect(id); break
        case "pre_pos":
            view.pos.showPosBookingSheet({ id: card.patientId, patient_id: card.patientId,
                                               full_name: card.fullName, phone: card.phone })
            break
        case "toggle_vip": view.desk.vipFastTrack(id); break
        case "vitals": view.launchers.showTriageVitalsSheet(id, card.fullName); break
        case "follow_up":
            view.launchers.showAppointmentFollowUpSheet(todayText(), id, entry.timeSlot, entry.doctorName,
                                                        card.fullName)
            break
        case "quick_edit":
            view.launchers.showPatientQuickEditSheet({ full_name: card.fullName, phone: card.phone,
                                                       allergies: card.allergies, gender: card.gender },
                                                     card.patientId)
            break
        case "insurance": view.launchers.showInsuranceCheckDialog(card.patientId); break
        case "print_a4": view.actions.printMedicalReport(id); break
        case "call_in": view.desk.setAppointmentStatus(id, "with_doctor"); break
        case "complete": view.desk.setAppointmentStatus(id, "completed"); break
        }
    }

    header: ColumnLayout {
        spacing: 0

        AppBar {
            Layout.fillWidth: true
            background: Rectangle { color: Brand.darkColor }
            titleItem: BrandedTitle {
                title: view.arabic ? "مكتب الاستقبال وطابور كراسي الأسنان" : "Dental Front Desk & Queue"
            }
            AppBarButton {
                objectName: "liveTvButton"
                compact: true
                ringColor: AppTheme.onColor
                iconName: "tv"
                tip: view.arabic ? "شاشة العرض المباشرة (Live TV)" : "Launch Live TV"
                onClicked: view.openLiveTv()
            }
            AppBarButton {
                objectName: "refreshButton"
                compact: true
                ringColor: AppTheme.onColor
                iconName: "refresh"
                tip: view.arabic ? "تحديث البيانات" : "Refresh"
                onClicked: view.refresh()
            }
        }

        TabBar {
            id: tabs
            objectName: "tabs"
            Layout.fillWidth: true
            currentIndex: view.initialTab
            onCurrentIndexChanged: if (currentIndex === 2) view.tillShown = true
            Material.accent: Brand.accentColor
            background: Rectangle { color: Brand.darkColor }

            // The model does not change with the language, only the texts:
            // a new model would rebuild the tabs and select the first one.
            Repeater {
                model: [{ ar: "طابور كراسي اليوم", en: "Operatory Queue" },
                        { ar: "البحث والحجز الفوري", en: "Book & Register" },
                        { ar: "الصندوق والورديات", en: "POS & Cashier Till" }]
                TabButton {
                    required property var modelData
                    required property int index
                    objectName: "tab" + index
                    text: view.arabic ? modelData.ar : modelData.en
                    Accessible.name: text
                    font.pointSize: AppTheme.pointSize(13.5)
                    font.weight: Font.Bold
                    font.capitalization: Font.MixedCase
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: parent.text
                        font: parent.font
                        color: parent.checked ? AppTheme.onColor : Qt.rgba(1, 1, 1, 0.7)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }
                    FocusRing { border.color: AppTheme.onColor; outset: -3 }
                }
            }
        }
    }

    LoadingSpinner {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        visible: view.showsSpinner
    }

    StackLayout {
        objectName: "tabPages"
        anchors.fill: parent
        visible: !view.showsSpinner
        currentIndex: tabs.currentIndex

        QueueBoardTab {
            board: boardModel
            desk: view.desk
            onRowMenuRequested: (row, anchor) => view.openRowMenu(row, anchor)
            onWalkInRequested: view.openWalkIn()
        }

        PatientLookupTab {
            desk: view.desk
            pos: view.pos
        }

        // The till is built when its tab is first shown.
        Loader {
            objectName: "tillTab"
            active: view.tillShown
            sourceComponent: CashierTillTab {
                desk: view.desk
                state: view.desk.state
                isArabic: view.arabic
            }
        }
    }

    QueueRowMenu {
        id: rowMenu
        board: boardModel
        onActionChosen: (key, entry) => view.runRowAction(key, entry)
    }

    // Opens the row menu of the board's row `row` under `anchor`, its menu
    // button. The keyboard goes back to the row when a key on the row opened
    // it, else to the button: a click gives the button the keyboard too
    // (without a ring), so the menu, and a dialog chosen from it, give it
    // back there.
    function openRowMenu(row, anchor) {
        rowMenu.entry = boardModel.entryAt(row)
        const focused = view.Window.activeFocusItem
        let onRow = false
        for (let up = anchor.parent; up && !onRow; up = up.parent)
            onRow = up === focused && focused.activeFocusOnTab
        if (!onRow && !anchor.activeFocus)
            anchor.forceActiveFocus(Qt.MouseFocusReason)
        rowMenu.returnMark = FocusReturn.mark(onRow ? focused : anchor)
        rowMenu.returnScope = view
        rowMenu.popup(anchor, 0, anchor.height)
    }
}
