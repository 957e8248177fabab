import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /book: one doctor's free times on a date within the next 60 days,
// the reason for the visit, and the booking, which goes to the ticket.
Rectangle {
    id: screen
    color: AppTheme.pageBackground

    // The route's values: an integer and a text, or null.
    property var doctorId: null
    property var doctorName: null
    readonly property bool isArabic: AppLocale.isArabic

    BookingController {
        id: controller
        objectName: "controller"
        doctorId: screen.doctorId
        doctorName: screen.doctorName
        clinicName: Brand.nameEn
        onBooked: ticket => Navigation.go("/appointment-confirmation", ticket)
    }

    function confirm() {
        if (confirmButton.enabled)
            controller.bookAppointment(reasonField.text)
    }

    FollowUpDatePicker {
        id: datePicker
        objectName: "datePicker"
        firstDay: controller.firstDayKey
        lastDay: controller.lastDayKey
        onPicked: (year, month, day) => controller.pickDay(year, month, day)
        onClosed: dateTile.forceActiveFocus()
    }

    Component.onCompleted: dateTile.forceActiveFocus()

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        title: screen.isArabic ? "حجز موعد كشفية عيادة" : "Book Clinical Appointment"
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
        // Tab to the confirm button below the fold shows it whole.
        KeepFocusInView { flickable: scroller }

        ColumnLayout {
            id: column
            width: Math.min(720, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 16

            BookingCard {
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 14
                    Rectangle {
                        implicitWidth: 52
                        implicitHeight: 52
                        radius: 26
                        color: AppTheme.primarySoft
                        MaterialIcon { anchors.centerIn: parent; name: "person"; size: 28; color: AppTheme.primary }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            objectName: "doctorName"
                            Layout.fillWidth: true
                            text: controller.doctorCardName
                            textStyle: AppTheme.headlineSmall
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: Brand.nameEn
                            textStyle: AppTheme.bodySmall
                        }
                    }
                }
            }

            BookingCard {
                AppText {
                    text: screen.isArabic ? "اختر تاريخ الزيارة:" : "Select Visit Date:"
                    textStyle: AppTheme.labelLarge
                }
                ItemDelegate {
                    id: dateTile
                    objectName: "dateTile"
                    Layout.fillWidth: true
                    // A delegate takes no focus by default: the date is a Tab stop.
                    activeFocusOnTab: true
                    focusPolicy: Qt.StrongFocus
                    text: screen.isArabic ? controller.dateLabelArabic : controller.dateLabelEnglish
                    Accessible.name: (screen.isArabic ? "تاريخ الزيارة: " : "Visit date: ") + text
                    leftPadding: 14
                    rightPadding: 14
                    background: Rectangle {
                        radius: AppTheme.inputRadius
                        color: dateTile.down ? AppTheme.primarySoft : dateTile.hovered ? AppTheme.primaryFaint : AppTheme.surface
                        border.width: 1
                        border.color: AppTheme.border
                    }
                    contentItem: RowLayout {
                        spacing: 10
                        MaterialIcon { name: "calendar_today"; size: 20; color: AppTheme.primary }
                        AppText {
                            objectName: "dateLabel"
                            Layout.fillWidth: true
                            text: dateTile.text
                            textStyle: AppTheme.titleMedium
                        }
                        MaterialIcon { name: "arrow_drop_down"; size: 24; color: AppTheme.mutedText }
                    }
                    FocusRing {}
                    onClicked: datePicker.show(controller.selectedDayKey)
                }
            }

            BookingCard {
                AppText {
                    text: screen.isArabic ? "المواعيد الشاغرة لليوم المحدد:" : "Available Slots:"
                    textStyle: AppTheme.labelLarge
                }
                BusyIndicator {
                    objectName: "slotsLoading"
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 32
                    implicitHeight: 32
                    visible: controller.slotsLoading
                    running: visible
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: controller.slotsFailed
                    spacing: 12
                    AppText {
                        objectName: "slotsError"
                        Layout.fillWidth: true
                        text: "خطأ في تحميل الفترات: " + controller.slotsError
                        color: AppTheme.error
                    }
                    OutlineButton {
                        objectName: "retrySlots"
                        text: screen.isArabic ? "إعادة المحاولة" : "Retry"
                        onClicked: controller.retrySlots()
                    }
                }
                Flow {
                    objectName: "slotChips"
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: controller.freeTimes
                        delegate: AppChip {
                            required property string modelData
                            objectName: "slot_" + modelData
                            text: modelData
                            checked: modelData === controller.chosenTime
                            font.family: "DejaVu Sans Mono"
                            font.weight: Font.Bold
                            font.pointSize: AppTheme.pointSize(13)
                            // The chosen time follows the controller, not the tap's toggle.
                            onClicked: {
                                controller.tapSlot(modelData)
                                checked = Qt.binding(() => modelData === controller.chosenTime)
                            }
                        }
                    }
                }
                AppText {
                    objectName: "slotsHint"
                    Layout.fillWidth: true
                    visible: !controller.slotsLoading && !controller.slotsFailed && controller.chosenTime === ""
                    text: controller.freeTimes.length === 0
                          ? (screen.isArabic ? "لا توجد مواعيد شاغرة في هذا اليوم، اختر يوماً آخر." : "No free times on this day; pick another date.")
                          : (screen.isArabic ? "الوقت " + controller.selectedSlot + " غير متاح في هذا اليوم، اختر وقتاً آخر."
                                             : controller.selectedSlot + " is not free on this day; pick another time.")
                    textStyle: AppTheme.bodySmall
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                AppText {
                    text: screen.isArabic ? "الشكوى الرئيسية أو سبب الزيارة" : "Reason for Visit"
                    textStyle: AppTheme.bodySmall
                }
                TextArea {
                    id: reasonField
                    objectName: "reasonField"
                    Layout.fillWidth: true
                    text: controller.defaultReason
                    wrapMode: TextEdit.Wrap
                    // Two lines of text.
                    implicitHeight: 2 * font.pixelSize * 1.6 + topPadding + bottomPadding
                    topPadding: 12
                    bottomPadding: 12
                    leftPadding: 14
                    rightPadding: 14
                    horizontalAlignment: TextEdit.AlignLeft
                    color: AppTheme.textColor
                    selectByMouse: true
                    Accessible.name: screen.isArabic ? "الشكوى الرئيسية أو سبب الزيارة" : "Reason for Visit"
                    // Tab and Backtab move the focus on, as in every other field.
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    background: Rectangle {
                        radius: AppTheme.inputRadius
                        color: AppTheme.inputFill
                        border.width: reasonField.activeFocus ? 2 : 1
                        border.color: reasonField.activeFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
                    }
                    // Enter books; Shift+Enter starts a new line.
                    Keys.onReturnPressed: event => {
                        if (event.modifiers & Qt.ShiftModifier)
                            event.accepted = false
                        else
                            screen.confirm()
                    }
                    Keys.onEnterPressed: screen.confirm()
                    KeyNavigation.tab: confirmButton
                }
            }

            PrimaryButton {
                id: confirmButton
                objectName: "confirmButton"
                implicitHeight: 50
                Layout.fillWidth: true
                text: screen.isArabic ? "تأكيد الحجز المبدئي" : "Confirm Appointment"
                busy: controller.isSubmitting
                enabled: !controller.isSubmitting && controller.chosenTime !== ""
                onClicked: screen.confirm()
            }
        }
    }
}
