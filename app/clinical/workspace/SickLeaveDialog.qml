import QtQuick
import QtQuick.Layouts
import app

// The quick sick leave of a visit: the days and the clinical reason, issued
// in one step. Arabic only. Opened by WorkspaceLaunchers.showSickLeaveDialog().
BottomSheetFrame {
    id: dialog
    property int appointmentId: 1
    property string patientName
    property int days: 3
    readonly property alias controller: controller

    function issue() {
        controller.issueSickLeave(days, reasonField.text)
    }

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    Component.onCompleted: Qt.callLater(() => daysBox.forceActiveFocus())

    SickLeaveController {
        id: controller
        appointmentId: dialog.appointmentId
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon { name: "event_busy"; size: 24; color: AppTheme.error }
            RowSheetHeader {
                Layout.fillWidth: true
                title: "إصدار إجازة مرضية: " + dialog.patientName
                closeName: "إغلاق"
                onCloseClicked: Overlays.closeCurrentRoute()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.border }

        AppComboBox {
            id: daysBox
            objectName: "daysBox"
            Layout.fillWidth: true
            label: "مدة الإجازة المرضية *"
            accessibleName: "مدة الإجازة المرضية"
            materialIcon: "calendar_today"
            model: controller.dayChoices
            value: dialog.days
            firstWhenUnmatched: true
            onChosen: value => dialog.days = value
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            AppText {
                Layout.fillWidth: true
                text: "السبب والتشخيص السريري المعتمد للإجازة *"
                textStyle: AppTheme.labelLarge
                color: AppTheme.mutedText
            }
            NotesArea {
                id: reasonField
                objectName: "reasonField"
                Layout.fillWidth: true
                lines: 2
                label: "السبب والتشخيص السريري المعتمد للإجازة *"
                text: controller.defaultReason
            }
        }
        PrimaryButton {
            id: issueButton
            objectName: "issueButton"
            implicitHeight: 50
            enabled: !busy
            Layout.fillWidth: true
            busy: controller.busy
            text: "اعتماد الإجازة المرضية وتوثيق الباركود"
            iconName: "verified"
            iconSlot: 20
            labelWhileBusy: false
            onClicked: dialog.issue()
        }
    }
}
