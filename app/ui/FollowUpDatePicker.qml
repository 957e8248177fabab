import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app.ui

// The one date picker of the front desk's follow-up sheet and the slot
// booking: one month at a time, offering only the days from
// `firstDay` to `lastDay` (day keys: year * 10000 + month * 100 + day).
// `picked(year, month, day)` reports a confirmed day (month from 1);
// cancelling reports nothing. The arrow keys move the chosen day.
Popup {
    id: picker
    property int firstDay
    property int lastDay
    property int selectedDay
    readonly property bool isArabic: AppLocale.isArabic
    signal picked(int year, int month, int day)

    // The month shown, month from 0 as MonthGrid counts.
    property int shownYear
    property int shownMonth

    function keyOf(year, month0, day) { return year * 10000 + (month0 + 1) * 100 + day }
    function dateOf(key) { return new Date(Math.floor(key / 10000), Math.floor(key / 100) % 100 - 1, key % 100) }
    function offered(key) { return key >= firstDay && key <= lastDay }
    function show(dayKey) {
        selectedDay = dayKey
        const date = dateOf(dayKey)
        shownYear = date.getFullYear()
        shownMonth = date.getMonth()
        open()
    }
    function moveBy(days) {
        const date = dateOf(selectedDay)
        date.setDate(date.getDate() + days)
        const key = keyOf(date.getFullYear(), date.getMonth(), date.getDate())
        if (!offered(key))
            return
        selectedDay = key
        shownYear = date.getFullYear()
        shownMonth = date.getMonth()
    }
    function shiftMonth(step) {
        const date = new Date(shownYear, shownMonth + step, 1)
        shownYear = date.getFullYear()
        shownMonth = date.getMonth()
    }
    function confirm() {
        if (!offered(selectedDay))
            return
        picked(Math.floor(selectedDay / 10000), Math.floor(selectedDay / 100) % 100, selectedDay % 100)
        close()
    }
    readonly property bool canGoBack: keyOf(shownYear, shownMonth, 1) > firstDay
    readonly property bool canGoOn: keyOf(shownYear, shownMonth, 31) < lastDay

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    padding: 20
    font: AppFonts.baseFont
    background: Rectangle { radius: 24; color: AppTheme.surface }

    contentItem: ColumnLayout {
        spacing: 8
        LayoutMirroring.enabled: picker.isArabic
        LayoutMirroring.childrenInherit: true
        focus: true
        Keys.onLeftPressed: picker.moveBy(picker.isArabic ? 1 : -1)
        Keys.onRightPressed: picker.moveBy(picker.isArabic ? -1 : 1)
        Keys.onUpPressed: picker.moveBy(-7)
        Keys.onDownPressed: picker.moveBy(7)
        Keys.onReturnPressed: picker.confirm()
        Keys.onEnterPressed: picker.confirm()

        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                objectName: "previousMonth"
                enabled: picker.canGoBack
                focusPolicy: Qt.NoFocus
                Accessible.name: picker.isArabic ? "الشهر السابق" : "Previous month"
                contentItem: MaterialIcon { name: "chevron_left"; mirror: picker.isArabic; color: parent.enabled ? AppTheme.textColor : AppTheme.borderStrong }
                onClicked: picker.shiftMonth(-1)
            }
            AppText {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.weight: Font.Bold
                text: Qt.locale(picker.isArabic ? "ar" : "en_US").standaloneMonthName(picker.shownMonth) + " " + picker.shownYear
            }
            ToolButton {
                objectName: "nextMonth"
                enabled: picker.canGoOn
                focusPolicy: Qt.NoFocus
                Accessible.name: picker.isArabic ? "الشهر التالي" : "Next month"
                contentItem: MaterialIcon { name: "chevron_right"; mirror: picker.isArabic; color: parent.enabled ? AppTheme.textColor : AppTheme.borderStrong }
                onClicked: picker.shiftMonth(1)
            }
        }
        DayOfWeekRow {
            Layout.fillWidth: true
            locale: grid.locale
            delegate: AppText {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: AppTheme.mutedText
                font.pointSize: AppTheme.pointSize(11)
            }
        }
        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            implicitWidth: 7 * 44
            month: picker.shownMonth
            year: picker.shownYear
            locale: Qt.locale(picker.isArabic ? "ar" : "en_US")
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property int key: picker.keyOf(model.year, model.month, model.day)
                readonly property bool inMonth: model.month === grid.month
                readonly property bool available: inMonth && picker.offered(key)
                readonly property bool selected: inMonth && key === picker.selectedDay
                objectName: "day_" + key
                implicitWidth: 40
                implicitHeight: 36
                radius: 18
                color: selected ? AppTheme.primary : "transparent"
                border.width: model.today && inMonth && !selected ? 1 : 0
                border.color: AppTheme.primary
                Accessible.role: Accessible.Button
                Accessible.name: model.day + " " + grid.title
                Accessible.ignored: !available
                AppText {
                    anchors.centerIn: parent
                    visible: cell.inMonth
                    text: cell.model.day
                    color: cell.selected ? AppTheme.onColor : cell.available ? AppTheme.textColor : AppTheme.borderStrong
                }
                TapHandler {
                    enabled: cell.available
                    onTapped: picker.selectedDay = cell.key
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            OutlineButton {
                objectName: "cancelDate"
                text: picker.isArabic ? "إلغاء" : "Cancel"
                onClicked: picker.close()
            }
            PrimaryButton {
                objectName: "confirmDate"
                text: picker.isArabic ? "موافق" : "OK"
                onClicked: picker.confirm()
            }
        }
    }
}
