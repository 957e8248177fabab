import QtQuick
import QtQuick.Controls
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
    OverlayPresence { controller: controller }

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

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            AppText {
                Layout.fillWidth: true
                text: "مدة الإجازة المرضية *"
                textStyle: AppTheme.labelLarge
                color: AppTheme.mutedText
            }
            ComboBox {
                id: daysBox
                objectName: "daysBox"
                Layout.fillWidth: true
                implicitHeight: 48
                model: controller.dayChoices
                textRole: "label"
                valueRole: "value"
                Accessible.name: "مدة الإجازة المرضية"
                leftPadding: mirrored ? indicator.width + 12 : 44
                rightPadding: mirrored ? 44 : indicator.width + 12
                currentIndex: Math.max(0, model.findIndex(entry => entry.value === dialog.days))
                onActivated: dialog.days = currentValue
                // The style's read-only text inside shows the choice: it carries the name too.
                Binding {
                    target: daysBox.contentItem.Accessible
                    property: "name"
                    value: "مدة الإجازة المرضية"
                }
                FocusRing { controlRadius: 4 }
                MaterialIcon {
                    x: daysBox.mirrored ? daysBox.width - width - 14 : 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "calendar_today"
                    size: 20
                    color: AppTheme.mutedText
                }
            }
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
