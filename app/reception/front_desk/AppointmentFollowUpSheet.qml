import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The front desk's contacts with a patient about a queued appointment: the
// result of a call, a WhatsApp template sent by the backend, or a new date
// and time. Opened from a queue row's menu by
// ReceptionLaunchers.showAppointmentFollowUpSheet().
BottomSheetFrame {
    id: sheet
    property int appointmentId
    property string patientName
    property string doctorName
    property string date
    property string time
    readonly property bool isArabic: AppLocale.isArabic
    readonly property alias controller: controller

    implicitHeight: Math.round((Window.height > 0 ? Window.height : 768) * 0.85)
    padding: 22
    Component.onCompleted: tabs.forceActiveFocus()

    FollowUpController {
        id: controller
        appointmentId: sheet.appointmentId
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    FollowUpDatePicker {
        id: datePicker
        objectName: "datePicker"
        firstDay: controller.firstDayKey
        lastDay: controller.lastDayKey
        onPicked: (year, month, day) => controller.pickDay(year, month, day)
    }
    FollowUpTimePicker {
        id: timePicker
        objectName: "timePicker"
        onPicked: (hour, minute) => controller.pickTime(hour, minute)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                implicitWidth: 44
                implicitHeight: 44
                radius: 22
                color: AppTheme.primarySoft
                MaterialIcon { anchors.centerIn: parent; name: "phone_in_talk"; size: 22; color: AppTheme.primary }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    objectName: "patientLine"
                    Layout.fillWidth: true
                    text: sheet.patientName
                    textStyle: AppTheme.headlineMedium
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                AppText {
                    objectName: "appointmentLine"
                    Layout.fillWidth: true
                    // The date and time are isolated left to right: beside
                    // Arabic text their parts would be laid out in reverse.
                    text: "د. " + sheet.doctorName + " • " + UiHelpers.isolatedLtr(sheet.date + " " + sheet.time)
                    textStyle: AppTheme.bodySmall
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                objectName: "closeButton"
                implicitWidth: 40
                implicitHeight: 40
                Accessible.name: sheet.isArabic ? "إغلاق" : "Close"
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                contentItem: Item {
                    MaterialIcon { anchors.centerIn: parent; name: "close"; size: 22; color: AppTheme.mutedText }
                }
                onClicked: Overlays.closeCurrentRoute()
            }
        }

        TabBar {
            id: tabs
            objectName: "tabs"
            Layout.fillWidth: true
            TabButton { objectName: "callTab"; text: sheet.isArabic ? "سجل المكالمة" : "Call Log"; Accessible.name: text }
            TabButton { objectName: "whatsAppTab"; text: sheet.isArabic ? "رسائل واتساب" : "WhatsApp"; Accessible.name: text }
            TabButton { objectName: "rescheduleTab"; text: sheet.isArabic ? "تأجيل الموعد" : "Reschedule"; Accessible.name: text }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            ScrollView {
                id: callPage
                contentWidth: availableWidth
                clip: true
                ColumnLayout {
                    width: callPage.availableWidth
                    spacing: 10
                    FollowUpActionRow {
                        objectName: "confirmedRow"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        tint: AppTheme.positive
                        enabled: !controller.busy
                        text: sheet.isArabic ? "📞 تم الاتصال وتأكيد الحضور" : "Confirmed"
                        onClicked: controller.logCall("confirmed")
                    }
                    FollowUpActionRow {
                        objectName: "noAnswerRow"
                        Layout.fillWidth: true
                        tint: AppTheme.accentOrange
                        enabled: !controller.busy
                        text: sheet.isArabic ? "📵 لم يرد / الهاتف مغلق" : "No Answer"
                        onClicked: controller.logCall("no_answer")
                    }
                    FollowUpActionRow {
                        objectName: "cancelledRow"
                        Layout.fillWidth: true
                        tint: AppTheme.dangerStrong
                        enabled: !controller.busy
                        text: sheet.isArabic ? "❌ اعتذر وألغى الموعد" : "Cancelled"
                        onClicked: controller.logCall("cancelled_by_patient")
                    }
                }
            }

            ScrollView {
                id: whatsAppPage
                contentWidth: availableWidth
                clip: true
                ColumnLayout {
                    width: whatsAppPage.availableWidth
                    spacing: 10
                    FollowUpActionRow {
                        objectName: "reminderRow"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        tint: AppTheme.whatsApp
                        enabled: !controller.busy
                        text: sheet.isArabic ? "📅 تذكير بموعد جلسة الأسنان اليوم" : "Visit Reminder"
                        onClicked: controller.sendWhatsApp("reminder")
                    }
                    FollowUpActionRow {
                        objectName: "missedRow"
                        Layout.fillWidth: true
                        tint: AppTheme.accentTeal
                        enabled: !controller.busy
                        text: sheet.isArabic ? "🌷 متابعة المريض بعد فوات الموعد" : "Missed Visit Outreach"
                        onClicked: controller.sendWhatsApp("missed_noshow")
                    }
                }
            }

            ScrollView {
                id: reschedulePage
                contentWidth: availableWidth
                clip: true
                ColumnLayout {
                    width: reschedulePage.availableWidth
                    spacing: 12
                    FollowUpValueRow {
                        objectName: "dateRow"
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        iconName: "event"
                        text: sheet.isArabic ? "تاريخ الموعد الجديد" : "New Date"
                        value: controller.rescheduleDateText
                        onClicked: datePicker.show(controller.rescheduleDayKey)
                    }
                    FollowUpValueRow {
                        objectName: "timeRow"
                        Layout.fillWidth: true
                        iconName: "schedule"
                        text: sheet.isArabic ? "الوقت الجديد" : "New Time"
                        value: controller.rescheduleTimeText
                        onClicked: timePicker.show(controller.rescheduleHour, controller.rescheduleMinute)
                    }
                    AppTextField {
                        id: reasonField
                        objectName: "reasonField"
                        Layout.fillWidth: true
                        label: sheet.isArabic ? "سبب التأجيل" : "Reason"
                        Accessible.name: label
                        text: controller.defaultReason
                        onAccepted: if (!controller.busy) controller.confirmReschedule(text)
                    }
                    PrimaryButton {
                        objectName: "rescheduleButton"
                        implicitHeight: 50
                        enabled: !busy
                        Layout.fillWidth: true
                        text: sheet.isArabic ? "تأكيد التأجيل وإشعار المريض" : "Confirm Reschedule"
                        busy: controller.busy
                        onClicked: controller.confirmReschedule(reasonField.text)
                    }
                }
            }
        }
    }
}
