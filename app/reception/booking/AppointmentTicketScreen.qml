import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /appointment-confirmation: the ticket of a new booking, Arabic in
// every language: its number, five rows, a QR code of the appointment's web
// page, a WhatsApp confirmation and the way home.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    // The BookingTicket attached to the navigation (or the route's default).
    property bookingTicket ticket

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Component.onCompleted: whatsAppButton.forceActiveFocus()

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: "تأكيد الحجز وتذكرة الموعد"
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: card.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Pane {
            id: card
            objectName: "ticketCard"
            width: Math.min(480, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 24
            padding: 24
            background: Rectangle {
                radius: 28
                color: AppTheme.cardColor
                border.width: 1
                border.color: AppTheme.cardBorder
            }

            ColumnLayout {
                anchors.left: parent.left
                anchors.right: parent.right
                spacing: 14

                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 76
                    implicitHeight: 76
                    radius: 38
                    color: AppTheme.positiveTint
                    MaterialIcon { anchors.centerIn: parent; name: "check_circle"; size: 46; color: AppTheme.positive }
                }
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "تم تأكيد حجز الموعد بنجاح!"
                    textStyle: AppTheme.headlineMedium
                }
                // The words in the text face, the number in the fixed-width
                // one; read out as one line.
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: parent.width
                    spacing: 4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: bookingLabel.text + " " + bookingNumber.text
                    AppText {
                        id: bookingLabel
                        text: "رقم الحجز:"
                        color: AppTheme.mutedText
                        Accessible.ignored: true
                    }
                    AppText {
                        id: bookingNumber
                        objectName: "bookingNumber"
                        Accessible.ignored: true
                        anchors.baseline: bookingLabel.baseline
                        text: AppointmentTicket.bookingNumber(screen.ticket)
                        color: AppTheme.mutedText
                        font.family: "DejaVu Sans Mono"
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }

                TicketRow { objectName: "doctorRow"; label: "الطبيب المعالج:"; value: screen.ticket.doctorName }
                TicketRow { objectName: "clinicRow"; label: "المركز / العيادة:"; value: screen.ticket.clinicName }
                TicketRow { objectName: "dateRow"; label: "التاريخ المحدد:"; value: screen.ticket.date }
                TicketRow { objectName: "timeRow"; label: "الوقت المحدد:"; value: screen.ticket.time }
                TicketRow { objectName: "feeRow"; label: "رسوم الكشف:"; value: AppointmentTicket.feeText(screen.ticket.fee) }

                QrCode {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 140
                    Layout.preferredHeight: 140
                    Layout.topMargin: 6
                    text: AppointmentTicket.qrText(screen.ticket)
                }

                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    spacing: 12
                    OutlineButton {
                        id: whatsAppButton
                        objectName: "whatsAppButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "واتساب المركز"
                        contentItem: RowLayout {
                            spacing: 8
                            Item { Layout.fillWidth: true }
                            MaterialIcon { name: "chat"; size: 20; color: AppTheme.positive }
                            Text {
                                textFormat: Text.PlainText
                                text: whatsAppButton.text
                                font: whatsAppButton.font
                                color: AppTheme.outlinedButtonText.color
                            }
                            Item { Layout.fillWidth: true }
                        }
                        onClicked: AppointmentTicket.confirmOnWhatsApp(screen.ticket, Brand.supportPhone)
                    }
                    PrimaryButton {
                        objectName: "homeButton"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        text: "الرئيسية"
                        onClicked: Navigation.goStart()
                    }
                }
            }
        }
    }
}
