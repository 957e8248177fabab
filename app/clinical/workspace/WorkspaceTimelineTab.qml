import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The Timeline tab: the patient's earlier clinical records, newest as the
// service orders them.
Item {
    id: tab
    property var pastRecords: []
    readonly property bool isArabic: AppLocale.isArabic

    function present(value) {
        return value !== undefined && value !== null
    }
    // The appointment's date, else the creation time up to its "T", else "--".
    function dateOf(record) {
        if (record.appointment && present(record.appointment.date))
            return String(record.appointment.date)
        if (present(record.created_at))
            return String(record.created_at).split("T")[0]
        return "--"
    }

    AppText {
        objectName: "noPastRecords"
        anchors.centerIn: parent
        visible: tab.pastRecords.length === 0
        text: tab.isArabic ? "لا توجد جلسات سابقة مسجلة" : "No past clinical records found"
        color: AppTheme.mutedText
    }

    ListView {
        id: list
        anchors.fill: parent
        anchors.margins: 16
        visible: tab.pastRecords.length > 0
        clip: true
        spacing: AppTheme.listGap
        model: tab.pastRecords
        delegate: AppCard {
            required property var modelData
            width: list.width
            padding: 14
            Accessible.role: Accessible.StaticText
            Accessible.name: diagnosis.text + ", " + date.text
            ColumnLayout {
                anchors.fill: parent
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    AppText {
                        id: diagnosis
                        objectName: "pastDiagnosis"
                        Layout.fillWidth: true
                        text: tab.present(modelData.primary_diagnosis) ? String(modelData.primary_diagnosis) : "معاينة عامة"
                        textStyle: AppTheme.titleMedium
                        font.weight: Font.Bold
                    }
                    Text {
                        textFormat: Text.PlainText
                        id: date
                        objectName: "pastDate"
                        text: tab.dateOf(modelData)
                        font.family: "DejaVu Sans Mono"
                        font.pointSize: AppTheme.pointSize(12)
                        color: AppTheme.mutedText
                    }
                }
                AppText {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: tab.present(modelData.treatment_notes) ? String(modelData.treatment_notes) : ""
                    textStyle: AppTheme.bodySmall
                }
            }
        }
    }
}
