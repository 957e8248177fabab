import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Whether a queued patient has active insurance cover, checked once when the
// dialog opens (ReceptionLaunchers.showInsuranceCheckDialog()). Arabic only.
Pane {
    id: dialog
    property string patientId
    readonly property alias controller: controller

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitWidth: 420
    padding: 24
    background: Rectangle { radius: 28; color: AppTheme.surface }
    Keys.onReturnPressed: Overlays.closeCurrentRoute()
    Keys.onEnterPressed: Overlays.closeCurrentRoute()
    Component.onCompleted: {
        closeButton.forceActiveFocus()
        controller.verifyInsurance()
    }

    InsuranceCheckController {
        id: controller
        patientId: dialog.patientId
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        RowLayout {
            spacing: 10
            MaterialIcon { name: "shield"; size: 26; color: AppTheme.primary }
            AppText {
                Layout.fillWidth: true
                text: "فحص صلاحية التأمين"
                textStyle: AppTheme.headlineMedium
                font.weight: Font.Bold
            }
        }

        BusyIndicator {
            objectName: "loadingRing"
            visible: controller.isLoading
            running: visible
            Layout.alignment: Qt.AlignHCenter
        }
        AppText {
            objectName: "errorLine"
            visible: !controller.isLoading && !controller.hasCover
            Layout.fillWidth: true
            text: controller.errorText
            color: AppTheme.error
            wrapMode: Text.Wrap
        }
        ColumnLayout {
            objectName: "coverLines"
            visible: !controller.isLoading && controller.hasCover
            Layout.fillWidth: true
            spacing: 8
            // Only the company's name is bold, not its label.
            RowLayout {
                objectName: "companyLine"
                readonly property string text: companyLabel.text + companyName.text
                Layout.fillWidth: true
                spacing: 0
                AppText {
                    id: companyLabel
                    Layout.alignment: Qt.AlignTop
                    textFormat: Text.PlainText
                    text: "الشركة: "
                }
                AppText {
                    id: companyName
                    objectName: "companyName"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: controller.coverage.company_name || ""
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
            }
            AppText {
                objectName: "policyLine"
                Layout.fillWidth: true
                text: "رقم البوليصة: " + UiHelpers.isolatedLtr(controller.coverage.policy_number || "")
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "shareLine"
                Layout.fillWidth: true
                text: "نسبة التحمل: " + UiHelpers.isolatedLtr((controller.coverage.coverage_percentage || "") + "%")
                color: AppTheme.positive
                font.weight: Font.Bold
            }
            AppText {
                objectName: "expiryLine"
                Layout.fillWidth: true
                // The date is isolated left to right: beside Arabic text its
                // parts would otherwise be laid out in reverse order.
                text: "تاريخ الانتهاء: " + UiHelpers.isolatedLtr(controller.coverage.expiry_date || "")
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            OutlineButton {
                id: closeButton
                objectName: "closeButton"
                text: "إغلاق"
                onClicked: Overlays.closeCurrentRoute()
            }
        }
    }
}
