import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The first five registered patients, for a quick switch of the chair to
// another one; the current patient is highlighted. Absent while the list
// loads, after it failed and when it is empty.
AppCard {
    id: card
    objectName: "patientsSwitch"
    property ClinicalCockpitController controller
    readonly property bool isArabic: AppLocale.isArabic
    visible: controller !== null && controller.patientCount > 0

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            AppText {
                Layout.fillWidth: true
                text: card.isArabic ? "المرضى المسجلون بالمركز (التبديل الفوري للكرسي):" : "Registered Practice Patients:"
                textStyle: AppTheme.titleLarge
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "patientCount"
                readonly property int count: card.controller ? card.controller.patientCount : 0
                text: card.isArabic ? UiHelpers.arabicCount(count, ["مريض واحد", "مريضان", "مرضى", "مريضاً", "مريض"])
                                    : UiHelpers.englishCount(count, ["Patient", "Patients"])
                color: AppTheme.mutedText
                textStyle: AppTheme.labelLarge
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }
        Repeater {
            model: card.controller ? card.controller.patientRows : []
            Rectangle {
                required property cockpitPatientRow modelData
                required property int index
                objectName: "patientRow" + index
                Layout.fillWidth: true
                implicitHeight: rowLayout.implicitHeight + 16
                radius: 12
                color: modelData.isCurrent ? AppTheme.primaryFaint : "transparent"
                border.width: modelData.isCurrent ? 1 : 0
                border.color: AppTheme.primary
                RowLayout {
                    id: rowLayout
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 10
                    MaterialIcon { name: "person"; color: AppTheme.mutedText; size: 22 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        AppText {
                            Layout.fillWidth: true
                            text: modelData.name.length > 0 ? modelData.name : (card.isArabic ? "مريض مسجل" : "Patient")
                            font.weight: Font.Bold
                            elide: Text.ElideRight
                        }
                        AppText {
                            Layout.fillWidth: true
                            visible: modelData.phone.length > 0
                            text: modelData.phone
                            color: AppTheme.mutedText
                            textStyle: AppTheme.bodySmall
                        }
                    }
                    Rectangle {
                        objectName: "activeBadge"
                        visible: modelData.isCurrent
                        implicitWidth: activeText.implicitWidth + 16
                        implicitHeight: activeText.implicitHeight + 6
                        radius: 10
                        color: AppTheme.successBackground
                        Text {
                            textFormat: Text.PlainText
                            id: activeText
                            anchors.centerIn: parent
                            text: card.isArabic ? "في الكرسي" : "Active"
                            color: AppTheme.successStrong
                            font.pointSize: AppTheme.pointSize(11)
                            font.weight: Font.Bold
                        }
                    }
                    OutlineButton {
                        objectName: "switchButton"
                        visible: modelData.location.length > 0
                        text: card.isArabic ? "فتح الكشف" : "Switch"
                        onClicked: Navigation.go(modelData.location)
                    }
                }
            }
        }
    }
}
