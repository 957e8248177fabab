import QtQuick
import QtQuick.Layouts
import app

// Documents a scrapped, expired or contaminated quantity of one stock item
// and subtracts it. Arabic in every language. A failure shows "خطأ: " and its
// own text in red; nothing reloads (the store shows the balance at its next
// load).
OpsActionDialog {
    id: dialog
    required property int itemId
    property real quantity: 1
    property string materialName: "مادة سنية"
    property string lot: "LOT-01"
    property string reason: "DAMAGED_SCRAP"

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    badgeIcon: "delete_sweep"
    badgeTone: AppTheme.dangerStrong
    headline: "توثيق تالف / كسر بالكرسي (Scrap)"
    cancelText: "إلغاء"
    confirmText: "تأكيد خصم التالف"
    confirmTone: AppTheme.dangerStrong
    confirmEnabled: !sending.busy
    onConfirmed: sending.submitStockWriteOff({ quantity: quantityField.text, reason: dialog.reason,
                                               notes: notesField.text }, dialog.itemId, dialog.materialName)

    StockFormController {
        id: sending
        onSaved: report => {
            Overlays.closeCurrentRoute(true)
            SnackBar.showSuccess(report)
        }
    }

    AppText {
        objectName: "materialLine"
        Layout.fillWidth: true
        text: "الصنف: " + dialog.materialName
        font.weight: Font.Bold
        wrapMode: Text.WordWrap
    }
    AppText {
        objectName: "lotLine"
        Layout.fillWidth: true
        text: "التشغيلة: " + dialog.lot
        color: AppTheme.mutedText
    }
    AppTextField {
        id: quantityField
        objectName: "quantityField"
        Layout.fillWidth: true
        label: "الكمية التالفة *"
        Accessible.name: label
        text: String(dialog.quantity)
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        errorText: sending.errors.quantity || ""
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    AppComboBox {
        objectName: "reasonBox"
        Layout.fillWidth: true
        label: "سبب الإتلاف"
        model: [
            { value: "DAMAGED_SCRAP", label: "كسر أو تلف أثناء الجلسة" },
            { value: "EXPIRED_DISPOSAL", label: "انتهاء الصلاحية" },
            { value: "CONTAMINATION", label: "تلوث معقم" }
        ]
        value: dialog.reason
        onChosen: value => dialog.reason = value
    }
    AppTextField {
        id: notesField
        objectName: "notesField"
        Layout.fillWidth: true
        label: "الملاحظات والسبب"
        Accessible.name: label
        text: "كسر / سقوط كربولة أثناء الحقن"
        onAccepted: dialog.confirmed()
    }
}
