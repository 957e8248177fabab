import QtQuick
import QtQuick.Controls
import app

// The doctor filter: "All Doctors", then one chip per doctor, in a row that
// scrolls sideways. `chosen` carries the doctor's id, or null for all
// doctors (also when the selected chip is tapped again). Tab goes from chip
// to chip in their order, scrolling each into view; past the first or the
// last it asks for the next stop.
ChipStrip {
    id: chips
    // The front desk's doctor chips (valued by the doctor's id, 0 when it is
    // no whole number, and labelled).
    property var doctors: []
    property var selectedDoctorId: null
    readonly property bool arabic: AppLocale.isArabic
    // The doctors' chips, "All Doctors" not counted.
    readonly property int count: doctorChips.count
    signal chosen(var doctorId)
    signal leaveRequested(bool forward)

    // Focuses the chip at `at` (-1 for "All Doctors").
    function focusChip(at, reason) {
        const chip = at < 0 ? allChip : doctorChips.itemAt(at)
        if (chip)
            chip.forceActiveFocus(reason)
    }
    // The first chip, or the last when `last`.
    function focusEnd(last) {
        focusChip(last ? count - 1 : -1, last ? Qt.BacktabFocusReason : Qt.TabFocusReason)
    }
    function takeTab(event, at) {
        const direction = TabKeys.step(event)
        if (direction === 0)
            return
        event.accepted = true
        const next = at + direction
        if (next < -1 || next >= count)
            chips.leaveRequested(direction > 0)
        else
            focusChip(next, direction > 0 ? Qt.TabFocusReason : Qt.BacktabFocusReason)
    }

    readonly property bool allSelected: selectedDoctorId === null || selectedDoctorId === undefined

    objectName: "doctorChips"
    implicitHeight: 44
    spacing: 8

    AppChip {
        id: allChip
        objectName: "chipAll"
        anchors.verticalCenter: parent.verticalCenter
        checkable: false
        checked: chips.allSelected
        text: chips.arabic ? "كافة الأطباء" : "All Doctors"
        font.pointSize: AppTheme.pointSize(13)
        Keys.onPressed: event => chips.takeTab(event, -1)
        onClicked: chips.chosen(null)
    }

    Repeater {
        id: doctorChips
        model: chips.doctors
        AppChip {
            required property choiceOption modelData
            required property int index
            readonly property int doctorId: modelData.value
            objectName: "chip" + index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            checkable: false
            checked: !chips.allSelected && chips.selectedDoctorId === doctorId
            text: modelData.label
            font.pointSize: AppTheme.pointSize(13)
            Keys.onPressed: event => chips.takeTab(event, index)
            onClicked: chips.chosen(checked ? null : doctorId)
        }
    }
}
