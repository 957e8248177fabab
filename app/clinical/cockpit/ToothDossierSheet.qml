import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The tooth dossier: the interventions recorded on one tooth of one
// patient, filtered by kind. A failed load shows its error with a retry;
// an empty history offers a new intervention, which closes the dossier and
// opens the restorative sheet of the opener's record for this tooth.
Pane {
    id: sheet
    objectName: "toothDossier"
    property int patientId: 1
    property int fdi: 11
    property int recordId: 1
    readonly property bool scrollControlled: true
    readonly property bool isArabic: AppLocale.isArabic

    padding: 0
    background: null
    // Opens at 72 % of the window; the handle drags it between 45 % and 95 %.
    implicitHeight: handle.sheetHeight
    Component.onCompleted: Qt.callLater(() => chips.itemAt(0).forceActiveFocus())

    ToothDossierController {
        id: dossier
        patientId: sheet.patientId
        fdi: sheet.fdi
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        SheetDragHandle {
            id: handle
            objectName: "dossierHandle"
            Layout.alignment: Qt.AlignHCenter
            fraction: 0.72
            minFraction: 0.45
            maxFraction: 0.95
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 12
            Rectangle {
                implicitWidth: 44
                implicitHeight: 44
                radius: 22
                color: AppTheme.primarySoft
                MaterialIcon { anchors.centerIn: parent; name: "history"; color: AppTheme.primary; size: 24 }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    Layout.fillWidth: true
                    text: sheet.isArabic ? "الأرشيف السريري والتاريخي" : "Tooth Clinical Dossier"
                    textStyle: AppTheme.headlineMedium
                    font.weight: Font.Bold
                }
                AppText {
                    objectName: "toothName"
                    Layout.fillWidth: true
                    text: dossier.displayName(sheet.fdi, sheet.isArabic)
                    color: AppTheme.primary
                    textStyle: AppTheme.titleSmall
                }
            }
            ToolButton {
                objectName: "closeButton"
                implicitWidth: 40
                implicitHeight: 40
                Accessible.name: sheet.isArabic ? "إغلاق" : "Close"
                ToolTip.text: Accessible.name
                ToolTip.visible: hovered
                FocusRing {}
                contentItem: Item {
                    MaterialIcon { anchors.centerIn: parent; name: "close"; size: 22; color: AppTheme.mutedText }
                }
                onClicked: Overlays.closeCurrentRoute()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.border }

        ChipStrip {
            objectName: "filterStrip"
            Layout.fillWidth: true
            leftPadding: 20
            rightPadding: 20
            topPadding: 10
            bottomPadding: 10
            spacing: 8
            Repeater {
                id: chips
                model: [
                    { value: Odontogram.ToothHistoryFilter.All, ar: "الكل (All)", en: "All Records" },
                    { value: Odontogram.ToothHistoryFilter.Rct, ar: "علاج عصب (RCT)", en: "Endodontics" },
                    { value: Odontogram.ToothHistoryFilter.Implant, ar: "زراعة (Implants)", en: "Implants" },
                    { value: Odontogram.ToothHistoryFilter.Restorative, ar: "حشوات (Fillings)", en: "Restorations" },
                    { value: Odontogram.ToothHistoryFilter.Surgery, ar: "خلع وجراحة (Surgery)", en: "Extractions" }
                ]
                AppChip {
                    objectName: "filter" + index
                    text: sheet.isArabic ? modelData.ar : modelData.en
                    checked: dossier.filter === modelData.value
                    onClicked: dossier.filter = modelData.value
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                objectName: "loading"
                anchors.centerIn: parent
                visible: dossier.isLoading
                running: visible
            }

            ColumnLayout {
                objectName: "errorView"
                anchors.centerIn: parent
                visible: !dossier.isLoading && dossier.failed
                spacing: 10
                MaterialIcon { Layout.alignment: Qt.AlignHCenter; name: "error_outline"; color: AppTheme.error; size: 40 }
                AppText {
                    Layout.alignment: Qt.AlignHCenter
                    text: sheet.isArabic ? "تعذر جلب الأرشيف السريري للسن" : "Failed to load tooth dossier"
                    textStyle: AppTheme.titleMedium
                }
                Button {
                    objectName: "retryButton"
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    text: sheet.isArabic ? "إعادة المحاولة" : "Retry"
                    Accessible.name: text
                    FocusRing {}
                    onClicked: dossier.retry()
                }
            }

            ColumnLayout {
                objectName: "emptyView"
                anchors.centerIn: parent
                width: Math.min(parent.width - 40, 420)
                visible: !dossier.isLoading && !dossier.failed && dossier.entries.length === 0
                spacing: 12
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: 72
                    implicitHeight: 72
                    radius: 36
                    color: AppTheme.successBackground
                    MaterialIcon { anchors.centerIn: parent; name: "health_and_safety"; color: AppTheme.success; size: 40 }
                }
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: sheet.isArabic ? "بنية سنية سليمة" : "Sound Dental Anatomy"
                    textStyle: AppTheme.headlineSmall
                }
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: AppTheme.mutedText
                    text: sheet.isArabic ? "لا توجد تدخلات علاجية سابقة مسجلة على هذا السن في ملف المريض."
                                         : "No previous surgical or restorative treatments logged on this tooth."
                }
                PrimaryButton {
                    objectName: "newIntervention"
                    Layout.alignment: Qt.AlignHCenter
                    text: sheet.isArabic ? "بدء تدخل سريري جديد" : "New Intervention"
                    onClicked: Overlays.closeCurrentRoute("newIntervention")
                }
            }

            ListView {
                objectName: "entries"
                anchors.fill: parent
                visible: !dossier.isLoading && !dossier.failed && dossier.entries.length > 0
                clip: true
                spacing: 12
                topMargin: 12
                bottomMargin: 12
                model: dossier.entries
                // A card with its soft shadow, as every card of the screens.
                delegate: AppCard {
                    id: entryCard
                    required property toothHistoryRow modelData
                    x: 20
                    width: ListView.view.width - 40
                    padding: 14
                    ColumnLayout {
                        id: card
                        anchors.fill: parent
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            Rectangle {
                                implicitWidth: badge.implicitWidth + 16
                                implicitHeight: badge.implicitHeight + 8
                                radius: 8
                                color: entryCard.modelData.tint
                                Row {
                                    id: badge
                                    anchors.centerIn: parent
                                    spacing: 4
                                    MaterialIcon { name: modelData.icon; color: modelData.color; size: 15 }
                                    AppText {
                                        text: modelData.category
                                        color: modelData.color
                                        font.pointSize: AppTheme.pointSize(11)
                                        font.weight: Font.Bold
                                    }
                                }
                            }
                            Item { Layout.fillWidth: true }
                            AppText {
                                text: modelData.date
                                font.family: "monospace"
                                color: AppTheme.mutedText
                            }
                        }
                        AppText {
                            Layout.fillWidth: true
                            text: modelData.title
                            font.pointSize: AppTheme.pointSize(14.5)
                            font.weight: Font.Bold
                            wrapMode: Text.Wrap
                        }
                        AppText {
                            Layout.fillWidth: true
                            visible: modelData.details.length > 0
                            text: modelData.details
                            font.pointSize: AppTheme.pointSize(12)
                            color: AppTheme.mutedText
                            wrapMode: Text.Wrap
                        }
                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: AppTheme.surfaceContainerLow }
                        Row {
                            spacing: 4
                            MaterialIcon { name: "person_pin"; color: AppTheme.mutedText; size: 16 }
                            AppText {
                                text: modelData.dentist
                                font.pointSize: AppTheme.pointSize(12)
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }
        }
    }
}
