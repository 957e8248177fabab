import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The pricing catalog as a draggable bottom sheet: 85 % of the window at
// first, dragged by its handle between 50 % and 95 %. A search over names and
// codes, a New button, and one card per procedure that opens its edit dialog.
// The heading, the search hint and New follow the application's language;
// every other text is Arabic. Opened by OperationsLaunchers.showProcedureCatalogSheet().
Item {
    id: sheet
    readonly property bool isArabic: AppLocale.isArabic
    readonly property bool scrollControlled: true
    property real heightFraction: 0.85
    implicitHeight: Window.height * heightFraction
    implicitWidth: 640

    function openEditor(item) {
        Overlays.openDialog(editDialog, item === undefined ? { sheetController: saving }
                                                           : { sheetController: saving, item: item })
    }

    ProcedureCatalogSheetController { id: saving }

    Component {
        id: editDialog
        ProcedureEditDialog {}
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 12
        spacing: 12

        // The drag handle: pulling it moves the sheet's top edge.
        Item {
            objectName: "dragHandle"
            Layout.fillWidth: true
            implicitHeight: 22
            Rectangle {
                anchors.centerIn: parent
                width: 44
                height: 5
                radius: 2.5
                color: AppTheme.border
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.SizeVerCursor
                property real pressY
                property real pressFraction
                onPressed: mouse => {
                    pressY = mapToItem(null, 0, mouse.y).y
                    pressFraction = sheet.heightFraction
                }
                onPositionChanged: mouse => {
                    const moved = mapToItem(null, 0, mouse.y).y - pressY
                    sheet.heightFraction = Math.max(0.5, Math.min(0.95, pressFraction - moved / sheet.Window.height))
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            MaterialIcon {
                name: "price_change"
                size: 28
                color: AppTheme.primary
            }
            AppText {
                Layout.fillWidth: true
                text: sheet.isArabic ? "دليل التسعير والإجراءات السنية" : "Procedure Pricing Catalog"
                textStyle: AppTheme.headlineMedium
            }
            ToolButton {
                objectName: "catalogCloseButton"
                Accessible.name: sheet.isArabic ? "إغلاق" : "Close"
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                contentItem: MaterialIcon { name: "close" }
                onClicked: Overlays.closeCurrentRoute()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            AppTextField {
                id: search
                objectName: "catalogSearch"
                Layout.fillWidth: true
                hint: sheet.isArabic ? "ابحث عن الإجراء..." : "Search procedure..."
                Accessible.name: hint
                Component.onCompleted: Qt.callLater(() => forceActiveFocus())
            }
            PrimaryButton {
                objectName: "newProcedureButton"
                compact: true
                tone: AppTheme.secondary
                iconName: "add"
                text: sheet.isArabic ? "إجراء جديد" : "New"
                onClicked: sheet.openEditor(undefined)
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingIndicator {
                anchors.centerIn: parent
                visible: ProcedureCatalogNotifier.isLoading
            }
            CenteredErrorText {
                objectName: "catalogError"
                anchors.fill: parent
                visible: ProcedureCatalogNotifier.hasError
                error: ProcedureCatalogNotifier.errorText
            }
            AppText {
                objectName: "noMatches"
                anchors.centerIn: parent
                visible: !ProcedureCatalogNotifier.isLoading && !ProcedureCatalogNotifier.hasError && list.count === 0
                text: "لا توجد إجراءات مطابقة للبحث."
                color: AppTheme.mutedText
            }
            ListView {
                id: list
                objectName: "catalogList"
                anchors.fill: parent
                clip: true
                spacing: AppTheme.smallListGap
                visible: !ProcedureCatalogNotifier.isLoading && !ProcedureCatalogNotifier.hasError
                model: {
                    ProcedureCatalogNotifier.items
                    return ProcedureCatalogNotifier.matching(search.text)
                }
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    id: row
                    required property procedureCatalogItem modelData
                    width: ListView.view.width
                    padding: 12
                    text: modelData.nameAr
                    Accessible.name: modelData.nameAr + "، " + Money.whole(modelData.standardFee)
                    onClicked: sheet.openEditor(modelData)
                    background: Rectangle {
                        radius: 14
                        color: row.down ? AppTheme.primaryFaint : AppTheme.surface
                        border.width: row.visualFocus ? 2 : 1
                        border.color: row.visualFocus ? AppTheme.textColor
                                      : row.modelData.isFavorite ? AppTheme.primary : AppTheme.border
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        MaterialIcon {
                            name: row.modelData.isFavorite ? "star" : "medical_services"
                            color: row.modelData.isFavorite ? AppTheme.warning : AppTheme.mutedText
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            AppText {
                                Layout.fillWidth: true
                                text: row.modelData.nameAr
                                font.weight: Font.Bold
                            }
                            AppText {
                                Layout.fillWidth: true
                                text: "كود: " + UiHelpers.isolatedLtr(row.modelData.cdtCode) + " • نسبة الطبيب: "
                                      + UiHelpers.isolatedLtr(Money.wholeNumber(row.modelData.doctorSharePct) + "%")
                                textStyle: AppTheme.bodySmall
                            }
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: Money.whole(row.modelData.standardFee)
                            font.family: "monospace"
                            font.weight: Font.Bold
                            font.pointSize: AppTheme.pointSize(13)
                            color: AppTheme.successStrong
                        }
                        MaterialIcon {
                            name: "edit"
                            size: 20
                            color: AppTheme.mutedText
                        }
                    }
                }
            }
        }
    }
}
