import QtQuick
import QtQuick.Controls
import app

// The doctor filter: "All Doctors", then one chip per doctor, in a row that
// scrolls sideways. `chosen` carries the doctor's id, or null for all
// doctors (also when the selected chip is tapped again).
ListView {
    id: chips
    // The front desk's doctor chips (valued by the doctor's id, 0 when it is
    // no whole number, and labelled).
    property var doctors: []
    property var selectedDoctorId: null
    readonly property bool arabic: AppLocale.isArabic
    signal chosen(var doctorId)

    readonly property bool allSelected: selectedDoctorId === null || selectedDoctorId === undefined

    objectName: "doctorChips"
    implicitHeight: 44
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 4
    rightMargin: 4
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    model: doctors

    header: Item {
        implicitWidth: allChip.implicitWidth + 8
        height: chips.height
        AppChip {
            id: allChip
            objectName: "chipAll"
            anchors.verticalCenter: parent.verticalCenter
            checkable: false
            checked: chips.allSelected
            text: chips.arabic ? "كافة الأطباء" : "All Doctors"
            font.pointSize: AppTheme.pointSize(13)
            onClicked: chips.chosen(null)
        }
    }

    delegate: AppChip {
        required property choiceOption modelData
        required property int index
        readonly property int doctorId: modelData.value
        objectName: "chip" + index
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        checkable: false
        checked: !chips.allSelected && chips.selectedDoctorId === doctorId
        text: modelData.label
        font.pointSize: AppTheme.pointSize(13)
        onClicked: chips.chosen(checked ? null : doctorId)
        onActiveFocusChanged: if (activeFocus) chips.positionViewAtIndex(index, ListView.Contain)
    }
}
