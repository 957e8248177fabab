import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The dentist's chair-side cockpit of /cockpit for one clinical record: the
// header with the selected tooth and the session timer, the guide card, the
// dental chart, the favourite procedures, the nine pathway sheets, four
// clinical actions and the registered-patients switch, in one scrolling
// column. 960 px and wider lays the actions four to a row, else two.
Page {
    id: screen
    objectName: "clinicalCockpit"
    property int recordId: 1
    property int patientId: 1
    property string patientName: "المريض السريري"

    property bool showGuide: false
    readonly property bool wide: width >= 960
    readonly property int tooth: SelectedToothProvider.fdi
    readonly property bool isArabic: AppLocale.isArabic
    readonly property ToothSheets sheets: ToothSheets {}

    background: Rectangle { color: AppTheme.pageBackground }

    ClinicalCockpitController {
        id: controller
        recordId: screen.recordId
        patientId: screen.patientId
    }

    function openPathway(category) {
        sheets.showPathwaySheet(category, recordId, tooth)
    }
    function runAction(action) {
        if (action === "udi") {
            const scannedTooth = tooth
            // The scanner's dialog closes after the callback; the sheet opens after it.
            ClinicalLaunchers.showImplantUdiScanDialog(scannedTooth, () => Qt.callLater(
                () => sheets.showImplantSurgerySheet(screen.recordId, scannedTooth)))
        } else if (action === "postOp")
            ClinicalLaunchers.showPostOpCareCardSheet(patientName, patientId)
        else if (action === "dossier")
            sheets.showToothDossierSheet(patientId, tooth, recordId)
        else if (action === "radiology")
            ClinicalLaunchers.showRadiologyAiSheet(recordId)
    }

    header: AppBar {
        showBack: true
        onBack: if (!Navigation.pop()) Navigation.goStart()
        titleItem: BrandedTitle {
            title: (screen.isArabic ? "غرفة التحكم السريرية" : "Clinical Cockpit") + " — " + screen.patientName
        }
        AppBarButton {
            objectName: "dashboardButton"
            iconName: "dashboard"
            tip: screen.isArabic ? "الرئيسية" : "Dashboard"
            onClicked: Navigation.goStart()
        }
        AppBarButton {
            objectName: "refreshButton"
            iconName: "refresh"
            tip: screen.isArabic ? "تحديث المخطط" : "Refresh"
            onClicked: controller.refreshChart()
        }
    }

    Flickable {
        id: page
        objectName: "cockpitPage"
        KeepFocusInView { flickable: page }
        anchors.fill: parent
        contentWidth: width
        contentHeight: sections.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: sections
            x: 20
            y: 20
            width: page.width - 40
            spacing: 16

            CockpitHeader {
                Layout.fillWidth: true
                patientName: screen.patientName
                recordId: screen.recordId
                tooth: screen.tooth
                showGuide: screen.showGuide
                isSeeding: controller.isSeeding
                onGuideToggled: screen.showGuide = !screen.showGuide
                onSeedClicked: controller.seedCdtBundle()
                onPricingClicked: OperationsLaunchers.showProcedureCatalogSheet()
            }
            ClinicalGuideCard {
                Layout.fillWidth: true
                visible: screen.showGuide
                onCloseClicked: screen.showGuide = false
            }
            DentalChart {
                Layout.fillWidth: true
                recordId: screen.recordId
                patientId: screen.patientId
            }
            FavoriteProceduresRow {
                Layout.fillWidth: true
                controller: controller
                tooth: screen.tooth
            }
            ClinicalPathwaysCard {
                Layout.fillWidth: true
                tooth: screen.tooth
                onPathwayChosen: category => screen.openPathway(category)
            }
            CockpitActionGrid {
                Layout.fillWidth: true
                wide: screen.wide
                onActionChosen: action => screen.runAction(action)
            }
            RegisteredPatientsSwitch {
                Layout.fillWidth: true
                controller: controller
            }
        }
    }
}
