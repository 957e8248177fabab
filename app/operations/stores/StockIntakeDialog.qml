import QtQuick
import QtQuick.Layouts
import app

// Receives a new stock batch into one store. A tap outside does not close
// it; a failed intake shows the reason in red and keeps what was typed. The
// dialog closes with true after a recorded intake, so its opener can reload.
OpsActionDialog {
    id: dialog
    required property int storeId
    readonly property bool isArabic: AppLocale.isArabic
    property string unit: "Piece"

    implicitWidth: 480
    badgeIcon: "inventory_2"
    badgeTone: AppTheme.accentTeal
    headline: isArabic ? "توريد وإيداع مستلزمات مخزنية" : "Intake New Stock Batch"
    subline: isArabic ? "إيداع دفعة مواد في مخزن الكرسي" : "Store replenishment & batch entry"
    closable: true
    confirmText: isArabic ? "إيداع بالمخزن" : "Ingest Stock"
    confirmTone: AppTheme.accentTeal
    busy: sending.busy
    onConfirmed: sending.submitStockIntake({
        name: nameField.text, batch: batchField.text, quantity: quantityField.text,
        unitCost: costField.text, minimumStock: reorderField.text, unit: dialog.unit
    }, dialog.storeId, dialog.isArabic)

    StockFormController {
        id: sending
        onSaved: report => {
            Overlays.closeCurrentRoute(true)
            SnackBar.showSuccess(report)
        }
    }

    AppTextField {
        id: nameField
        objectName: "nameField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "اسم الصنف السني أو المستلزم *" : "Material Description *"
        Accessible.name: label
        errorText: sending.errors.name || ""
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppTextField {
            id: batchField
            objectName: "batchField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            label: dialog.isArabic ? "رقم التشغيلة (Lot/Batch) *" : "Batch / Lot *"
            Accessible.name: label
            text: "LOT-2026-X"
            onAccepted: dialog.confirmed()
        }
        AppComboBox {
            objectName: "unitBox"
            Layout.preferredWidth: 180
            Layout.maximumWidth: 180
            label: dialog.isArabic ? "الوحدة" : "Unit"
            model: [
                { value: "Carpule", label: "كربولة (Carpule)" },
                { value: "Syringe", label: "حقنة (Syringe)" },
                { value: "Box", label: "علبة (Box)" },
                { value: "Bottle", label: "زجاجة (Bottle)" },
                { value: "Piece", label: "قطعة (Piece)" }
            ]
            value: dialog.unit
            onChosen: value => dialog.unit = value
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppTextField {
            id: quantityField
            objectName: "quantityField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "الكمية الواردة *" : "Quantity *"
            Accessible.name: label
            text: "50"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: sending.errors.quantity || ""
            onAccepted: dialog.confirmed()
        }
        AppTextField {
            id: costField
            objectName: "costField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: dialog.isArabic ? "سعر التكلفة (YER)" : "Unit Cost"
            Accessible.name: label
            text: "1200"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: sending.errors.unitCost || ""
            onAccepted: dialog.confirmed()
        }
    }
    AppTextField {
        id: reorderField
        objectName: "reorderField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "حد الأمان وإعادة الطلب" : "Safety Reorder Point"
        Accessible.name: label
        text: "10"
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: sending.errors.minimumStock || ""
        onAccepted: dialog.confirmed()
    }
}
