import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Takes the cash counted in the drawer and closes the shift `shiftId`
// through `desk`; the dialog closes at once and the till shows the outcome.
// Without an integer shift id nothing is sent and the dialog stays open.
AppDialog {
    id: dialog
    property FrontDeskNotifier desk
    property var shiftId
    property bool isArabic: AppLocale.isArabic

    function commit() {
        const typed = countedField.text
        if (typed.trim().length > 0 && !TypedNumber.isNumber(typed)) {
            countedField.errorText = isArabic ? "أدخل مبلغاً صحيحاً" : "Enter a valid amount"
            return
        }
        if (!Number.isInteger(shiftId) || !desk || desk.shiftBusy)
            return
        desk.closeCashierShift(shiftId, typed.trim().length > 0 ? TypedNumber.value(typed) : 0)
        Overlays.closeCurrentRoute()
    }

    implicitWidth: 420
    title: isArabic ? "إغلاق الوردية والمطابقة" : "Close Shift"

    AppTextField {
        id: countedField
        objectName: "countedField"
        Layout.fillWidth: true
        label: dialog.isArabic ? "النقد الفعلي بالصندوق (YER)" : "Counted Cash"
        Accessible.name: label
        inputMethodHints: Qt.ImhFormattedNumbersOnly
        focus: true
        onTextEdited: errorText = ""
        onAccepted: dialog.commit()
        Component.onCompleted: Qt.callLater(() => forceActiveFocus())
    }

    actions: [
        OutlineButton {
            text: dialog.isArabic ? "إلغاء" : "Cancel"
            Accessible.name: text
            onClicked: Overlays.closeCurrentRoute()
        },
        PrimaryButton {
            objectName: "commitCloseButton"
            compact: true
            tone: AppTheme.error
            text: dialog.isArabic ? "تأكيد الإقفال" : "Commit Close"
            enabled: dialog.desk && !dialog.desk.shiftBusy && Number.isInteger(dialog.shiftId)
            busy: dialog.desk ? dialog.desk.shiftBusy : false
            onClicked: dialog.commit()
        }
    ]
}
