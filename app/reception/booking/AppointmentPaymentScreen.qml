import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /payment/:appointmentId: how the patient pays the consultation fee,
// posted as a payment notice for the centre to check. Arabic in every
// language.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    property var appointmentId: 1
    property string doctorName: "الطبيب المعالج"
    property real fee: 5000

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AppointmentPaymentController {
        id: controller
        objectName: "controller"
        appointmentId: screen.appointmentId
        doctorName: screen.doctorName
        fee: screen.fee
        onSubmitted: Navigation.pop()
    }

    function submitAppointmentPaymentReceipt() {
        if (!controller.isSubmitting)
            controller.submitAppointmentPaymentReceipt(transferField.text, senderNameField.text, senderPhoneField.text)
    }

    Component.onCompleted: channelBox.forceActiveFocus()

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        // "#" and the number are isolated left to right, so "#" stays before it.
        title: "سداد رسوم الموعد " + UiHelpers.isolatedLtr("#" + screen.appointmentId)
        showBack: Navigation.canPop
        onBack: Navigation.pop()
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(640, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 14

            BookingCard {
                gap: 6
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "المبلغ المستحق للسداد"
                    color: AppTheme.mutedText
                }
                AppText {
                    objectName: "amountText"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: controller.feeText
                    font.family: "DejaVu Sans Mono"
                    font.pointSize: AppTheme.pointSize(26)
                    font.weight: Font.Bold
                    color: Brand.primaryColor
                }
                AppText {
                    objectName: "doctorLine"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "الطبيب: " + screen.doctorName
                }
            }

            AppComboBox {
                id: channelBox
                objectName: "channelBox"
                Layout.fillWidth: true
                label: "قناة أو حساب السداد *"
                accessibleName: "قناة أو حساب السداد"
                model: controller.channels
                value: controller.paymentChannel
                onChosen: value => controller.paymentChannel = value
            }

            ColumnLayout {
                Layout.fillWidth: true
                visible: controller.isRemote
                spacing: 12
                AppTextField {
                    id: transferField
                    objectName: "transferField"
                    Layout.fillWidth: true
                    label: "رقم الحوالة / الإشعار البنكي *"
                    onAccepted: screen.submitAppointmentPaymentReceipt()
                }
                AppTextField {
                    id: senderNameField
                    objectName: "senderNameField"
                    Layout.fillWidth: true
                    label: "اسم المودع / المرسل"
                    onAccepted: screen.submitAppointmentPaymentReceipt()
                }
                AppTextField {
                    id: senderPhoneField
                    objectName: "senderPhoneField"
                    Layout.fillWidth: true
                    label: "رقم هاتف المرسل / المحفظة"
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    onAccepted: screen.submitAppointmentPaymentReceipt()
                }
                OutlineButton {
                    id: receiptButton
                    objectName: "receiptButton"
                    Layout.fillWidth: true
                    text: controller.receiptName !== "" ? controller.receiptName : "إرفاق صورة سند التحويل *"
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        MaterialIcon { name: "receipt_long"; size: 20; color: AppTheme.primary }
                        Text {
                            textFormat: Text.PlainText
                            Layout.maximumWidth: receiptButton.availableWidth - 40
                            text: receiptButton.text
                            font: receiptButton.font
                            color: AppTheme.outlinedButtonText.color
                            elide: Text.ElideMiddle
                        }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: controller.pickReceiptImage(receiptButton, "إرفاق صورة سند التحويل")
                }
            }

            PrimaryButton {
                objectName: "submitButton"
                implicitHeight: 50
                enabled: !busy
                Layout.fillWidth: true
                text: "تأكيد وإرسال السند"
                busy: controller.isSubmitting
                onClicked: screen.submitAppointmentPaymentReceipt()
            }
        }
    }
}
