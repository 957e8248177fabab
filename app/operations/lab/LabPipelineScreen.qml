import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// Route /lab-orders: one patient's dental-lab work orders. The patient
// picker, the summary of the list, the order cards with the one action each
// status allows, and the doors to a new work order and to the QA gate. The
// lists outlive the screen; Refresh or a successful action reloads the shown
// patient's list, and the last cards stay until the new ones arrive.
Rectangle {
    id: screen
    color: AppTheme.pageBackground
    property var patientId: 1
    property string patientName: "المريض السريري"
    readonly property bool isArabic: AppLocale.isArabic
    readonly property bool actionRunning: LabActions.state.isLoading
    readonly property alias controller: pipeline

    function openWorkOrderDialog() {
        Overlays.openDialog(Qt.resolvedUrl("LabWorkOrderDialog.qml"),
                            { patientId: pipeline.shownId, patientName: pipeline.shownName }, false)
    }
    function openQualityCheckDialog(cardIndex) {
        const order = pipeline.orderOf(cardIndex)
        if (order.id === undefined)
            return
        Overlays.openDialog(Qt.resolvedUrl("LabQualityCheckDialog.qml"),
                            { order: order, patientId: pipeline.shownId }, false)
    }

    // The QA gate's and the cementation's buttons give way to the next step's
    // (the cementation's to none): the keyboard goes to the one that takes
    // their place, or to the nearest control. The cementation's button is held
    // while it runs; it gets the keyboard back if it stays.
    KeepFocusNearby { area: screen }

    LabPipelineController {
        id: pipeline
        objectName: "labPipeline"
        patientId: screen.patientId
        patientName: screen.patientName
    }

    AppBar {
        id: bar
        anchors.left: parent.left
        anchors.right: parent.right
        showBack: Navigation.canPop
        onBack: Navigation.pop()
        background: Rectangle { color: Brand.darkColor }
        titleItem: BrandedTitle {
            objectName: "pipelineTitle"
            title: (screen.isArabic ? "مختبر الأسنان السحابي:" : "CAD/CAM Lab Pipeline:") + " " + pipeline.shownName
        }
        PlanIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            iconColor: AppTheme.appBarForeground
            tip: screen.isArabic ? "تحديث" : "Refresh"
            onClicked: pipeline.refresh()
        }
    }

    Flickable {
        id: page
        objectName: "pipelineBody"
        KeepFocusInView { flickable: page }
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // The page stops above the dispatch button, which covers no card.
        anchors.bottomMargin: fab.clearance
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.DragOverBounds
        ScrollBar.vertical: ScrollBar {}
        // Pulled down past the top and let go: the list reloads; the
        // gesture does not wait for it.
        onDragEnded: if (contentY < -64) pipeline.refresh()

        ColumnLayout {
            id: column
            width: Math.min(900, page.width - 32)
            x: (page.width - width) / 2
            y: 16
            spacing: 12

            AppCard {
                objectName: "patientPickerCard"
                Layout.fillWidth: true
                visible: pipeline.patientOptions.length > 0
                RowLayout {
                    anchors.fill: parent
                    spacing: 10
                    MaterialIcon { name: "person_search"; color: AppTheme.primary }
                    AppText {
                        text: screen.isArabic ? "اختيار المريض:" : "Select Patient:"
                        textStyle: AppTheme.labelLarge
                    }
                    AppComboBox {
                        objectName: "patientPicker"
                        Layout.fillWidth: true
                        model: pipeline.patientOptions
                        value: pipeline.shownId
                        accessibleName: screen.isArabic ? "اختيار المريض" : "Select Patient"
                        onChosen: value => pipeline.pickPatient(value)
                    }
                }
            }

            Rectangle {
                objectName: "summaryBar"
                Layout.fillWidth: true
                visible: pipeline.hasList
                implicitHeight: 84
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Brand.darkColor }
                    GradientStop { position: 1; color: AppTheme.primaryLight }
                }
                RowLayout {
                    id: summaryRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    SummaryTile { objectName: "ordersTile"; value: pipeline.summary.orders; label: screen.isArabic ? "الطلبات" : "Orders" }
                    SummaryTile { objectName: "receivedTile"; value: pipeline.summary.received; label: screen.isArabic ? "المستلمة" : "Received" }
                    SummaryTile { objectName: "remakesTile"; value: pipeline.summary.remakes; label: screen.isArabic ? "الإعادات" : "Remakes" }
                    SummaryTile { objectName: "totalTile"; value: pipeline.summary.totalText; label: screen.isArabic ? "التكلفة الإجمالية" : "Total Expense" }
                }
            }

            Item {
                Layout.fillWidth: true
                implicitHeight: 120
                visible: pipeline.firstLoad
                LoadingSpinner { anchors.centerIn: parent }
            }

            AppText {
                objectName: "ordersError"
                Layout.fillWidth: true
                Layout.topMargin: 40
                visible: pipeline.failed
                horizontalAlignment: Text.AlignHCenter
                text: "خطأ أثناء تحميل الطلبات"
                color: AppTheme.error
            }

            AppCard {
                objectName: "emptyState"
                Layout.fillWidth: true
                visible: pipeline.hasList && pipeline.cards.length === 0
                ColumnLayout {
                    anchors.fill: parent
                    spacing: 12
                    MaterialIcon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "view_in_ar"
                        size: 48
                        color: AppTheme.mutedText
                    }
                    AppText {
                        Layout.alignment: Qt.AlignHCenter
                        text: screen.isArabic ? "لا توجد تركيبات مسجلة للمريض" : "No CAD/CAM orders found"
                        font.weight: Font.Bold
                    }
                    PrimaryButton {
                        objectName: "firstOrderButton"
                        compact: true
                        Layout.alignment: Qt.AlignHCenter
                        text: screen.isArabic ? "إصدار أول أمر مختبر" : "Create First Order"
                        iconName: "add_shopping_cart"
                        tone: AppTheme.accentOrange
                        onClicked: screen.openWorkOrderDialog()
                    }
                }
            }

            Repeater {
                model: pipeline.cards
                delegate: LabOrderCard {
                    required property labOrderCardRow modelData
                    required property int index
                    objectName: "orderCard_" + index
                    Layout.fillWidth: true
                    order: modelData
                    actionsBusy: screen.actionRunning
                    onQualityGateRequested: screen.openQualityCheckDialog(index)
                    onCementationRequested: pipeline.markOrderCemented(index)
                }
            }
        }
    }

    FloatingActionButton {
        id: fab
        objectName: "dispatchButton"
        compact: true
        implicitHeight: 52
        text: screen.isArabic ? "إرسال طلب تصميم وتصنيع" : "Dispatch CAD/CAM Order"
        iconName: "add_shopping_cart"
        tone: AppTheme.accentOrange
        onClicked: screen.openWorkOrderDialog()
    }

    component SummaryTile: ColumnLayout {
        property var value
        property string label
        // Four tiles of one width, spaced evenly.
        Layout.preferredWidth: (summaryRow.width - 3 * summaryRow.spacing) / 4
        spacing: 2
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value
        AppText {
            Layout.alignment: Qt.AlignHCenter
            text: parent.value
            color: AppTheme.onColor
            font.weight: Font.Black
            font.pointSize: AppTheme.pointSize(20)
        }
        AppText {
            Layout.alignment: Qt.AlignHCenter
            text: parent.label
            color: AppTheme.primarySoft
            textStyle: AppTheme.labelMedium
        }
    }
}
