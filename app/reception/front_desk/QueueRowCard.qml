import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One row of the queue board: the badge, the patient's name (cut with an
// ellipsis, so the buttons stay on the row) with the VIP tag, the doctor and
// time, the allergies, then Check In or the status tag and the menu button.
// In the chair: green; otherwise VIP: amber; else a thin grey outline and a
// blue badge. Its buttons are disabled while a write on the row runs. A row
// without its appointment id offers no Check In, and one that names neither
// its appointment nor its patient has no menu: nothing there could act on it.
// Keyboard: the row is a stop (its ring around the card; Return checks it in,
// Space or the menu key opens its menu, Up and Down go to the next row), then
// Check In while shown, then the menu button while shown; Tab past either end
// of the row asks the board for the next stop.
Rectangle {
    id: row
    required property int index
    required property int queueNumber
    required property int appointmentId
    required property string fullName
    required property string doctorName
    required property string timeSlot
    required property string queueStatus
    required property bool isVip
    required property string allergies
    required property bool busy
    required property string patientId
    readonly property bool arabic: AppLocale.isArabic
    // The row's stops in reading order, and whether one of them has the focus.
    readonly property var stops: [row].concat(checkInButton.visible && checkInButton.enabled ? [checkInButton] : [],
                                              menuButton.visible ? [menuButton] : [])
    readonly property bool holdsFocus: activeFocus || checkInButton.activeFocus || menuButton.activeFocus

    signal checkIn(int appointmentId)
    signal menuRequested(int row, Item anchor)
    // Tab went past the row's first or last stop; Up or Down on the row.
    signal leaveRequested(bool forward)
    signal moveRequested(int by)

    // Tab or Backtab on `from`, one of the row's stops: the row's next stop,
    // or past either end the board's.
    function takeTab(event, from) {
        const past = TabKeys.withinRow(event, stops, from)
        if (past !== 0)
            row.leaveRequested(past > 0)
    }

    readonly property string emphasis: queueStatus === "with_doctor" ? "inChair" : isVip ? "vip" : "plain"
    readonly property color emphasisColor: emphasis === "inChair" ? AppTheme.queueInChair
                                           : emphasis === "vip" ? AppTheme.queueVip : AppTheme.primary
    readonly property color outlineColor: emphasis === "plain" ? AppTheme.borderStrong : emphasisColor
    readonly property real outlineWidth: emphasis === "plain" ? 1 : 2.5
    readonly property string badgeText: "#" + (queueNumber >= 1 ? queueNumber : appointmentId)
    readonly property bool hasAppointment: appointmentId > 0
    readonly property bool hasPatient: patientId.trim() !== ""
    readonly property bool showsCheckIn: queueStatus === "scheduled" && hasAppointment
    readonly property string statusTagText: queueStatus === "with_doctor"
                                            ? (arabic ? "في الكرسي" : "In Chair")
                                            : (arabic ? "بالانتظار" : "Waiting")
    readonly property alias menuButton: menuButton
    readonly property alias checkInButton: checkInButton

    objectName: "queueRow_" + appointmentId
    implicitHeight: Math.max(76, content.implicitHeight + 24)
    radius: 14
    color: AppTheme.surface
    border.width: outlineWidth
    border.color: outlineColor
    activeFocusOnTab: true
    Accessible.role: Accessible.ListItem
    // Everything the row draws, the allergy first after the name, so a
    // screen-reader user hears the warning the row shows in red.
    Accessible.name: badgeText + " " + fullName + (isVip ? " VIP" : "")
                     + (allergies.length > 0 ? ", " + (arabic ? "حساسية: " : "Allergy: ") + allergies : "")
                     + ", " + doctorName + ", " + timeSlot
                     + ", " + (showsCheckIn ? checkInButton.text : statusTagText)

    Keys.onPressed: event => {
        row.takeTab(event, row)
        if (event.accepted)
            return
        event.accepted = true
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && row.showsCheckIn && !row.busy)
            row.checkIn(row.appointmentId)
        else if ((event.key === Qt.Key_Space || event.key === Qt.Key_Menu
                  || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) && menuButton.visible)
            row.menuRequested(row.index, menuButton)
        else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
            row.moveRequested(event.key === Qt.Key_Up ? -1 : 1)
        else
            event.accepted = false
    }

    // The row's focus ring, while the keyboard is on the row itself.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.margins: -4
        radius: row.radius + 4
        color: "transparent"
        border.width: 2
        border.color: AppTheme.primary
        visible: row.activeFocus
    }

    RowLayout {
        id: content
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 6
        spacing: 12

        Rectangle {
            objectName: "badge"
            readonly property color fill: row.emphasisColor
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: Math.max(48, badgeLabel.implicitWidth + 14)
            implicitHeight: 48
            radius: 24
            color: fill
            Text {
                textFormat: Text.PlainText
                id: badgeLabel
                anchors.centerIn: parent
                text: row.badgeText
                color: AppTheme.onColor
                font.pointSize: AppTheme.pointSize(15)
                font.weight: Font.Black
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            // The name takes what the VIP tag leaves, the tag stays beside it.
            Item {
                Layout.fillWidth: true
                implicitHeight: nameText.implicitHeight
                Text {
                    textFormat: Text.PlainText
                    id: nameText
                    objectName: "patientName"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.width - (vipTag.visible ? vipTag.width + 8 : 0))
                    text: row.fullName
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignLeft
                    color: AppTheme.textColor
                    font.pointSize: AppTheme.pointSize(17)
                    font.weight: Font.Bold
                }
                Rectangle {
                    id: vipTag
                    objectName: "vipTag"
                    anchors.left: nameText.right
                    anchors.leftMargin: 8
                    anchors.verticalCenter: nameText.verticalCenter
                    visible: row.isVip
                    implicitWidth: vipText.implicitWidth + 12
                    implicitHeight: vipText.implicitHeight + 4
                    radius: 6
                    color: AppTheme.warningTint
                    border.color: AppTheme.warning
                    Text {
                        id: vipText
                        anchors.centerIn: parent
                        text: "VIP"
                        color: AppTheme.warningDeep
                        font.pointSize: AppTheme.pointSize(11)
                        font.weight: Font.Black
                    }
                }
            }

            Text {
                textFormat: Text.PlainText
                objectName: "subtitle"
                Layout.fillWidth: true
                text: "د. " + row.doctorName + " • " + row.timeSlot
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                color: AppTheme.textSecondary
                font.pointSize: AppTheme.pointSize(14)
            }

            Text {
                textFormat: Text.PlainText
                objectName: "allergiesLine"
                Layout.fillWidth: true
                visible: row.allergies.length > 0
                text: "⚠️ " + row.allergies
                elide: Text.ElideRight
                maximumLineCount: 1
                horizontalAlignment: Text.AlignLeft
                color: AppTheme.dangerStrong
                font.pointSize: AppTheme.pointSize(13)
                font.weight: Font.Bold
            }
        }

        Button {
            id: checkInButton
            objectName: "checkInButton"
            visible: row.showsCheckIn
            enabled: !row.busy
            // Tab reaches it (Space and Return press it); a click leaves the
            // keyboard's focus where it was, on the board's current row.
            focusPolicy: Qt.TabFocus
            Layout.alignment: Qt.AlignVCenter
            text: row.arabic ? "وصول" : "Check In"
            Accessible.name: text + " " + row.fullName
            leftPadding: 14
            rightPadding: 14
            topInset: 0
            bottomInset: 0
            implicitHeight: 40
            font.pointSize: AppTheme.pointSize(13.5)
            font.weight: Font.Bold
            font.capitalization: Font.MixedCase
            contentItem: RowLayout {
                spacing: 6
                MaterialIcon { name: "login"; size: 18; color: AppTheme.onColor; mirror: row.LayoutMirroring.enabled }
                Text {
                    textFormat: Text.PlainText
                    text: checkInButton.text
                    font: checkInButton.font
                    color: AppTheme.onColor
                }
            }
            background: Rectangle {
                radius: 10
                color: checkInButton.enabled ? (checkInButton.down ? AppTheme.positiveDeep : AppTheme.positive) : AppTheme.positiveSoft
            }
            FocusRing { controlRadius: 10 }
            Keys.onPressed: event => row.takeTab(event, checkInButton)
            onClicked: row.checkIn(row.appointmentId)
        }

        Rectangle {
            objectName: "statusTag"
            readonly property string text: row.statusTagText
            visible: !row.showsCheckIn
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: statusText.implicitWidth + 20
            implicitHeight: 32
            radius: 8
            color: row.queueStatus === "with_doctor" ? AppTheme.positiveTint : AppTheme.warningTint
            Text {
                textFormat: Text.PlainText
                id: statusText
                anchors.centerIn: parent
                text: row.statusTagText
                color: row.queueStatus === "with_doctor" ? AppTheme.positiveDeep : AppTheme.warningDeep
                font.pointSize: AppTheme.pointSize(13)
                font.weight: Font.Bold
            }
        }

        ToolButton {
            id: menuButton
            objectName: "menuButton"
            visible: row.hasAppointment || row.hasPatient
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 44
            implicitHeight: 44
            focusPolicy: Qt.TabFocus
            text: row.arabic ? "إجراءات المريض" : "Patient actions"
            Accessible.name: text + " " + row.fullName
            contentItem: MaterialIcon { name: "more_vert"; size: 24; color: AppTheme.mutedText }
            FocusRing { controlRadius: 20 }
            Keys.onPressed: event => row.takeTab(event, menuButton)
            onClicked: row.menuRequested(row.index, menuButton)
        }
    }
}
