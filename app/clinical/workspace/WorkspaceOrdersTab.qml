import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The Orders & Rx tab: the visit's prescriptions and the button that opens
// the add-prescription dialog.
ScrollView {
    id: tab
    property list<workspacePrescription> prescriptions
    readonly property bool isArabic: AppLocale.isArabic
    signal addRequested()

    contentWidth: availableWidth
    clip: true

    ColumnLayout {
        width: tab.availableWidth
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            Layout.bottomMargin: 0
            AppText {
                Layout.fillWidth: true
                text: tab.isArabic ? "الوصفات الطبية (الروشتة الإلكترونية):" : "Active Prescriptions:"
                textStyle: AppTheme.headlineSmall
            }
            PrimaryButton {
                id: addButton
                objectName: "addRxButton"
                text: tab.isArabic ? "إضافة دواء" : "Add Rx"
                contentItem: Row {
                    spacing: 6
                    MaterialIcon { name: "add"; size: 20; color: AppTheme.onColor; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: addButton.text
                        font: addButton.font
                        color: AppTheme.filledButtonText.color
                    }
                }
                onClicked: tab.addRequested()
            }
        }

        AppText {
            objectName: "noPrescriptions"
            visible: tab.prescriptions.length === 0
            Layout.fillWidth: true
            Layout.topMargin: 40
            horizontalAlignment: Text.AlignHCenter
            text: tab.isArabic ? "لم تسجل أدوية في هذه الجلسة" : "No prescriptions recorded for this session"
            color: AppTheme.mutedText
        }

        Repeater {
            model: tab.prescriptions
            delegate: AppCard {
                id: card
                required property workspacePrescription modelData
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                padding: 14
                Accessible.role: Accessible.StaticText
                Accessible.name: title.text + ", " + line.text
                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    MaterialIcon { name: "medication"; size: 26; color: AppTheme.primary }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        AppText {
                            id: title
                            objectName: "prescriptionTitle"
                            Layout.fillWidth: true
                            text: card.modelData.title
                            textStyle: AppTheme.titleMedium
                            font.weight: Font.Bold
                        }
                        AppText {
                            id: line
                            objectName: "prescriptionLine"
                            Layout.fillWidth: true
                            text: card.modelData.dose + " • " + card.modelData.frequency + " • "
                                  + card.modelData.duration
                            textStyle: AppTheme.bodySmall
                        }
                    }
                }
            }
        }
        Item { Layout.preferredHeight: 12 }
    }
}
