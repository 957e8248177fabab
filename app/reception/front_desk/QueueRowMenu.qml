import QtQuick
import QtQuick.Controls
import app

// The row menu of the queue board: ten keys, each asking for its action on
// the row `entry` (a LiveQueueEntry) through `actionChosen`. The four writes are disabled while a write
// on the row runs; the quick edit while the rows came from another desk's
// hub (their names are shortened and their phones masked). A row offers only
// the entries whose ids it has: without its appointment id none that acts on
// the appointment (check-in, VIP, vitals, follow-up, report, status), without
// a patient id none that acts on the patient (booking, quick edit, insurance).
Menu {
    id: menu
    // The board whose row it is: its busy rows and where they came from.
    required property QueueBoardModel board
    property var entry: null
    // The row's menu button, marked when the menu opened (FocusReturn.mark),
    // and the board it stands in: the keyboard goes back to the button when
    // the menu closes, with its ring when a key closed it (Escape, an entry
    // chosen by key), or to the board's nearest control when the row has gone.
    // A chosen entry that opened a dialog or sheet gives it back itself.
    property var returnMark: null
    property Item returnScope: null
    readonly property bool rowBusy: entry !== null
                                    && board.busyAppointments.indexOf(entry.appointmentId) >= 0
    readonly property bool fromHub: board.state.queueFromHub
    readonly property var writes: ["fast_checkin_collect", "toggle_vip", "call_in", "complete"]
    readonly property var appointmentKeys: ["fast_checkin_collect", "toggle_vip", "vitals", "follow_up", "print_a4",
                                            "call_in", "complete"]
    readonly property var patientKeys: ["pre_pos", "quick_edit", "insurance"]

    // Whether the entry `key` is offered for the row `row` (a LiveQueueEntry).
    function offers(key, row) {
        if (row === null || row === undefined)
            return false
        if (appointmentKeys.indexOf(key) >= 0)
            return row.appointmentId > 0
        if (patientKeys.indexOf(key) >= 0)
            return row.patientCard.patientId.trim() !== ""
        return true
    }

    // A key chosen for the row `entry`.
    signal actionChosen(string key, var entry)

    objectName: "rowMenu"
    width: 340
    onClosed: {
        if (returnMark && Overlays.openCount === 0)
            FocusReturn.giveBack(returnMark, returnScope, FocusReturn.keyboardDriven)
        returnMark = null
    }

    Repeater {
        model: [
            { key: "fast_checkin_collect", label: "⚡ تأكيد الدخول وتحصيل الكشفية" },
            { key: "pre_pos", label: "💳 حجز ودفع مسبق (POS)" },
            { key: "toggle_vip", label: "⭐ تقديم طارئ / VIP Fast-Track" },
            { key: "vitals", label: "🩺 فحص وتسجيل المؤشرات الحيوية" },
            { key: "follow_up", label: "📞 متابعة / تأجيل / واتساب" },
            { key: "quick_edit", label: "✏️ تعديل بيانات المريض" },
            { key: "insurance", label: "🛡️ التحقق من التأمين" },
            { key: "print_a4", label: "🖨️ طباعة التقرير الطبي A4" },
            { key: "call_in", label: "🚪 إدخال لكرسي الأسنان" },
            { key: "complete", label: "✅ إنهاء الجلسة" }
        ]
        MenuItem {
            required property var modelData
            readonly property string key: modelData.key
            objectName: "menu_" + key
            text: modelData.label
            Accessible.name: text
            enabled: !menu ? false : key === "quick_edit" ? !menu.fromHub
                                                          : !(menu.rowBusy && menu.writes.indexOf(key) >= 0)
            visible: !menu ? false : menu.offers(key, menu.entry)
            height: visible ? implicitHeight : 0
            font.pointSize: AppTheme.pointSize(14)
            // A popup sits in the window's overlay, outside the mirrored tree.
            LayoutMirroring.enabled: AppLocale.isArabic
            LayoutMirroring.childrenInherit: true
            onTriggered: if (menu.entry && menu.offers(key, menu.entry)) menu.actionChosen(key, menu.entry)
        }
    }
}
