import QtQuick
import QtQuick.Layouts
import app

// Registers a new storage location. A blank name or code sends nothing; the
// code goes out trimmed and in upper case.
OpsActionDialog {
    id: dialog
    readonly property bool isArabic: AppLocale.isArabic
    property string storeType: "chair_room"

    badgeIcon: "add_business"
    badgeTone: AppTheme.primary
    headline: isArabic ? "إنشاء موقع تخزين / مخزن كرسي" : "Create Storage Location"
    confirmText: isArabic ? "إنشاء واعتماد" : "Create Location"
    confirmTone: AppTheme.primary
    busy: sending.busy
    onConfirmed: sending.createStore({ name: nameField.text, code: codeField.text, storeType: dialog.storeType,
                                       room: roomField.text }, dialog.isArabic)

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
        label: dialog.isArabic ? "اسم المخزن أو العيادة *" : "Store Name *"
        Accessible.name: label
        text: "مخزن عيادة 2 - كرسي د. Varel"
        onAccepted: dialog.confirmed()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }
    AppTextField {
        id: codeField
        objectName: "codeField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "كود المخزن التعريفي (Code) *" : "Store Code *"
        Accessible.name: label
        text: "WH-CHAIR-02"
        onAccepted: dialog.confirmed()
    }
    AppComboBox {
        objectName: "storeTypeBox"
        Layout.fillWidth: true
        label: dialog.isArabic ? "نوع موقع التخزين" : "Store Type"
        model: [
            { value: "chair_room", label: dialog.isArabic ? "مخزن كرسي عيادة (Chair-side)" : "Chair-side Store" },
            { value: "central", label: dialog.isArabic ? "المخزن المركزي للمركز" : "Central Warehouse" },
            { value: "sterilization", label: dialog.isArabic ? "غرفة التعقيم" : "Sterilization Unit" },
            { value: "implant_surgical", label: dialog.isArabic ? "مخزن الجراحة والزراعة" : "Surgical & Implants" }
        ]
        value: dialog.storeType
        onChosen: value => dialog.storeType = value
    }
    AppTextField {
        id: roomField
        objectName: "roomField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "رقم الغرفة أو الكرسي" : "Room / Chair Number"
        Accessible.name: label
        text: "عيادة 2"
        onAccepted: dialog.confirmed()
    }
}
