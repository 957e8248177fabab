import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The queue board: the counts card, the doctor chips, then every row in a
// chair and every waiting row (or the empty card), in a list that reloads
// when pulled down past its top. The rows come from the board model, so a
// reload updates rows in place and the list keeps its scroll position.
// Keyboard: Up and Down choose a row, Enter checks it in, Space or the menu
// key opens its menu.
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

    function rowActivated(row, key) {
        const item = list.itemAtIndex(row)
        if (!item)
            return
        if (key === "checkIn" && item.showsCheckIn && !item.busy)
            desk.checkInAppointment(item.appointmentId)
        else if (key === "menu" && item.menuButton.visible)
            tab.rowMenuRequested(row, item.menuButton)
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
        // A Tab stop while it has rows to move through; empty, Tab goes
        // straight to the quick-add button of its empty card, both ways.
        activeFocusOnTab: count > 0
        keyNavigationEnabled: true
        currentIndex: -1
        highlightFollowsCurrentItem: false
        Accessible.role: Accessible.List
        Accessible.name: tab.arabic ? "طابور كراسي اليوم" : "Operatory Queue"
        ScrollBar.vertical: ScrollBar {}

        // The header whole, with the list's top margin above it.
        function showTop() { contentY = originY - topMargin }

        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        // The row chosen by the keyboard scrolls into view; the first row with
        // the counts and doctor chips above it.
        onCurrentIndexChanged: {
            if (currentIndex === 0)
                showTop()
            else if (currentIndex > 0)
                positionViewAtIndex(currentIndex, ListView.Contain)
        }
        onDragEnded: if (tab.pulled >= tab.pullDistance) tab.pullToRefresh()

        Keys.onReturnPressed: tab.rowActivated(currentIndex, "checkIn")
        Keys.onEnterPressed: tab.rowActivated(currentIndex, "checkIn")
        Keys.onSpacePressed: tab.rowActivated(currentIndex, "menu")
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                tab.rowActivated(currentIndex, "menu")
                event.accepted = true
            }
        }

        header: Column {
            width: list.width - list.leftMargin - list.rightMargin
            spacing: 12
            bottomPadding: 12
            // The list keeps its first row in place when the header grows (the
            // doctor chips arrive after the rows): while the header is still in
            // sight, show it whole again instead of letting it slide up.
            onHeightChanged: if (!list.moving && list.contentY - list.originY < height)
                                 list.showTop()

            QueueCountsCard {
                width: parent.width
                totalToday: tab.board.state.totalToday
                waitingCount: tab.board.waitingCount
                inChairCount: tab.board.inChairCount
            }

            DoctorFilterChips {
                width: parent.width
                visible: doctors.length > 0
                doctors: tab.board.state.doctorList
                selectedDoctorId: tab.board.state.selectedDoctorId
                onChosen: doctorId => tab.desk.selectDoctorFilter(doctorId)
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
            // be reached; the desk reloads when the connection returns.
            QueueSourceNotice {
                objectName: "offlineNotice"
                visible: tab.board.state.queueFromCache
                width: parent.width
                iconName: "cloud_off"
                text: tab.arabic
                      ? "لا اتصال بالخادم: هذا آخر طابور محفوظ على هذا الجهاز وقد لا يكون محدّثاً، ويُحدَّث تلقائياً عند عودة الاتصال."
                      : "No connection to the server: this is the last queue saved on this computer and may be out of date; it reloads when the connection returns."
            }
        }

        footer: Item {
            width: list.width - list.leftMargin - list.rightMargin
            height: emptyCard.visible ? emptyCard.implicitHeight : 0
            QueueEmptyCard {
                id: emptyCard
                width: parent.width
                visible: list.count === 0
                onQuickAdd: tab.walkInRequested()
            }
        }

        delegate: QueueRowCard {
            width: list.width - list.leftMargin - list.rightMargin
            current: ListView.isCurrentItem && list.activeFocus
            onCheckIn: appointmentId => { if (appointmentId > 0) tab.desk.checkInAppointment(appointmentId) }
            onMenuRequested: (row, anchor) => tab.rowMenuRequested(row, anchor)
        }
    }
}
