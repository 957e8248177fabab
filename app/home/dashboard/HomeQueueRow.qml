import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One appointment of the day's queue: its number, the patient, the status
// chip and allergies, the time and complaint, and the actions its status
// allows. Narrow rows put the actions under the details. A row offers only
// the actions whose ids it has: without its appointment no Call In or
// Complete, no chart (the chart's record is the appointment) and no visit
// workspace, without its patient no chart and no plans; and the chart, the
// workspace and the plans only to a role that may open them.
Pane {
    id: row
    property var appointment
    property bool narrow: false
    // The button that changes the status waits for its request.
    property bool busy: false
    // Whether the signed-in role may open the chart and the plans.
    property bool mayOpenChart: true
    property bool mayOpenPlans: true
    property bool mayOpenWorkspace: true
    signal callIn()
    signal complete()
    signal openCockpit()
    signal openWorkspace()
    signal openPlans()
    signal openWhatsApp()

    readonly property string status: appointment.status
    readonly property color tone: status === "with_doctor" ? AppTheme.statusWithDoctor
                                : status === "waiting" ? AppTheme.statusWaiting : Brand.accentColor
    readonly property string statusText: status === "with_doctor" ? (AppLocale.isArabic ? "في كرسي الأسنان" : "In Chair")
                                       : status === "waiting" ? (AppLocale.isArabic ? "بصالة الانتظار" : "Waiting")
                                       : (AppLocale.isArabic ? "اكتملت الجلسة" : "Completed")

    // Everything the row draws, the allergy first after the name.
    Accessible.role: Accessible.ListItem
    Accessible.name: "#" + appointment.badgeNumber + " " + appointment.patientName
                     + (appointment.allergies ? ", " + (AppLocale.isArabic ? "حساسية: " : "Allergy: ")
                                                + appointment.allergies : "")
                     + ", " + statusText + ", " + appointment.timeSlot
                     + (appointment.chiefComplaint ? ", " + appointment.chiefComplaint : "")

    padding: 14
    background: Rectangle {
        radius: AppTheme.cardRadius
        color: AppTheme.cardColor
        border.width: row.status === "with_doctor" ? 1.5 : 1
        border.color: row.status === "with_doctor" ? Qt.rgba(2 / 255, 132 / 255, 199 / 255, 0.5) : AppTheme.cardBorder
    }

    GridLayout {
        anchors.fill: parent
        columns: row.narrow ? 1 : 2
        columnSpacing: 14
        rowSpacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: Math.max(44, badge.implicitWidth + 14)
                implicitHeight: 44
                radius: 12
                color: Qt.rgba(row.tone.r, row.tone.g, row.tone.b, 0.12)
                Text {
                    textFormat: Text.PlainText
                    id: badge
                    objectName: "queueBadge"
                    anchors.centerIn: parent
                    text: "#" + row.appointment.badgeNumber
                    color: row.tone
                    font.family: "monospace"
                    font.pointSize: AppTheme.pointSize(15)
                    font.weight: Font.Black
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                // The details fill what the badge and the actions leave;
                // their wrapping chips never size the row.
                Layout.preferredWidth: 1
                spacing: 6

                Flow {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 8
                    AppText {
                        objectName: "patientName"
                        width: Math.min(implicitWidth, parent.width)
                        text: row.appointment.patientName
                        textStyle: AppTheme.titleLarge
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    HomeStatusChip {
                        objectName: "statusChip"
                        text: row.statusText
                        tone: row.tone
                    }
                    HomeStatusChip {
                        objectName: "allergyChip"
                        visible: row.appointment.allergies !== ""
                        text: "⚠️ " + row.appointment.allergies
                        tone: AppTheme.danger
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    MaterialIcon { name: "access_time"; color: AppTheme.mutedText; size: 15 }
                    AppText {
                        text: row.appointment.timeSlot
                        textStyle: AppTheme.bodySmall
                        wrapMode: Text.NoWrap
                    }
                    MaterialIcon {
                        visible: row.appointment.chiefComplaint !== ""
                        Layout.leftMargin: 8
                        name: "medical_services"
                        color: AppTheme.mutedText
                        size: 15
                    }
                    AppText {
                        Layout.fillWidth: true
                        visible: row.appointment.chiefComplaint !== ""
                        text: row.appointment.chiefComplaint
                        textStyle: AppTheme.bodySmall
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    Item { Layout.fillWidth: row.appointment.chiefComplaint === "" }
                }
            }
        }

        Flow {
            id: actions
            objectName: "rowActions"
            // Beside the details the actions take the width of their buttons
            // in one line; under them (narrow) they wrap.
            readonly property real oneLineWidth: {
                let total = 0
                let shown = 0
                for (const button of [callInButton, completeButton, cockpitButton, workspaceButton, plansButton,
                                      whatsAppButton]) {
                    if (button.visible) {
                        total += button.implicitWidth
                        ++shown
                    }
                }
                return total + Math.max(0, shown - 1) * spacing
            }
            Layout.fillWidth: row.narrow
            Layout.preferredWidth: row.narrow ? 1 : oneLineWidth
            Layout.maximumWidth: row.narrow ? Number.POSITIVE_INFINITY : oneLineWidth
            Layout.alignment: Qt.AlignVCenter
            spacing: 8

            PrimaryButton {
                id: callInButton
                objectName: "callInButton"
                visible: row.status === "waiting" && row.appointment.hasAppointmentId
                enabled: !row.busy
                text: AppLocale.isArabic ? "إدخال للكرسي" : "Call In"
                leftPadding: 14
                rightPadding: 14
                contentItem: HomeIconLabel { iconName: "meeting_room"; text: callInButton.text; font: callInButton.font }
                onClicked: row.callIn()
            }
            PrimaryButton {
                id: completeButton
                objectName: "completeButton"
                visible: row.status === "with_doctor" && row.appointment.hasAppointmentId
                enabled: !row.busy
                text: AppLocale.isArabic ? "إنهاء الجلسة" : "Complete"
                leftPadding: 14
                rightPadding: 14
                background: Rectangle {
                    radius: AppTheme.buttonRadius
                    color: completeButton.enabled ? (completeButton.down ? Qt.darker(AppTheme.secondary, 1.15) : AppTheme.secondary)
                                                  : Qt.rgba(16 / 255, 185 / 255, 129 / 255, 0.45)
                }
                contentItem: HomeIconLabel { iconName: "check"; text: completeButton.text; font: completeButton.font }
                onClicked: row.complete()
            }
            PrimaryButton {
                id: cockpitButton
                objectName: "cockpitButton"
                visible: row.mayOpenChart && row.appointment.hasAppointmentId && row.appointment.hasPatientId
                text: AppLocale.isArabic ? "مخطط " + UiHelpers.isolatedLtr("360°") : "Odontogram"
                leftPadding: 14
                rightPadding: 14
                background: Rectangle {
                    radius: AppTheme.buttonRadius
                    color: cockpitButton.down ? Qt.darker(Brand.darkColor, 1.2) : Brand.darkColor
                }
                contentItem: HomeIconLabel { iconName: "health_and_safety"; text: cockpitButton.text; font: cockpitButton.font }
                onClicked: row.openCockpit()
            }
            // The visit's record: history, notes and prescriptions of this
            // appointment. An icon named by the workspace's title, as the
            // WhatsApp button is: the row's actions keep to one line beside
            // the details at 1024 px.
            RoundButton {
                id: workspaceButton
                objectName: "workspaceButton"
                visible: row.mayOpenWorkspace && row.appointment.hasAppointmentId
                flat: true
                implicitWidth: 44
                implicitHeight: 44
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: AppLocale.isArabic ? "غرفة الكشفية السريرية" : "Clinical EMR Workspace"
                Accessible.name: ToolTip.text
                contentItem: MaterialIcon { name: "medical_information"; color: AppTheme.primary; size: 22 }
                FocusRing { controlRadius: 22 }
                onClicked: row.openWorkspace()
            }
            OutlineButton {
                id: plansButton
                objectName: "plansButton"
                visible: row.mayOpenPlans && row.appointment.hasPatientId
                text: AppLocale.isArabic ? "الخطط" : "Plans"
                leftPadding: 14
                rightPadding: 14
                contentItem: HomeIconLabel {
                    iconName: "assignment"
                    text: plansButton.text
                    font: plansButton.font
                    color: AppTheme.outlinedButtonText.color
                }
                onClicked: row.openPlans()
            }
            RoundButton {
                id: whatsAppButton
                objectName: "whatsAppButton"
                visible: row.appointment.patientPhone !== ""
                flat: true
                implicitWidth: 44
                implicitHeight: 44
                ToolTip.visible: hovered
                ToolTip.text: "WhatsApp"
                Accessible.name: ToolTip.text
                contentItem: MaterialIcon { name: "chat"; color: AppTheme.positive; size: 20 }
                onClicked: row.openWhatsApp()
            }
        }
    }
}
