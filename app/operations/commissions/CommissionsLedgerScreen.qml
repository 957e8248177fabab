import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// Route /commissions: the ledger's totals, the splits with search and a
// status segment, single and batch payouts, voids, and the doors to the
// manual split, the doctor agreement and the split simulator. The ledger and
// totals outlive the screen; only Refresh or a successful action reloads them,
// and a reload keeps them shown until the new ones arrive.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property bool actionRunning: CommissionActions.state.isLoading

    function showSplitSimulator() {
        Overlays.openDialog(Qt.resolvedUrl("CommissionSimulatorDialog.qml"))
    }
    function showCommissionAgreementDialog() {
        Overlays.openDialog(Qt.resolvedUrl("CommissionAgreementDialog.qml"))
    }
    function showManualSplitDialog() {
        Overlays.openDialog(Qt.resolvedUrl("ManualCommissionSplitDialog.qml"))
    }
    function showVoidEntryDialog(entryId) {
        Overlays.openDialog(Qt.resolvedUrl("VoidCommissionEntryDialog.qml"), { entryId: entryId, ledger: ledger })
    }
    function refreshCommissions() {
        CommissionActions.refresh()
    }

    CommissionLedgerModel {
        id: ledger
        searchText: searchField.text
        onBatchPaidOut: count => SnackBar.showSuccess(screen.isArabic
            ? "تم بنجاح تصفية وصرف مستحقات "
              + UiHelpers.arabicCount(count, ["جلسة واحدة", "جلستين", "جلسات", "جلسة", "جلسة"])
              + " وتوليد سند الصرف المجمع"
            : "Batch payout completed for " + UiHelpers.englishCount(count, ["item", "items"]) + "!")
        onEntryVoided: SnackBar.showSuccess(screen.isArabic ? "تم إلغاء القيد المالي بنجاح" : "Ledger entry voided.")
    }
    Component.onCompleted: CommissionSummary.watch()
    // Settle Now and the batch payout hide their buttons once done: the
    // keyboard goes to the nearest control.
    KeepFocusNearby { area: screen }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        background: Rectangle { color: Brand.darkColor }
        titleItem: BrandedTitle {
            title: screen.isArabic ? "كشف حساب وعمولات الأطباء" : "Doctor Commissions & Payouts Ledger"
        }
        AppBarButton {
            objectName: "simulatorButton"
            iconSize: 24
            iconName: "calculate"
            tip: screen.isArabic ? "حاسبة المحاكاة" : "Split Calculator"
            onClicked: screen.showSplitSimulator()
        }
        AppBarButton {
            objectName: "agreementButton"
            iconSize: 24
            iconName: "handshake"
            tip: screen.isArabic ? "تثبيت اتفاقية الطبيب" : "Commission Plan"
            onClicked: screen.showCommissionAgreementDialog()
        }
        AppBarButton {
            objectName: "refreshButton"
            iconSize: 24
            iconName: "refresh"
            tip: screen.isArabic ? "تحديث البيانات" : "Refresh"
            onClicked: screen.refreshCommissions()
        }
    }

    Flickable {
        id: page
        objectName: "ledgerPage"
        KeepFocusInView { flickable: page }
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The page stops above the button and the batch bar beside it, so
        // that neither covers an entry and the bar's coming pushes none.
        anchors.bottomMargin: newSplit.clearance
        contentHeight: pageColumn.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // A low window draws the totals in one compact row and packs the
        // page tighter, so that a whole entry shows below the filters.
        ColumnLayout {
            id: pageColumn
            readonly property bool low: screen.height < 660
            x: 16
            y: low ? 8 : 16
            width: page.width - 32
            spacing: low ? 8 : 14

            LinearProgressBar {
                objectName: "summaryLoading"
                Layout.fillWidth: true
                visible: CommissionSummary.isLoading && !CommissionSummary.hasValue
            }
            CommissionSummaryCards {
                objectName: "summaryCards"
                Layout.fillWidth: true
                // A low window keeps the height for the entries.
                compact: pageColumn.low
                visible: CommissionSummary.hasValue
                totalEarned: CommissionSummary.totalEarned
                totalSettled: CommissionSummary.totalSettled
                unsettledBalance: CommissionSummary.unsettledBalance
                clinicTotalShare: CommissionSummary.clinicTotalShare
            }

            Rectangle {
                objectName: "filterBar"
                Layout.fillWidth: true
                implicitHeight: filterRow.implicitHeight + 2 * filterRow.anchors.margins
                radius: 14
                color: AppTheme.surface
                border.color: AppTheme.border
                RowLayout {
                    id: filterRow
                    anchors.fill: parent
                    anchors.margins: pageColumn.low ? 6 : 10
                    spacing: 12
                    SearchField {
                        id: searchField
                        objectName: "searchField"
                        Layout.fillWidth: true
                        hint: screen.isArabic ? "ابحث باسم الطبيب، المريض أو الإجراء..."
                                              : "Search doctor, patient or procedure..."
                    }
                    Row {
                        objectName: "statusSegments"
                        spacing: 0
                        Repeater {
                            model: [
                                { value: "all", label: screen.isArabic ? "الكل" : "All" },
                                { value: "pending", label: screen.isArabic ? "المعلقة" : "Pending" },
                                { value: "settled", label: screen.isArabic ? "المصفاة" : "Settled" }
                            ]
                            Button {
                                id: segment
                                required property var modelData
                                required property int index
                                objectName: "segment_" + modelData.value
                                readonly property bool chosen: ledger.statusFilter === modelData.value
                                checkable: true
                                checked: chosen
                                height: 44
                                topInset: 0
                                bottomInset: 0
                                leftPadding: 14
                                rightPadding: 14
                                text: modelData.label
                                Accessible.role: Accessible.RadioButton
                                Accessible.name: text
                                Accessible.checked: chosen
                                onClicked: ledger.statusFilter = modelData.value
                                contentItem: Row {
                                    spacing: 4
                                    MaterialIcon {
                                        visible: segment.chosen
                                        name: "check"
                                        size: 16
                                        color: AppTheme.primaryDeep
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                    AppText {
                                        text: segment.text
                                        font.weight: Font.Bold
                                        color: segment.chosen ? AppTheme.primaryDeep : AppTheme.textColor
                                        anchors.verticalCenter: parent.verticalCenter
                                    }
                                }
                                background: Rectangle {
                                    color: segment.chosen ? AppTheme.primarySoft : AppTheme.surface
                                    border.color: AppTheme.border
                                    radius: 0
                                }
                                FocusRing { outset: -2; controlRadius: 2 }
                            }
                        }
                    }
                }
            }

            LoadingSpinner {
                objectName: "ledgerLoading"
                Layout.alignment: Qt.AlignHCenter
                visible: CommissionLedger.isLoading && !CommissionLedger.hasValue
            }
            ColumnLayout {
                objectName: "ledgerError"
                Layout.fillWidth: true
                visible: CommissionLedger.failed
                spacing: 10
                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "cloud_off"
                    size: 48
                    color: AppTheme.error
                }
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: "خطأ في جلب بيانات العمولات: " + CommissionLedger.errorText
                    color: AppTheme.error
                }
                OutlineButton {
                    objectName: "retryLedger"
                    Layout.alignment: Qt.AlignHCenter
                    text: screen.isArabic ? "إعادة المحاولة" : "Retry"
                    onClicked: screen.refreshCommissions()
                }
            }
            ColumnLayout {
                objectName: "ledgerEmpty"
                Layout.fillWidth: true
                Layout.topMargin: 24
                visible: CommissionLedger.hasValue && ledger.count === 0
                spacing: 10
                MaterialIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "receipt_long"
                    size: 56
                    color: AppTheme.mutedText
                }
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.isArabic ? "لا توجد قيود مالية مطابقة" : "No commission records found"
                    font.weight: Font.Bold
                    color: AppTheme.mutedText
                }
            }
            Repeater {
                objectName: "entryCards"
                model: CommissionLedger.hasValue ? ledger : null
                CommissionEntryCard {
                    Layout.fillWidth: true
                    actionsBusy: screen.actionRunning
                    onSelectionToggled: selected => ledger.setSelected(entryId, selected)
                    onSettleRequested: ledger.settleEntry(entryId)
                    onVoidRequested: screen.showVoidEntryDialog(entryId)
                }
            }
        }
    }

    // A reload keeps the totals and the entries where they are (and the
    // page where it was scrolled): only this thin bar under the app bar says
    // that newer ones are on their way.
    LinearProgressBar {
        objectName: "ledgerReloading"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        visible: (CommissionLedger.isLoading && CommissionLedger.hasValue)
                 || (CommissionSummary.isLoading && CommissionSummary.hasValue)
    }

    // The selection's payout stands in the strip beside the floating
    // button, below the page: ticking a box pushes no entry under the
    // pointer.
    Rectangle {
        objectName: "batchBar"
        anchors.left: parent.left
        anchors.right: newSplit.left
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        anchors.verticalCenter: newSplit.verticalCenter
        visible: ledger.selectedCount > 0
        implicitHeight: batchRow.implicitHeight + 20
        radius: 14
        color: AppTheme.accentVioletBackground
        border.color: AppTheme.accentVioletBorder
        RowLayout {
            id: batchRow
            anchors.fill: parent
            anchors.margins: 10
            spacing: 12
            AppText {
                objectName: "batchCount"
                Layout.fillWidth: true
                text: screen.isArabic ? "تم تحديد "
                                        + UiHelpers.arabicCount(ledger.selectedCount,
                                                                ["بند واحد", "بندين", "بنود", "بنداً", "بند"])
                                        + " للصرف الجماعي"
                                      : UiHelpers.englishCount(ledger.selectedCount, ["item", "items"])
                                        + " selected for payout"
                font.weight: Font.Bold
                color: AppTheme.accentVioletDarkest
                elide: Text.ElideRight
            }
            PrimaryButton {
                objectName: "batchPayoutButton"
                compact: true
                tone: AppTheme.accentViolet
                iconName: "verified"
                text: screen.isArabic ? "صرف المستحقات الآن" : "Execute Batch Payout"
                busy: screen.actionRunning
                enabled: !screen.actionRunning
                onClicked: ledger.runBatchPayout()
            }
        }
    }

    FloatingActionButton {
        id: newSplit
        objectName: "newSplitButton"
        compact: true
        implicitHeight: 52
        cornerRadius: 16
        tone: AppTheme.primary
        iconName: "add"
        text: screen.isArabic ? "تقييد عمولة فورية" : "New Commission Split"
        onClicked: screen.showManualSplitDialog()
    }
}
