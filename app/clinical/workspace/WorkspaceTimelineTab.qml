import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The Timeline tab: the patient's earlier clinical records, newest as the
// service orders them.
Item {
    id: tab
    property list<workspacePastRecord> pastRecords
    readonly property bool isArabic: AppLocale.isArabic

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
            id: card
            required property workspacePastRecord modelData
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
                        text: card.modelData.diagnosis
                        textStyle: AppTheme.titleMedium
                        font.weight: Font.Bold
                    }
                    Text {
                        textFormat: Text.PlainText
                        id: date
                        objectName: "pastDate"
                        text: card.modelData.date
                        font.family: "DejaVu Sans Mono"
                        font.pointSize: AppTheme.pointSize(12)
                        color: AppTheme.mutedText
                    }
                }
                AppText {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: card.modelData.treatmentNotes
                    textStyle: AppTheme.bodySmall
                }
            }
        }
    }
}
