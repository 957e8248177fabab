import QtQuick
import QtQuick.Layouts
import app

// One registered patient: avatar, name and allergies, the phone (or the
// record number when there is no phone), and the Enqueue and Odontogram
// buttons. A patient without an id offers neither and shows no record number;
// one whose id is not a whole number offers no Odontogram.
AppCard {
    id: card
    property var patient
    property bool busy: false
    // Narrow cards put the buttons under the details.
    property bool narrow: false
    // Whether the signed-in role may open the chart.
    property bool mayOpenChart: true
    signal enqueue()
    signal openCockpit()

    readonly property string displayName: patient.hasName ? patient.name
                                                          : AppLocale.isArabic ? "مريض مسجل" : "Patient"
    // The phone keeps its own left-to-right order inside an Arabic line.
    readonly property string detailLine: patient.phone !== ""
                                         ? (AppLocale.isArabic ? "هاتف:" : "Phone:") + " " + UiHelpers.isolatedLtr(patient.phone)
                                         : patient.hasId ? "MRN: #" + patient.id : ""
    padding: 14

    GridLayout {
        anchors.fill: parent
        columns: card.narrow ? 1 : 2
        columnSpacing: 12
        rowSpacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                implicitWidth: 44
                implicitHeight: 44
                radius: 22
                color: AppTheme.primarySoft
                MaterialIcon { anchors.centerIn: parent; name: "person"; color: AppTheme.primary; size: 22 }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 4
                Flow {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 8
                    AppText {
                        objectName: "patientName"
                        width: Math.min(implicitWidth, parent.width)
                        text: card.displayName
                        textStyle: AppTheme.titleMedium
                        font.weight: Font.Bold
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                    HomeStatusChip {
                        visible: card.patient.allergies !== ""
                        text: "⚠️ " + card.patient.allergies
                        tone: AppTheme.danger
                    }
                }
                AppText {
                    objectName: "detailLine"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: card.detailLine
                    textStyle: AppTheme.bodySmall
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignVCenter
            spacing: 8

            OutlineButton {
                id: enqueueButton
                objectName: "enqueueButton"
                visible: card.patient.hasId
                enabled: !card.busy
                text: AppLocale.isArabic ? "إدراج بالطابور" : "Enqueue"
                leftPadding: 12
                rightPadding: 12
                contentItem: HomeIconLabel {
                    iconName: "add_to_queue"
                    text: enqueueButton.text
                    font: enqueueButton.font
                    color: AppTheme.outlinedButtonText.color
                    opacity: enqueueButton.enabled ? 1 : 0.5
                }
                onClicked: card.enqueue()
            }
            PrimaryButton {
                objectName: "cockpitButton"
                visible: card.patient.hasChartId && card.mayOpenChart
                text: AppLocale.isArabic ? "مخطط " + UiHelpers.isolatedLtr("360°") : "Odontogram"
                leftPadding: 12
                rightPadding: 12
                onClicked: card.openCockpit()
            }
        }
    }
}
