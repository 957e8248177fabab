import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The clear-aligner card of one patient: the plan's name, the current tray
// of the total with a progress bar, the days per tray and the move to the
// next tray. Nothing while the plans first load; after a failed load the
// error with a retry, and the next-tray button stays disabled. Arabic only.
AppCard {
    id: panel
    property int patientId: 1
    readonly property alias controller: controller

    visible: controller.hasCard || controller.failed
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AlignerTrackerController {
        id: controller
        patientId: panel.patientId
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            MaterialIcon { name: "straighten"; size: 22; color: AppTheme.primary; visible: !controller.hasCard }
            AppText {
                objectName: "planName"
                Layout.fillWidth: true
                text: controller.hasCard ? controller.planName : "سلسلة التقويم الشفاف (Clear Aligners)"
                textStyle: AppTheme.headlineSmall
            }
            Rectangle {
                objectName: "trayChip"
                visible: controller.hasCard
                implicitWidth: trayText.implicitWidth + 20
                implicitHeight: trayText.implicitHeight + 10
                radius: 10
                color: AppTheme.primarySoft
                Text {
                    textFormat: Text.PlainText
                    id: trayText
                    objectName: "trayText"
                    anchors.centerIn: parent
                    text: "القالب: Tray " + controller.currentStage + "/" + controller.totalStages
                    font.family: AppTheme.fontFamily
                    font.pointSize: AppTheme.pointSize(11.5)
                    font.weight: Font.Bold
                    color: AppTheme.primaryDarkest
                }
            }
        }

        Rectangle {
            objectName: "progressTrack"
            Layout.fillWidth: true
            visible: controller.hasCard
            implicitHeight: 10
            radius: 5
            color: AppTheme.border
            Accessible.role: Accessible.ProgressBar
            Accessible.name: "القالب " + controller.currentStage + " من " + controller.totalStages
            Rectangle {
                objectName: "progressFill"
                // The bar fills from the start side of the layout.
                x: panel.LayoutMirroring.enabled ? parent.width - width : 0
                width: parent.width * controller.progress
                height: parent.height
                radius: 5
                color: AppTheme.primary
            }
        }

        AppText {
            objectName: "plansError"
            Layout.fillWidth: true
            visible: controller.failed
            text: "خطأ: " + controller.errorText
            color: AppTheme.error
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            AppText {
                objectName: "daysText"
                Layout.fillWidth: true
                visible: controller.hasCard
                text: "مدة ارتداء القالب: "
                      + UiHelpers.arabicCount(controller.daysPerStage, ["يوم واحد", "يومان", "أيام", "يوماً", "يوم"])
                      + " لكل مرحلة"
                color: AppTheme.mutedText
            }
            Item { Layout.fillWidth: true; visible: !controller.hasCard }
            OutlineButton {
                objectName: "retryButton"
                visible: controller.failed
                text: "إعادة المحاولة"
                onClicked: controller.retry()
            }
            PrimaryButton {
                id: nextButton
                objectName: "nextStageButton"
                text: "الانتقال للقالب التالي"
                enabled: controller.canAdvance
                contentItem: Row {
                    spacing: 6
                    opacity: nextButton.enabled ? 1 : 0.6
                    MaterialIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "skip_next"
                        size: 20
                        color: AppTheme.onColor
                        // The arrow points the way the trays advance in the layout.
                        mirror: nextButton.mirrored
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: nextButton.text
                        font: nextButton.font
                        color: AppTheme.filledButtonText.color
                    }
                }
                onClicked: controller.advance()
            }
        }
    }
}
