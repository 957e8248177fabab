import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Adds a procedure to the pricing catalog, or edits `item`: its Arabic name,
// code, fee, the doctor's share and the cockpit pin. Save stays disabled
// while any save of the sheet runs. Its texts are Arabic only.
AppDialog {
    id: dialog
    property ProcedureCatalogSheetController sheetController
    property var item
    readonly property bool isEdit: item !== undefined && item !== null
    // Field messages appear once a save was tried.
    property bool checked: false

    readonly property string feeError: numberError(feeField.text)
    readonly property string shareError: numberError(shareField.text)

    function numberError(text) {
        if (text.trim().length === 0)
            return "مطلوب"
        return TypedNumber.isNumber(text) ? "" : "أدخل رقماً صحيحاً"
    }

    function save() {
        checked = true
        if (feeError || shareError || !editor.sheet || editor.sheet.isSaving)
            return
        editor.saveProcedure(nameField.text, codeField.text, feeField.text, shareField.text, favorite.checked)
    }

    implicitWidth: 520
    // Its texts are Arabic in either language, so it reads right to left.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    title: isEdit ? "تعديل السعر والإجراء" : "إضافة إجراء سني جديد"

    ProcedureEditController {
        id: editor
        sheet: dialog.sheetController
        item: dialog.item
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: editor.shown = false }

    AppTextField {
        id: nameField
        objectName: "procedureNameField"
        Layout.fillWidth: true
        label: "اسم الإجراء السريري *"
        Accessible.name: label
        text: dialog.isEdit ? dialog.item.nameAr : ""
        onAccepted: dialog.save()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    AppTextField {
        id: codeField
        objectName: "procedureCodeField"
        Layout.fillWidth: true
        label: "كود ADA CDT (اختياري)"
        Accessible.name: label
        text: dialog.isEdit ? dialog.item.cdtCode : ""
        onAccepted: dialog.save()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 12
        AppTextField {
            id: feeField
            objectName: "procedureFeeField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: "السعر (YER) *"
            Accessible.name: label
            text: dialog.isEdit ? Money.wholeNumber(dialog.item.standardFee) : "15000"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: dialog.checked ? dialog.feeError : ""
            onAccepted: dialog.save()
        }
        AppTextField {
            id: shareField
            objectName: "procedureShareField"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            label: "نسبة الطبيب % *"
            Accessible.name: label
            text: dialog.isEdit ? Money.wholeNumber(dialog.item.doctorSharePct) : "40"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            errorText: dialog.checked ? dialog.shareError : ""
            onAccepted: dialog.save()
        }
    }
    CheckBox {
        id: favorite
        objectName: "procedureFavorite"
        Layout.fillWidth: true
        text: "تثبيت في شريط كبينة القيادة (Cockpit Favorites)"
        checked: dialog.isEdit ? dialog.item.isFavorite : false
    }

    actions: [
        OutlineButton {
            text: "إلغاء"
            Accessible.name: text
            onClicked: Overlays.closeCurrentRoute()
        },
        PrimaryButton {
            objectName: "saveProcedureButton"
            compact: true
            tone: AppTheme.primary
            text: "حفظ واعتماد"
            enabled: dialog.sheetController ? !dialog.sheetController.isSaving : false
            busy: dialog.sheetController ? dialog.sheetController.isSaving : false
            onClicked: dialog.save()
        }
    ]
}
