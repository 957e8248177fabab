import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /pill-reminder: the doses the patient logged, each taken, skipped
// or delayed; the floating button logs a dose. It sets no reminder.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var doses: AdherenceLog.view || []
    readonly property string logLabel: isArabic ? "تسجيل جرعة" : "Log Dose"

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        title: screen.isArabic ? "منبه وجدول الأدوية السريرية" : "Medication Schedule & Pill Tracker"
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        PortalLoadState { anchors.fill: parent; load: AdherenceLog }

        ColumnLayout {
            objectName: "emptyLog"
            anchors.centerIn: parent
            width: Math.min(480, parent.width - 32)
            visible: AdherenceLog.shown && screen.doses.length === 0
            spacing: 12
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 96
                implicitHeight: 96
                radius: 48
                color: Qt.rgba(Brand.primaryColor.r, Brand.primaryColor.g, Brand.primaryColor.b, 0.1)
                MaterialIcon { anchors.centerIn: parent; name: "medication"; size: 48; color: Brand.primaryColor }
            }
            AppText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: screen.isArabic ? "لا توجد جرعات أدوية مسجلة حالياً" : "No medication adherence logs found"
                font.weight: Font.Bold
            }
            AppText {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: AppTheme.mutedText
                text: screen.isArabic
                      ? "اضغط على زر \"" + screen.logLabel + "\" لتوثيق التزامك بالخطة العلاجية"
                      : "Tap \"" + screen.logLabel + "\" to record your adherence"
            }
        }

        ListView {
            objectName: "doseList"
            anchors.fill: parent
            anchors.margins: 16
            // The list stops above the button, which covers no entry.
            anchors.bottomMargin: fab.clearance
            visible: screen.doses.length > 0
            model: screen.doses
            clip: true
            spacing: 10
            ScrollBar.vertical: ScrollBar {}
            delegate: PortalEntryCard {
                required property var modelData
                objectName: "doseCard"
                width: ListView.view.width
                readonly property var look: ({
                    taken: { icon: "check_circle", colour: AppTheme.positive },
                    skipped: { icon: "cancel", colour: AppTheme.dangerStrong },
                    delayed: { icon: "schedule", colour: AppTheme.warningStrong }
                })[modelData.state]
                symbol: look.icon
                tint: look.colour
                title: modelData.title
                line: modelData.timeLine
                badge: modelData.badge
            }
        }

        PortalFab {
            id: fab
            objectName: "logDoseButton"
            text: screen.logLabel
            onClicked: PortalLaunchers.showLogDoseSheet()
        }
    }
}
