import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The waiting-room display for a notifier: the patient now in the chair,
// the waiting list with the estimated waits, the clock and the notice band.
// Arabic only and right to left whatever the application's language. It
// reloads the front desk after its first frame and then every
// `refreshInterval` ms; a tick that finds the previous reload still running
// is skipped, so reloads never pile up behind a slow service. It never runs
// the front desk's first load: opened alone it starts no hub.
Rectangle {
    id: tv
    required property FrontDeskNotifier desk
    property int refreshInterval: 10000
    property var now: () => new Date()
    property Navigation router: Navigation
    property bool reloading: false
    property bool started: false
    readonly property alias ticker: ticker
    readonly property alias waitingBoard: waitingBoard
    readonly property Item servingCard: frontIsA ? slotA : slotB
    property bool frontIsA: true
    // The notice band's line, where it is wider than the band, moves at this
    // many pixels a second and rests this many ms at each end.
    property real noticeSpeed: 60
    property int noticeRest: 3000
    // The type is sized for a screen of 1366 by 768 and up; a smaller window
    // draws it smaller, down to seven tenths, so that the texts read whole.
    readonly property real typeScale: Math.max(0.7, Math.min(1, width / 1366, height / 768))

    objectName: "queueTvDisplay"
    color: AppTheme.tvBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QueueBoardModel {
        id: waitingBoard
        includeInChair: false
        state: tv.desk.state
    }

    function reload() {
        if (reloading)
            return
        reloading = true
        const done = () => { tv.reloading = false }
        tv.desk.refreshFrontDesk().then(done)
    }

    Connections {
        target: tv.Window.window
        enabled: !tv.started
        function onFrameSwapped() {
            tv.started = true
            tv.forceActiveFocus()
            tv.reload()
            ticker.start()
        }
    }

    Timer {
        id: ticker
        interval: tv.refreshInterval
        repeat: true
        onTriggered: tv.reload()
    }

    // The now-serving card cross-fades when the patient in the chair changes.
    readonly property var serving: waitingBoard.firstInChair
    readonly property string servingKey: serving
        ? [serving.appointmentId, serving.queueNumber, serving.patientCard.fullName, serving.doctorName].join("|")
        : ""
    onServingKeyChanged: {
        const back = frontIsA ? slotB : slotA
        back.entry = serving
        frontIsA = !frontIsA
    }

    // Escape goes back to the front desk that pushed the display; the
    // display has no back button of its own.
    Keys.onEscapePressed: if (tv.router.canPop) tv.router.pop()

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The app bar in the edition's dark colour, the clock at its end.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.round(76 * tv.typeScale)
            color: Brand.darkColor

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 24
                anchors.rightMargin: 24
                spacing: 14

                Item {
                    implicitWidth: 32
                    implicitHeight: 32
                    Image {
                        id: editionIcon
                        anchors.fill: parent
                        source: Brand.assetUrl("assets/logos/icon.png")
                        sourceSize.width: 32
                        sourceSize.height: 32
                        fillMode: Image.PreserveAspectFit
                    }
                    AppIcon {
                        anchors.fill: parent
                        visible: editionIcon.status === Image.Error
                        name: "healthAndSafety"
                        color: AppTheme.onColor
                    }
                }
                Text {
                    textFormat: Text.PlainText
                    objectName: "tvTitle"
                    Layout.fillWidth: true
                    text: "شاشة العرض السريرية المباشرة — " + Brand.nameAr
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: AppTheme.onColor
                    font.pixelSize: Math.round(28 * tv.typeScale)
                    font.weight: Font.Bold
                    // A long edition name shrinks the title before it is cut.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 14
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                }
                TvDisplayClock {
                    id: clock
                    now: tv.now
                    font.pixelSize: Math.round(26 * tv.typeScale)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: Math.round(28 * tv.typeScale)
            spacing: Math.round(28 * tv.typeScale)

            // Now serving: two fifths of the width.
            ColumnLayout {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: 2
                spacing: 18

                Text {
                    text: "يتلقى الرعاية السريرية الآن"
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                    color: AppTheme.border
                    font.pixelSize: Math.round(30 * tv.typeScale)
                    font.weight: Font.Bold
                    horizontalAlignment: Text.AlignLeft
                    Layout.fillWidth: true
                }
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    TvNowServingCard {
                        id: slotA
                        objectName: "servingSlotA"
                        anchors.fill: parent
                        opacity: tv.frontIsA ? 1 : 0
                        Behavior on opacity { NumberAnimation { duration: 600 } }
                        Component.onCompleted: entry = tv.serving
                    }
                    TvNowServingCard {
                        id: slotB
                        objectName: "servingSlotB"
                        anchors.fill: parent
                        opacity: tv.frontIsA ? 0 : 1
                        Behavior on opacity { NumberAnimation { duration: 600 } }
                    }
                }
            }

            // The waiting list: three fifths.
            Rectangle {
                Layout.fillHeight: true
                Layout.fillWidth: true
                Layout.preferredWidth: 3
                radius: 24
                color: Qt.rgba(1, 1, 1, 0.04)
                border.color: Qt.rgba(1, 1, 1, 0.1)

                ColumnLayout {
                    anchors.fill: parent
                    anchors.margins: Math.round(24 * tv.typeScale)
                    spacing: Math.round(16 * tv.typeScale)

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 16
                        Text {
                            Layout.fillWidth: true
                            text: "قائمة انتظار كراسي الأسنان"
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            color: AppTheme.onColor
                            font.pixelSize: Math.round(30 * tv.typeScale)
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                        }
                        Rectangle {
                            implicitWidth: waitingTag.implicitWidth + 28
                            implicitHeight: waitingTag.implicitHeight + 12
                            radius: 12
                            color: AppTheme.primary
                            Text {
                                textFormat: Text.PlainText
                                id: waitingTag
                                objectName: "waitingTag"
                                anchors.centerIn: parent
                                text: "المنتظرون: " + waitingBoard.waitingCount
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                                color: AppTheme.onColor
                                font.pixelSize: Math.round(22 * tv.typeScale)
                                font.weight: Font.Bold
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Qt.rgba(1, 1, 1, 0.15)
                    }
                    Item {
                        Layout.fillWidth: true
                        Layout.fillHeight: true

                        Text {
                            objectName: "noWaitingText"
                            anchors.centerIn: parent
                            visible: waitingList.count === 0
                            text: "لا يوجد مرضى في قائمة الانتظار حالياً."
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                            color: AppTheme.textFaint
                            font.pixelSize: Math.round(26 * tv.typeScale)
                        }

                        ListView {
                            id: waitingList
                            objectName: "tvWaitingList"
                            anchors.fill: parent
                            clip: true
                            spacing: 12
                            model: waitingBoard
                            boundsBehavior: Flickable.StopAtBounds
                            delegate: TvWaitingCard {
                                width: waitingList.width
                                typeScale: tv.typeScale
                                // Only a card the list holds whole is drawn: the
                                // waiting count above says how many there are.
                                visible: y >= waitingList.contentY - 0.5
                                         && y + height <= waitingList.contentY + waitingList.height + 0.5
                            }
                        }
                    }
                }
            }
        }

        // The notice band.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: Math.round(64 * tv.typeScale)
            color: AppTheme.primaryDeep
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 28
                anchors.rightMargin: 28
                spacing: 14
                MaterialIcon { name: "campaign"; size: Math.round(32 * tv.typeScale); color: AppTheme.onColor }
                // The notice reads whole: where the band is narrower than
                // its line, the line scrolls from its start (the right end)
                // to its end, rests there, and starts again.
                Item {
                    id: noticeView
                    objectName: "noticeView"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    readonly property real overflow: Math.max(0, noticeText.implicitWidth - width)
                    readonly property bool overflows: overflow > 0.5
                    // 0 shows the line's start, 1 its end.
                    property real progress: 0
                    readonly property alias marquee: marquee
                    // A new width or text starts the pass again at its start,
                    // at the speed of the new distance.
                    onOverflowChanged: if (marquee.running) marquee.restart()

                    Text {
                        id: noticeText
                        objectName: "noticeText"
                        anchors.verticalCenter: parent.verticalCenter
                        // Placed by x, which mirroring leaves alone: at rest the
                        // line's right end, where Arabic starts, is in view.
                        x: noticeView.overflows ? (noticeView.progress - 1) * noticeView.overflow : 0
                        width: noticeView.overflows ? implicitWidth : noticeView.width
                        text: "يرجى تجهيز بطاقة الهوية أو رقم الحجز عند النداء. نتمنى لكم ابتسامة صحية ومشرقة دائمًا — "
                              + Brand.makerLine
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        color: AppTheme.onColor
                        font.pixelSize: Math.round(24 * tv.typeScale)
                        font.weight: Font.DemiBold
                        maximumLineCount: 1
                        horizontalAlignment: Text.AlignLeft
                    }
                    SequentialAnimation {
                        id: marquee
                        running: noticeView.overflows && noticeView.visible
                        loops: Animation.Infinite
                        onStopped: noticeView.progress = 0
                        PropertyAction { target: noticeView; property: "progress"; value: 0 }
                        PauseAnimation { duration: tv.noticeRest }
                        NumberAnimation {
                            target: noticeView
                            property: "progress"
                            from: 0
                            to: 1
                            duration: Math.max(1, noticeView.overflow / tv.noticeSpeed * 1000)
                        }
                        PauseAnimation { duration: tv.noticeRest }
                    }
                }
            }
        }
    }
}
