import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /dependent-dossier/:dependentId?name=…: one family dependant's
// dossier, read only. Loaded on each opening, discarded when left.
Rectangle {
    id: screen
    property string dependentId: "1"
    property string dependentName: "فرد العائلة"
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property PortalLoad load: dossier.load
    readonly property var sections: (load && load.view) || ({})
    readonly property var labs: sections.labResults || []
    readonly property var scans: sections.radiologyReports || []

    DependentDossier { id: dossier; dependentId: screen.dependentId }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        background: Rectangle { color: Brand.darkColor }
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        title: (screen.isArabic ? "الملف الطبي:" : "Dossier:") + " " + screen.dependentName
    }

    PortalLoadState {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        load: screen.load
    }
    ErrorText {
        objectName: "invalidId"
        anchors.centerIn: parent
        visible: !screen.load
        error: screen.isArabic ? "رقم الملف غير صالح" : "Invalid dossier number"
    }

    ScrollView {
        id: page
        objectName: "dependentPage"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: screen.load && screen.load.shown
        contentWidth: availableWidth

        ColumnLayout {
            width: page.availableWidth - 32
            x: 16
            spacing: 10

            Item { implicitHeight: 6 }
            PortalEntryCard {
                objectName: "headerCard"
                Layout.fillWidth: true
                symbol: "person"
                background: Rectangle { radius: AppTheme.cardRadius; color: AppTheme.accentBlueBackground; border.color: AppTheme.accentBlueBorder }
                title: screen.dependentName
                line: "ID: #" + screen.dependentId
            }

            AppText {
                Layout.topMargin: 8
                text: screen.isArabic ? "الوصفات الطبية المسجلة:" : "Prescriptions Archive:"
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: screen.sections.prescriptions || []
                PortalEntryCard {
                    required property var modelData
                    objectName: "prescriptionCard"
                    Layout.fillWidth: true
                    symbol: "medication"
                    title: modelData.title
                    line: modelData.line
                }
            }
            AppText {
                objectName: "noPrescriptions"
                visible: (screen.sections.prescriptions || []).length === 0
                text: screen.isArabic ? "لا توجد وصفات مسجلة" : "No prescriptions on file"
                color: AppTheme.mutedText
            }

            AppText {
                Layout.topMargin: 8
                text: screen.isArabic ? "المواعيد والزيارات السابقة:" : "Past Encounters:"
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: screen.sections.appointments || []
                PortalEntryCard {
                    required property var modelData
                    objectName: "visitCard"
                    Layout.fillWidth: true
                    symbol: "event"
                    title: modelData.title
                    line: modelData.line
                }
            }
            AppText {
                objectName: "noVisits"
                visible: (screen.sections.appointments || []).length === 0
                text: screen.isArabic ? "لا توجد زيارات سابقة" : "No past visits"
                color: AppTheme.mutedText
            }

            AppText {
                objectName: "diagnosticsHeading"
                Layout.topMargin: 8
                visible: screen.labs.length + screen.scans.length > 0
                text: screen.isArabic ? "الفحوصات والأشعة:" : "Diagnostics & Imaging:"
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
            }
            Repeater {
                model: screen.labs
                PortalEntryCard {
                    required property var modelData
                    objectName: "labCard"
                    Layout.fillWidth: true
                    symbol: "science"
                    title: modelData.title
                    line: modelData.line
                }
            }
            Repeater {
                model: screen.scans
                PortalEntryCard {
                    required property var modelData
                    objectName: "radiologyCard"
                    Layout.fillWidth: true
                    symbol: "settings_overscan"
                    title: modelData.title
                    line: modelData.line
                }
            }
            Item { implicitHeight: 16 }
        }
    }
}
