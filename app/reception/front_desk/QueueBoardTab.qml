import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The queue board: the counts card, the doctor chips, then every row in a
// chair and every waiting row (or the empty card), in a list that reloads
// when pulled down past its top. The rows come from the board model, so a
// reload updates rows in place and the list keeps its scroll position.
// Keyboard: Tab goes through the chips, then the rows in the order they are
// drawn (each row, its Check In, its menu button), scrolling a row into view
// as it takes the focus; Backtab the same way back. The list lays this chain
// itself: it makes its rows as they scroll into view, so the window's chain
// would meet only those, in the order they were made. Two stops without a
// look stand at the board's ends, where the window's chain enters it.
Item {
    id: tab
    required property QueueBoardModel board
    required property FrontDeskNotifier desk
    readonly property alias list: list
    // How far the list must be pulled past its top to reload.
    property real pullDistance: 72
    property bool refreshing: false
    readonly property bool arabic: AppLocale.isArabic
    readonly property real pulled: Math.max(0, -list.verticalOvershoot)

    // The row `row`'s menu, to open under `anchor`; the walk-in form.
    signal rowMenuRequested(int row, Item anchor)
    signal walkInRequested()

    objectName: "queueBoardTab"

    // Runs the front desk's reload and waits for it.
    function pullToRefresh() {
        if (refreshing)
            return
        refreshing = true
        const done = () => { tab.refreshing = false }
        desk.refreshFrontDesk().then(done)
    }

    readonly property Item chips: list.headerItem ? list.headerItem.chips : null
    readonly property bool chipsShown: chips !== null && chips.visible
    readonly property Item emptyCard: list.footerItem ? list.footerItem.card : null

    function focusEmptyCard(forward) {
        emptyCard.button.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }
    // The board's first stop, or its last when `last`.
    function enter(last) {
        if (!last && chipsShown)
            chips.focusEnd(false)
        else if (list.count > 0)
            walk.focusRow(last ? list.count - 1 : 0, last)
        else if (emptyCard && emptyCard.visible)
            focusEmptyCard(!last)
        else if (chipsShown)
            chips.focusEnd(true)
        else
            walk.leave(!last)
    }
    function leaveChips(forward) {
        if (!forward)
            walk.leave(false)
        else if (list.count > 0)
            walk.focusRow(0, false)
        else
            enter(true)
    }
    function leaveEmptyCard(forward) {
        if (!forward && chipsShown)
            chips.focusEnd(true)
        else
            walk.leave(forward)
    }

    // Tab and Backtab through the rows; Backtab past the first row goes to
    // the chips, else out of the board.
    RowTabWalk {
        id: walk
        list: list
        start: boardStart
        end: boardEnd
        onPassedFirstRow: {
            if (tab.chipsShown)
                tab.chips.focusEnd(true)
            else
                walk.leave(false)
        }
    }

    // Where the window's chain enters the board, going forward.
    Item {
        id: boardStart
        objectName: "boardStart"
        activeFocusOnTab: true
        onActiveFocusChanged: if (activeFocus) tab.enter(false)
    }

    // The pull indicator, above the list's top while pulled or reloading.
    Item {
        objectName: "pullIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(tab.pulled, tab.pullDistance) / 2 - height / 2 + 8
        width: 36
        height: 36
        z: 2
        visible: tab.pulled > 4 || tab.refreshing
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: AppTheme.surface
            border.color: AppTheme.border
        }
        BusyIndicator {
            anchors.fill: parent
            anchors.margins: 4
            running: tab.refreshing
            visible: tab.refreshing
        }
        MaterialIcon {
            anchors.centerIn: parent
            visible: !tab.refreshing
            name: "refresh"
            size: 22
            color: AppTheme.primary
            rotation: Math.min(tab.pulled / tab.pullDistance, 1) * 270
            opacity: Math.min(tab.pulled / tab.pullDistance, 1)
        }
    }

    ListView {
        id: list
        objectName: "queueList"
        anchors.fill: parent
        topMargin: 16
        bottomMargin: 24
        leftMargin: 16
        rightMargin: 16
        spacing: 10
        clip: true
        model: tab.board
        boundsBehavior: Flickable.DragAndOvershootBounds
        keyNavigationEnabled: false
        currentIndex: -1
        highlightFollowsCurrentItem: false
        Accessible.role: Accessible.List
        Accessible.name: tab.arabic ? "طابور كراسي اليوم" : "Operatory Queue"
        ScrollBar.vertical: ScrollBar {}

        onDragEnded: if (tab.pulled >= tab.pullDistance) tab.pullToRefresh()

        header: Column {
            readonly property alias chips: doctorChips
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12
            bottomPadding: 12
            // The list keeps its first row in place when the header grows (the
            // doctor chips arrive after the rows): while the header is still in
            // sight, show it whole again instead of letting it slide up.
            onHeightChanged: if (!list.moving && list.contentY - list.originY < height)
                                 walk.showTop()

            QueueCountsCard {
                width: parent.width
                totalToday: tab.board.state.totalToday
                waitingCount: tab.board.waitingCount
                inChairCount: tab.board.inChairCount
            }

            DoctorFilterChips {
                id: doctorChips
                width: parent.width
                visible: doctors.length > 0
                doctors: tab.board.state.doctorList
                selectedDoctorId: tab.board.state.selectedDoctorId
                onChosen: doctorId => tab.desk.selectDoctorFilter(doctorId)
                onLeaveRequested: forward => tab.leaveChips(forward)
            }

            // Rows read from another desk's hub while this one is cut off.
            QueueSourceNotice {
                objectName: "hubNotice"
                visible: tab.board.state.queueFromHub
                width: parent.width
                iconName: "lan"
                text: tab.arabic
                      ? "لا اتصال بالخادم: الطابور منقول من مكتب استقبال آخر على الشبكة المحلية، والأسماء مختصرة ولا تُعدَّل بياناتها من هنا."
                      : "No connection to the server: this queue comes from another front desk on the local network; names are shortened and cannot be edited here."
            }

            // The copy saved on this machine, shown while the service cannot
            // be reached, or in place of a reply of it that could not be
            // read; the desk asks again by itself.
            QueueSourceNotice {
                objectName: "offlineNotice"
                readonly property bool unreadable: tab.board.state.queueReplyUnreadable
                visible: tab.board.state.queueFromCache
                width: parent.width
                iconName: unreadable ? "warning" : "cloud_off"
                text: unreadable
                      ? (tab.arabic
                         ? "تعذرت قراءة رد الخادم على طابور اليوم: هذا آخر طابور محفوظ على هذا الجهاز وقد لا يكون محدّثاً، ويُعاد طلبه تلقائياً."
                         : "The server's reply with today's queue could not be read: this is the last queue saved on this computer and may be out of date; the desk asks for it again shortly.")
                      : (tab.arabic
                         ? "لا اتصال بالخادم: هذا آخر طابور محفوظ على هذا الجهاز وقد لا يكون محدّثاً، ويُحدَّث تلقائياً عند عودة الاتصال."
                         : "No connection to the server: this is the last queue saved on this computer and may be out of date; it reloads when the connection returns.")
            }
        }

        footer: Item {
            readonly property alias card: emptyCard
            width: list.width - list.leftMargin - list.rightMargin
            height: emptyCard.visible ? emptyCard.implicitHeight : 0
            QueueEmptyCard {
                id: emptyCard
                width: parent.width
                visible: list.count === 0
                onQuickAdd: tab.walkInRequested()
                onLeaveRequested: forward => tab.leaveEmptyCard(forward)
            }
        }

        delegate: QueueRowCard {
            width: list.width - list.leftMargin - list.rightMargin
            onCheckIn: appointmentId => { if (appointmentId > 0) tab.desk.checkInAppointment(appointmentId) }
            onMenuRequested: (row, anchor) => tab.rowMenuRequested(row, anchor)
            onHoldsFocusChanged: if (holdsFocus) walk.showRow(index)
            onLeaveRequested: forward => walk.leaveRow(index, forward)
            onMoveRequested: by => {
                if (index + by >= 0 && index + by < list.count)
                    walk.focusRow(index + by, false)
            }
        }
    }

    // Where the window's chain enters the board, going back.
    Item {
        id: boardEnd
        objectName: "boardEnd"
        activeFocusOnTab: true
        onActiveFocusChanged: if (activeFocus) tab.enter(true)
    }
}
