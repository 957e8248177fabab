import QtQuick
import QtQuick.Controls
import app

// The built-in prescription packs: pick one and apply it to the visit of
// `appointmentId`. Opened by WorkspaceLaunchers.showOrderSetsSheet().
BottomSheetFrame {
    id: sheet
    property int appointmentId: 1
    property bool isArabic: true
    property string selectedKey: "extraction_pack"
    readonly property alias controller: controller
    readonly property var selected: controller.orderSets.find(set => set.key === selectedKey)

    // A height known when the sheet opens (the sheet is placed then); the
    // chips and the summary wrap inside it and scroll when the window is low.
    implicitHeight: Math.min(Window.height > 0 ? Window.height - 24 : 430, 430) + bottomPadding - 20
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
    OverlayPresence { onDismissed: controller.shown = false }

    Flickable {
        anchors.fill: parent
        anchors.bottomMargin: applyButton.height + 14
        contentHeight: column.height
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        // A positioner, not a layout: it follows the wrapped heights of the
        // chips and the summary.
        Column {
            id: column
            width: parent.width
            spacing: 14

            RowSheetHeader {
                width: parent.width
                title: sheet.isArabic ? "باقات وبروتوكولات الفحوصات الجاهزة" : "Clinical Order Sets"
                closeName: sheet.isArabic ? "إغلاق" : "Close"
                onCloseClicked: Overlays.closeCurrentRoute()
            }
            Rectangle { width: parent.width; height: 1; color: AppTheme.border }

            Flow {
                width: parent.width
                spacing: 8
                Repeater {
                    id: chips
                    model: controller.orderSets
                    AppChip {
                        required property orderSetCard modelData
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
                width: parent.width
                height: summary.height + 24
                radius: 12
                color: AppTheme.primaryFaint
                border.color: AppTheme.primaryBorder
                Column {
                    id: summary
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 6
                    AppText {
                        objectName: "orderSetSummary"
                        width: parent.width
                        text: sheet.selected ? sheet.selected.summaryAr : ""
                        font.weight: Font.Bold
                    }
                    Repeater {
                        model: sheet.selected ? sheet.selected.lines : []
                        AppText {
                            required property string modelData
                            objectName: "orderSetDrug"
                            // The column's, by id: a line the Repeater drops
                            // has no parent any more.
                            width: summary.width
                            text: modelData
                        }
                    }
                }
            }
        }
    }

    PrimaryButton {
        id: applyButton
        objectName: "applyButton"
        implicitHeight: 50
        enabled: !busy
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        busy: controller.busy
        text: sheet.isArabic ? "تطبيق وإدراج الباقة في ملف الجلسة" : "APPLY ORDER SET"
        onClicked: controller.applyOrderSet(sheet.selectedKey)
    }
}
