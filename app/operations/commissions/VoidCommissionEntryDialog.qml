import QtQuick
import QtQuick.Layouts
import app

// Confirms the void of one ledger entry with a reason. The dialog closes at
// once on confirmation; the ledger reports a successful void.
OpsActionDialog {
    id: dialog
    required property var entryId
    required property CommissionLedgerModel ledger
    readonly property bool isArabic: AppLocale.isArabic

    headline: isArabic ? "تأكيد إلغاء القيد المالي" : "Confirm Void Entry"
    cancelText: isArabic ? "تراجع" : "Cancel"
    confirmText: isArabic ? "إلغاء القيد" : "Confirm Void"
    confirmTone: AppTheme.error
    busy: CommissionActions.state.isLoading
    onConfirmed: {
        const ledger = dialog.ledger
        const entryId = dialog.entryId
        const reason = reasonField.text
        Overlays.closeCurrentRoute()
        ledger.confirmVoidEntry(entryId, reason)
    }

    AppText {
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        text: dialog.isArabic ? "هل أنت متأكد من رغبتك في إلغاء هذا القيد المالي؟ سيتم توثيق سبب الإلغاء في السجلات."
                              : "Are you sure you want to void this commission ledger record?"
    }
    AppTextField {
        id: reasonField
        objectName: "reasonField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "سبب الإلغاء *" : "Reason for Voiding *"
        Accessible.name: label
        text: "تصحيح محاسبي للقيد المالي"
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
}
