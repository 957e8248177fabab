import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The front desk's till tab: the cashier's open shift (or the closed drawer
// with the starting float), then the pending consultation bills, each with
// its collect button. It draws `state` and sends its writes through `desk`;
// the texts are Arabic when `isArabic` is set.
//
//   CashierTillTab { desk: lease.notifier; state: lease.notifier.state; isArabic: Locale.isArabic }
ScrollView {
    id: tab
    property FrontDeskNotifier desk
    property var state: desk ? desk.state : undefined
    property bool isArabic: AppLocale.isArabic

    KeepFocusInView { flickable: tab.contentItem }

    readonly property var shift: state ? CashierTill.shiftCard(state) : ({})
    readonly property bool shiftOpen: shift.idText !== undefined
    readonly property list<tillBillRow> bills: state ? CashierTill.billRows(state, isArabic) : []

    function openShift() {
        const typed = floatField.text
        if (typed.trim().length > 0 && !TypedNumber.isNumber(typed)) {
            floatField.errorText = tab.isArabic ? "أدخل مبلغاً صحيحاً" : "Enter a valid amount"
            return
        }
        floatField.errorText = ""
        desk.openCashierShift(typed.trim().length > 0 ? TypedNumber.value(typed) : 0)
    }

    function openCloseDialog() {
        Overlays.openDialog(closeShiftDialog, { desk: tab.desk, shiftId: tab.shift.shiftId, isArabic: tab.isArabic })
    }

    contentWidth: availableWidth
    clip: true

    Component {
        id: closeShiftDialog
        CloseShiftDialog {}
    }

    ColumnLayout {
        width: tab.availableWidth
        spacing: 12

        AppCard {
            objectName: "shiftCard"
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 0
            padding: 20

            ColumnLayout {
                width: parent.width
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    visible: tab.shiftOpen

                    AppText {
                        objectName: "activeShiftTitle"
                        Layout.fillWidth: true
                        // "#" and the number isolated left to right: in Arabic "#" stays before it.
                        text: (tab.isArabic ? "الوردية الحالية نشطة (" : "Active Shift (")
                              + UiHelpers.isolatedLtr("#" + tab.shift.idText) + ")"
                        textStyle: AppTheme.headlineSmall
                        color: AppTheme.secondary
                    }
                    AppText {
                        objectName: "cashierLine"
                        Layout.fillWidth: true
                        text: (tab.isArabic ? "أمين الصندوق:" : "Cashier:") + " " + tab.shift.cashierName
                    }
                    AppText {
                        objectName: "floatLine"
                        Layout.fillWidth: true
                        // The amount and its currency isolated, in reading order in Arabic.
                        text: (tab.isArabic ? "العهدة الافتتاحية:" : "Float:") + " " + UiHelpers.isolatedLtr(tab.shift.floatText)
                    }
                    PrimaryButton {
                        objectName: "reconcileButton"
                        compact: true
                        Layout.topMargin: 6
                        tone: AppTheme.error
                        iconName: "lock"
                        text: tab.isArabic ? "إقفال ومطابقة الوردية" : "Reconcile & Close Shift"
                        onClicked: tab.openCloseDialog()
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    visible: !tab.shiftOpen

                    RowLayout {
                        spacing: 10
                        MaterialIcon {
                            name: "point_of_sale"
                            size: 28
                            color: AppTheme.mutedText
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: tab.isArabic ? "خزينة الصندوق مقفلة" : "Till Drawer Closed"
                            textStyle: AppTheme.headlineSmall
                        }
                    }
                    AppTextField {
                        id: floatField
                        objectName: "floatField"
                        Layout.fillWidth: true
                        Layout.maximumWidth: 360
                        label: tab.isArabic ? "العهدة الافتتاحية (YER)" : "Starting Float"
                        Accessible.name: label
                        text: "0"
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        onTextEdited: errorText = ""
                        onAccepted: if (openButton.enabled) tab.openShift()
                    }
                    PrimaryButton {
                        id: openButton
                        objectName: "openShiftButton"
                        compact: true
                        tone: AppTheme.secondary
                        iconName: "lock_open"
                        text: tab.isArabic ? "فتح وردية الصندوق" : "Open Shift"
                        enabled: tab.desk && !tab.desk.shiftBusy
                        busy: tab.desk ? tab.desk.shiftBusy : false
                        onClicked: tab.openShift()
                    }
                }
            }
        }

        AppText {
            objectName: "billsHeading"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            visible: tab.bills.length > 0
            text: tab.isArabic ? "فواتير الكشفية المعلقة للتحصيل:" : "Pending Bills to Collect:"
            textStyle: AppTheme.titleLarge
        }

        Repeater {
            objectName: "billRows"
            model: tab.bills
            delegate: AppCard {
                id: billCard
                required property tillBillRow modelData
                readonly property bool collecting: modelData.hasBillId && tab.desk
                                                   && tab.desk.busyTasks.indexOf(modelData.billId) >= 0
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                padding: 14

                RowLayout {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    spacing: 12
                    MaterialIcon {
                        name: "receipt_long"
                        color: AppTheme.primary
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            Layout.fillWidth: true
                            text: billCard.modelData.title
                            textStyle: AppTheme.titleMedium
                            font.weight: Font.Bold
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: billCard.modelData.subtitle
                            textStyle: AppTheme.bodySmall
                        }
                    }
                    PrimaryButton {
                        objectName: "collectButton"
                        compact: true
                        Layout.minimumWidth: implicitWidth
                        tone: AppTheme.secondary
                        iconName: "payments"
                        text: tab.isArabic ? "تحصيل نقدي" : "Collect"
                        enabled: billCard.modelData.hasBillId && !billCard.collecting
                        busy: billCard.collecting
                        onClicked: tab.desk.collectPendingBill(billCard.modelData.billId)
                    }
                }
            }
        }

        Item {
            Layout.preferredHeight: 16
        }
    }
}
