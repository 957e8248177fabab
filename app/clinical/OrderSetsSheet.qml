import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The built-in prescription packs: pick one and apply it to the visit of
// `appointmentId`. Opened by WorkspaceLaunchers.showOrderSetsSheet().
Pane {
    id: sheet
    property int appointmentId: 1
    property bool isArabic: true
    property string selectedKey: "extraction_pack"
    readonly property bool scrollControlled: true
    readonly property alias controller: controller
    readonly property var selected: controller.orderSets.find(set => set.key === selectedKey)

    implicitHeight: column.implicitHeight + topPadding + bottomPadding
    padding: 20
    bottomPadding: 20 + Qt.inputMethod.keyboardRectangle.height
    background: null
    Component.onCompleted: Qt.callLater(() => chips.itemAt(0).forceActiveFocus())

    // The visit's workspace loads while the sheet is open, so the drugs go
    // under its record.
    ClinicalWorkspaceLease { appointmentId: sheet.appointmentId }
    OrderSetsController {
        id: controller
        appointmentId: sheet.appointmentId
        isArabic: sheet.isArabic
        onCloseRequested: Overlays.closeCurrentRoute()
    }
    OverlayPresence { controller: controller }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 14

        RowSheetHeader {
            Layout.fillWidth: true
            title: sheet.isArabic ? "باقات وبروتوكولات الفحوصات الجاهزة" : "Clinical Order Sets"
            closeName: sheet.isArabic ? "إغلاق" : "Close"
            onCloseClicked: Overlays.closeCurrentRoute()
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: AppTheme.border }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                id: chips
                model: controller.orderSets
                AppChip {
                    required property var modelData
                    objectName: "orderSetChip_" + modelData.key
                    text: sheet.isArabic ? modelData.titleAr : modelData.titleEn
                    checked: sheet.selectedKey === modelData.key
                    autoExclusive: false
                    onClicked: {
                        sheet.selectedKey = modelData.key
                        checked = Qt.binding(() => sheet.selectedKey === modelData.key)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: summary.implicitHeight + 24
            radius: 12
            color: "#F0F9FF"
            border.color: "#BAE6FD"
            ColumnLayout {
                id: summary
                anchors.fill: parent
                anchors.margins: 12
                spacing: 6
                AppText {
                    objectName: "orderSetSummary"
                    Layout.fillWidth: true
                    text: sheet.selected ? sheet.selected.summaryAr : ""
                    font.weight: Font.Bold
                }
                Repeater {
                    model: sheet.selected ? sheet.selected.lines : []
                    AppText {
                        required property string modelData
                        objectName: "orderSetDrug"
                        Layout.fillWidth: true
                        text: modelData
                        LayoutMirroring.enabled: false
                        horizontalAlignment: sheet.isArabic ? Text.AlignRight : Text.AlignLeft
                    }
                }
            }
        }

        SheetSaveButton {
            objectName: "applyButton"
            Layout.fillWidth: true
            busy: controller.busy
            text: sheet.isArabic ? "تطبيق وإدراج الباقة في ملف الجلسة" : "APPLY ORDER SET"
            onClicked: controller.applyOrderSet(sheet.selectedKey)
        }
    }
}
