import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /vitals-tracker: the vitals the patient logged, as the service
// sends them (no ranges, no sorting); the floating button logs a new one.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var readings: VitalsLog.view || []

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        titleItem: BrandedTitle { title: screen.isArabic ? "مؤشرات العلامات الحيوية" : "Vital Signs Tracker" }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        PortalLoadState { anchors.fill: parent; load: VitalsLog }

        AppText {
            objectName: "noReadings"
            anchors.centerIn: parent
            visible: VitalsLog.shown && screen.readings.length === 0
            text: screen.isArabic ? "لا توجد قراءات حيوية مسجلة" : "No vitals logged yet"
            color: AppTheme.mutedText
        }

        ListView {
            objectName: "readingList"
            anchors.fill: parent
            anchors.margins: 16
            // The list stops above the button, which covers no entry.
            anchors.bottomMargin: fab.clearance
            visible: screen.readings.length > 0
            model: screen.readings
            clip: true
            spacing: 10
            ScrollBar.vertical: ScrollBar {}
            delegate: PortalEntryCard {
                required property var modelData
                objectName: "readingCard"
                width: ListView.view.width
                symbol: modelData.icon
                tint: modelData.colour
                monospaceTitle: true
                title: modelData.valueLine
                line: modelData.dateLine
            }
        }

        PortalFab {
            id: fab
            objectName: "logReadingButton"
            text: screen.isArabic ? "تسجيل قراءة" : "Log Reading"
            onClicked: PortalLaunchers.showLogVitalSheet()
        }
    }
}
