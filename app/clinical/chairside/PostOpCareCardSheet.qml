import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The post-operative care cards of a patient: three after-care instruction
// cards, one tap sends one over WhatsApp to the phone in the patient's file.
// A patient without a phone is told so and nothing is sent; a patient list
// that could not be read is told so with a retry. Arabic only.
// Opened by ClinicalLaunchers.showPostOpCareCardSheet().
Pane {
    id: sheet
    property string patientName
    property int patientId: 0
    readonly property bool scrollControlled: true
    readonly property alias controller: controller

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    padding: 20
    background: null
    Component.onCompleted: Qt.callLater(() => cardList.itemAtIndex(0) && cardList.itemAtIndex(0).forceActiveFocus())

    PostOpCareCardController {
        id: controller
        patientId: sheet.patientId
        patientName: sheet.patientName
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { onDismissed: controller.shown = false }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            MaterialIcon { name: "chat"; size: 24; color: AppTheme.success }
            RowSheetHeader {
                Layout.fillWidth: true
                title: "بطاقات العناية عبر Meta WhatsApp Cloud"
                closeName: "إغلاق"
                onCloseClicked: Overlays.closeCurrentRoute()
            }
        }
        AppText {
            objectName: "recipientLine"
            Layout.fillWidth: true
            visible: controller.recipientKnown
            wrapMode: Text.Wrap
            color: controller.recipientPhone.length > 0 ? AppTheme.mutedText : AppTheme.error
            text: controller.recipientPhone.length > 0
                  ? sheet.patientName + " — " + UiHelpers.isolatedLtr(controller.recipientPhone)
                  : controller.noPhoneText
        }
        RowLayout {
            objectName: "listFailedRow"
            Layout.fillWidth: true
            visible: controller.listFailed
            spacing: 8
            AppText {
                objectName: "listFailedLine"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: AppTheme.error
                text: controller.listFailedText
            }
            OutlineButton {
                objectName: "retryRecipientButton"
                text: "إعادة المحاولة"
                onClicked: controller.retryRecipient()
            }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.border }

        ListView {
            id: cardList
            objectName: "careCardList"
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            interactive: false
            spacing: 4
            model: controller.cards
            delegate: ItemDelegate {
                id: row
                objectName: "careCard_" + modelData.key
                required property postOpCareCard modelData
                width: ListView.view.width
                text: modelData.title
                enabled: !controller.busy
                Accessible.name: "إرسال " + modelData.title
                FocusRing {}
                contentItem: RowLayout {
                    spacing: 12
                    Item {
                        implicitWidth: 40
                        implicitHeight: 40
                        Rectangle {
                            anchors.fill: parent
                            radius: 20
                            color: row.modelData.accent
                            opacity: 0.12
                        }
                        MaterialIcon {
                            anchors.centerIn: parent
                            name: row.modelData.icon
                            size: 22
                            color: row.modelData.accent
                        }
                    }
                    AppText {
                        Layout.fillWidth: true
                        text: row.modelData.title
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        wrapMode: Text.Wrap
                    }
                    Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        MaterialIcon {
                            anchors.centerIn: parent
                            visible: !controller.busy
                            name: "send"
                            // Points the way the text reads, as every arrow.
                            mirror: LayoutMirroring.enabled
                            size: 20
                            color: AppTheme.success
                        }
                        SmallRing {
                            anchors.centerIn: parent
                            visible: controller.busy
                            ringColor: AppTheme.success
                        }
                    }
                }
                onClicked: controller.dispatchCareCard(modelData.procedureTitle, modelData.careBody)
            }
        }
    }
}
