import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /vaccinations: the patient's immunization schedule, read only. A
// failed load shows the error with a retry, never sample rows.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var vaccines: Vaccinations.view || []

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        background: Rectangle { color: Brand.darkColor }
        titleItem: BrandedTitle { title: screen.isArabic ? "جدول التطعيمات واللقاحات الوطنية" : "National Immunization Schedule" }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        PortalLoadState { anchors.fill: parent; load: Vaccinations }

        ListView {
            objectName: "vaccineList"
            anchors.fill: parent
            anchors.margins: 16
            visible: Vaccinations.shown
            model: screen.vaccines
            clip: true
            spacing: 10
            ScrollBar.vertical: ScrollBar {}
            delegate: PortalEntryCard {
                required property var modelData
                objectName: "vaccineCard"
                width: ListView.view.width
                symbol: modelData.completed ? "verified" : "schedule"
                tint: modelData.completed ? AppTheme.positive : AppTheme.warningStrong
                title: modelData.title
                line: modelData.line
                badge: modelData.badge
            }
        }
    }
}
