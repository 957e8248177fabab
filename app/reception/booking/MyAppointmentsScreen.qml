import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /my-appointments: the signed-in patient's appointments; each card
// leads to the video room and to the fee payment notice.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property list<myAppointmentCard> cards: MyAppointments.cards

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.isArabic ? "مواعيدي السريرية" : "My Clinical Appointments"
        showBack: Navigation.canPop
        onBack: Navigation.pop()
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LoadingIndicator {
            anchors.fill: parent
            visible: MyAppointments.isLoading
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(560, parent.width - 32)
            visible: MyAppointments.failed
            spacing: 12
            CenteredErrorText {
                objectName: "appointmentsError"
                Layout.fillWidth: true
                error: MyAppointments.errorText
            }
            OutlineButton {
                objectName: "retryAppointments"
                Layout.alignment: Qt.AlignHCenter
                text: screen.isArabic ? "إعادة المحاولة" : "Retry"
                onClicked: MyAppointments.start()
            }
        }

        ColumnLayout {
            objectName: "emptyState"
            anchors.centerIn: parent
            visible: MyAppointments.loaded && screen.cards.length === 0
            spacing: 14
            MaterialIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "event_busy"
                size: 64
                color: AppTheme.textFaint
            }
            AppText {
                Layout.alignment: Qt.AlignHCenter
                text: screen.isArabic ? "لا توجد مواعيد سابقة أو قادمة" : "No appointments scheduled"
                color: AppTheme.mutedText
            }
            PrimaryButton {
                id: directoryButton
                objectName: "directoryButton"
                Layout.alignment: Qt.AlignHCenter
                text: screen.isArabic ? "حجز موعد الآن" : "Book Appointment"
                onClicked: Navigation.push("/directory")
            }
        }

        ListView {
            objectName: "appointmentList"
            anchors.fill: parent
            anchors.margins: 16
            visible: screen.cards.length > 0
            model: screen.cards
            clip: true
            spacing: AppTheme.listGapWide
            ScrollBar.vertical: ScrollBar {}
            delegate: AppCard {
                id: appointment
                required property myAppointmentCard modelData
                objectName: "appointmentCard"
                width: ListView.view.width
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        AppText {
                            objectName: "numberText"
                            Layout.fillWidth: true
                            text: appointment.modelData.numberText
                            font.weight: Font.Bold
                        }
                        Rectangle {
                            implicitWidth: badge.implicitWidth + 20
                            implicitHeight: badge.implicitHeight + 8
                            radius: 10
                            color: Qt.rgba(Brand.primaryColor.r, Brand.primaryColor.g, Brand.primaryColor.b, 0.12)
                            AppText {
                                id: badge
                                objectName: "statusBadge"
                                anchors.centerIn: parent
                                text: appointment.modelData.status
                                color: Brand.primaryColor
                                font.weight: Font.Bold
                                textStyle: AppTheme.labelMedium
                                wrapMode: Text.NoWrap
                            }
                        }
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: appointment.modelData.doctorLine
                        font.weight: Font.Bold
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: appointment.modelData.dateLine
                        color: AppTheme.mutedText
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border; visible: actions.visible }
                    RowLayout {
                        id: actions
                        Layout.fillWidth: true
                        visible: appointment.modelData.roomLocation !== "" || appointment.modelData.paymentLocation !== ""
                        spacing: 10
                        Item { Layout.fillWidth: true }
                        OutlineButton {
                            objectName: "roomButton"
                            visible: appointment.modelData.roomLocation !== ""
                            text: screen.isArabic ? "العيادة الافتراضية" : "Virtual Room"
                            onClicked: Navigation.push(appointment.modelData.roomLocation)
                        }
                        PrimaryButton {
                            objectName: "payButton"
                            visible: appointment.modelData.paymentLocation !== ""
                            text: screen.isArabic ? "سداد الرسوم" : "Pay"
                            onClicked: Navigation.push(appointment.modelData.paymentLocation)
                        }
                    }
                }
            }
        }
    }
}
