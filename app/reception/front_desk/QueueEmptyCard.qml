import QtQuick
import QtQuick.Layouts
import app

// The queue board with nobody in the queue: the text and the walk-in button,
// whose Tab and Backtab the board takes (`leaveRequested`).
AppCard {
    id: card
    readonly property alias button: quickAddButton
    signal quickAdd()
    signal leaveRequested(bool forward)
    readonly property bool arabic: AppLocale.isArabic
    objectName: "emptyCard"
    padding: 28

    ColumnLayout {
        anchors.fill: parent
        spacing: 14
        MaterialIcon {
            Layout.alignment: Qt.AlignHCenter
            name: "event_available"
            size: 56
            color: AppTheme.mutedText
        }
        AppText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            textStyle: AppTheme.headlineSmall
            color: AppTheme.mutedText
            text: card.arabic ? "لا يوجد مرضى في طابور كراسي الأسنان حالياً" : "No patients in queue today"
        }
        PrimaryButton {
            id: quickAddButton
            objectName: "quickAddButton"
            Layout.alignment: Qt.AlignHCenter
            text: card.arabic ? "إضافة مريض فوري" : "Quick Add Walk-in"
            onClicked: card.quickAdd()
            Keys.onPressed: event => {
                const direction = TabKeys.step(event)
                if (direction !== 0) {
                    card.leaveRequested(direction > 0)
                    event.accepted = true
                }
            }
            leftPadding: mirrored ? 20 : 48
            rightPadding: mirrored ? 48 : 20
            MaterialIcon {
                anchors.verticalCenter: parent.verticalCenter
                x: parent.mirrored ? parent.width - width - 18 : 18
                name: "person_add"
                size: 20
                color: AppTheme.onColor
            }
        }
    }
}
