import QtQuick
import QtQuick.Layouts
import app

// Corrects one stock item's balance after a count, an addition or a loss.
// A failed adjustment keeps the dialog open with its values and shows no
// message; a quantity that is not a number is refused under its field.
OpsActionDialog {
    id: dialog
    required property int itemId
    required property string itemName
    required property real quantity
    required property string unitOfMeasure
    required property int storeId
    readonly property bool isArabic: AppLocale.isArabic
    property string adjustmentType: "SET"
    property string reason: "PHYSICAL_AUDIT"

    headline: (isArabic ? "تسوية جردية:" : "Stock Adjustment:") + " " + itemName
    confirmText: isArabic ? "حفظ التسوية" : "Commit Adjustment"
    confirmTone: AppTheme.successStrong
    busy: sending.busy
    onConfirmed: sending.commitAdjustment({ quantity: quantityField.text, adjustmentType: dialog.adjustmentType,
                                            reason: dialog.reason }, dialog.itemId, dialog.storeId, dialog.isArabic)

    StockFormController {
        id: sending
        onSaved: report => {
            Overlays.closeCurrentRoute(true)
            SnackBar.showSuccess(report)
        }
    }

    AppComboBox {
        objectName: "adjustmentTypeBox"
        Layout.fillWidth: true
        label: dialog.isArabic ? "نوع التسوية" : "Adjustment Mode"
        model: [
            { value: "SET", label: dialog.isArabic ? "تعديل للرصيد الفعلي (Set Count)" : "Set Physical Count" },
            { value: "ADD", label: dialog.isArabic ? "إضافة رصيد وارد (+)" : "Add Stock (+)" },
            { value: "SUB", label: dialog.isArabic ? "خصم رصيد مفقود/تالف (-)" : "Subtract Stock (-)" }
        ]
        value: dialog.adjustmentType
        onChosen: value => dialog.adjustmentType = value
    }
    AppTextField {
        id: quantityField
        objectName: "quantityField"
        Layout.fillWidth: true
        label: (dialog.isArabic ? "الكمية" : "Quantity") + " (" + dialog.unitOfMeasure + ") *"
        Accessible.name: label
        text: sending.wholeQuantity(dialog.quantity)
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: sending.errors.quantity || ""
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    AppComboBox {
        objectName: "reasonBox"
        Layout.fillWidth: true
        label: dialog.isArabic ? "سبب التسوية الجردية" : "Reason Code"
        model: [
            { value: "PHYSICAL_AUDIT", label: dialog.isArabic ? "مطابقة جرد دوري فعلي" : "Physical Audit Count" },
            { value: "DAMAGED_SCRAP", label: dialog.isArabic ? "تالف أو مكسور بالعيادة" : "Damaged / Broken" },
            { value: "EXPIRED_DISPOSAL", label: dialog.isArabic ? "منتهي الصلاحية للإتلاف" : "Expired Lot Scrap" }
        ]
        value: dialog.reason
        onChosen: value => dialog.reason = value
    }
}
