import QtQuick
import QtQuick.Layouts
import app

// Issues a quantity of one stock item of the shown store for clinical use;
// the material leaves the store without a target store. Only stock items
// with an id are offered.
OpsActionDialog {
    id: dialog
    // The store's stock items as choices (StockListModel.requisitionItems), unfiltered.
    required property list<choiceOption> items
    required property int storeId
    readonly property bool isArabic: AppLocale.isArabic
    property var itemId: items.length > 0 ? items[0].value : undefined

    badgeIcon: "outbox"
    badgeTone: AppTheme.primary
    headline: isArabic ? "طلب صرف / تحويل مواد مخزنية" : "Material Requisition Voucher"
    confirmText: isArabic ? "اعتماد وصرف" : "Authorize Issue"
    confirmTone: AppTheme.primary
    busy: sending.busy
    confirmEnabled: dialog.itemId !== undefined
    onConfirmed: sending.issueRequisition({ itemId: String(dialog.itemId), quantity: quantityField.text,
                                            purpose: purposeField.text }, dialog.storeId, dialog.isArabic)

    StockFormController {
        id: sending
        onSaved: report => {
            Overlays.closeCurrentRoute(true)
            SnackBar.showSuccess(report)
        }
    }

    AppComboBox {
        objectName: "materialBox"
        Layout.fillWidth: true
        label: dialog.isArabic ? "المادة السنية المطلوبة *" : "Dental Material *"
        model: dialog.items
        value: dialog.itemId
        onChosen: value => dialog.itemId = value
    }
    AppTextField {
        id: quantityField
        objectName: "quantityField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "الكمية المطلوبة *" : "Quantity *"
        Accessible.name: label
        text: "5"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: sending.errors.quantity || ""
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    AppTextField {
        id: purposeField
        objectName: "purposeField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "الغرض من الصرف / العيادة المستفيدة" : "Purpose / Recipient Chair"
        Accessible.name: label
        text: "صرف استهلاك عيادة وجلسات أسنان"
        onAccepted: dialog.confirmed()
    }
}
