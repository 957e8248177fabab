import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Confirms the centre-wide resuscitation call for `location` and sends it.
// Arabic whatever the UI language. Opened by AccountDialogs.showCodeBlueDialog().
Pane {
    id: dialog
    property string location

    implicitWidth: 480
    padding: 24
    background: Rectangle { radius: 28; color: AppTheme.surface }
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    CodeBlueController {
        id: controller
        location: dialog.location
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            AccountIcon {
                width: 26
                height: 26
                name: "warning"
                color: AppTheme.dangerStrong
            }
            AppText {
                Layout.fillWidth: true
                text: "نداء طوارئ وإنعاش (CODE BLUE)"
                textStyle: AppTheme.headlineMedium
                color: AppTheme.dangerStrong
            }
        }

        AppText {
            objectName: "codeBlueQuestion"
            Layout.fillWidth: true
            text: "هل تود إطلاق نداء الإنعاش القلبي والرئوي الفوري لجميع أطباء وطاقم المركز؟\nالموقع: " + dialog.location
            textStyle: AppTheme.bodyLarge
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "cancelButton"
                flat: true
                text: "إلغاء"
                Accessible.name: text
                font.capitalization: Font.MixedCase
                onClicked: Overlays.closeCurrentRoute()
            }
            Button {
                id: confirm
                objectName: "broadcastButton"
                enabled: !controller.busy
                text: "إطلاق النداء العام فوراً"
                Accessible.name: text
                font.capitalization: Font.MixedCase
                font.weight: Font.Bold
                leftPadding: 18
                rightPadding: 18
                onClicked: controller.broadcast()
                contentItem: Row {
                    spacing: 8
                    AccountIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "emergency"
                        color: AppTheme.onColor
                    }
                    Text {
                        textFormat: Text.PlainText
                        anchors.verticalCenter: parent.verticalCenter
                        text: confirm.text
                        font: confirm.font
                        color: AppTheme.onColor
                    }
                }
                background: Rectangle {
                    implicitHeight: 44
                    radius: 12
                    color: confirm.enabled ? (confirm.down ? AppTheme.dangerDeep : AppTheme.dangerStrong) : AppTheme.dangerSoft
                }
            }
        }
    }
}
