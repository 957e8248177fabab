import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// `DentalChart`: the interactive odontogram of one clinical record. A tap
// advances one surface through the state cycle, a double tap opens the
// tooth's dossier, a long press or a right click opens its quick-control
// sheet; a tap, a long press and a right click also select the tooth. The
// orientation bar and the arches are laid out left to right in both
// languages: the chart is seen from the front, the patient's right on the
// viewer's left.
AppCard {
    id: chart
    property int recordId: 1
    property int patientId: 1

    property int archFilter: Odontogram.ArchFilterQuadrant.All
    property bool showDeciduous: true
    property real zoom: 1.0

    readonly property OdontogramNotifier notifier: OdontogramProvider.forRecord(recordId)
    readonly property bool isArabic: AppLocale.isArabic
    readonly property var rows: DentalChartGeometry.rowsFor(archFilter, showDeciduous)
    // The sheets a tooth opens. Not a module singleton: composite singletons
    // that import the module they belong to form load cycles in Qt 6.4.
    readonly property ToothSheets sheets: ToothSheets {}

    // One step of 0.1, kept within 0.85..1.25 (rounded so steps do not drift).
    // The arches shrink to fit a narrow chart; their labels keep at least
    // this size on screen, so they stay readable.
    readonly property real minLabelPixels: 10
    function labelPointSize(pixels) {
        return AppTheme.pointSize(Math.max(pixels, minLabelPixels / arches.fit))
    }

    function zoomBy(step) {
        zoom = Math.min(1.25, Math.max(0.85, Math.round((zoom + step) * 100) / 100))
    }
    function tapSurface(fdi, surface) {
        SelectedToothProvider.fdi = fdi
        notifier.cycleSurfaceState(fdi, surface)
    }
    function openQuickControl(fdi) {
        SelectedToothProvider.fdi = fdi
        sheets.showToothQuickControlSheet(recordId, patientId, fdi)
    }

    contentItem: ColumnLayout {
        spacing: 12

        // The filter chips scroll sideways (their strip shows that it
        // does); the zoom buttons stand beside the strip, outside it, so
        // they are always in view.
        RowLayout {
            objectName: "filterRow"
            Layout.fillWidth: true
            spacing: 4

            ChipStrip {
                id: filterBar
                objectName: "filterBar"
                Layout.fillWidth: true
                spacing: 8
                fadeColor: AppTheme.cardColor

                Repeater {
                    model: [
                        { value: Odontogram.ArchFilterQuadrant.All, ar: "الكامل (Full Arch)", en: "Full Arch" },
                        { value: Odontogram.ArchFilterQuadrant.Maxillary, ar: "الفك العلوي (Maxillary)", en: "Upper Arch" },
                        { value: Odontogram.ArchFilterQuadrant.Mandibular, ar: "الفك السفلي (Mandibular)", en: "Lower Arch" },
                        { value: Odontogram.ArchFilterQuadrant.Q1, ar: "Q1 (UR)", en: "Q1 (UR)" },
                        { value: Odontogram.ArchFilterQuadrant.Q2, ar: "Q2 (UL)", en: "Q2 (UL)" },
                        { value: Odontogram.ArchFilterQuadrant.Q3, ar: "Q3 (LL)", en: "Q3 (LL)" },
                        { value: Odontogram.ArchFilterQuadrant.Q4, ar: "Q4 (LR)", en: "Q4 (LR)" },
                        { value: Odontogram.ArchFilterQuadrant.Pediatric, ar: "اللبنية (Deciduous)", en: "Pediatric" }
                    ]
                    ChartChip {
                        objectName: "archChip" + index
                        text: chart.isArabic ? modelData.ar : modelData.en
                        checked: chart.archFilter === modelData.value
                        onClicked: chart.archFilter = modelData.value
                    }
                }

                ChartChip {
                    objectName: "deciduousToggle"
                    text: chart.isArabic ? "الأسنان اللبنية" : "Deciduous Arch"
                    iconName: chart.showDeciduous ? "eye" : "eyeOff"
                    iconColor: chart.showDeciduous ? AppTheme.success : AppTheme.textFaint
                    checked: chart.showDeciduous
                    onToggled: chart.showDeciduous = checked
                }
            }

            ToolButton {
                objectName: "zoomIn"
                Layout.alignment: Qt.AlignVCenter
                Accessible.name: ToolTip.text
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: chart.isArabic ? "تكبير المخطط" : "Zoom In"
                contentItem: ChartIcon { name: "zoomIn"; color: AppTheme.primary }
                onClicked: chart.zoomBy(0.1)
                FocusRing { controlRadius: 20 }
            }
            ToolButton {
                objectName: "zoomOut"
                Layout.alignment: Qt.AlignVCenter
                Accessible.name: ToolTip.text
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: chart.isArabic ? "تصغير المخطط" : "Zoom Out"
                contentItem: ChartIcon { name: "zoomOut"; color: AppTheme.primary }
                onClicked: chart.zoomBy(-0.1)
                FocusRing { controlRadius: 20 }
            }
        }

        ChartLegend {
            Layout.fillWidth: true
            counts: chart.notifier ? chart.notifier.stateCounts : []
            isArabic: chart.isArabic
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.border
        }

        Rectangle {
            objectName: "orientationBar"
            Layout.fillWidth: true
            implicitHeight: 30
            radius: 8
            color: AppTheme.surfaceContainerLow
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            Row {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                ChartIcon { name: "arrowLeft"; color: AppTheme.mutedText; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    textFormat: Text.PlainText
                    text: chart.isArabic ? "يمين المريض (PATIENT RIGHT)" : "PATIENT RIGHT"
                    font.pointSize: AppTheme.pointSize(10)
                    font.weight: Font.Bold
                    color: AppTheme.mutedText
                }
            }
            Label {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: chart.isArabic ? "الخط الناصف (MIDLINE)" : "MIDLINE"
                font.pointSize: AppTheme.pointSize(10)
                font.weight: Font.Bold
                color: AppTheme.primary
            }
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Label {
                    textFormat: Text.PlainText
                    text: chart.isArabic ? "يسار المريض (PATIENT LEFT)" : "PATIENT LEFT"
                    font.pointSize: AppTheme.pointSize(10)
                    font.weight: Font.Bold
                    color: AppTheme.mutedText
                }
                ChartIcon { name: "arrowRight"; color: AppTheme.mutedText; width: 14; height: 14; anchors.verticalCenter: parent.verticalCenter }
            }
        }

        Flickable {
            id: archArea
            objectName: "archArea"
            Layout.fillWidth: true
            implicitHeight: arches.implicitHeight * arches.fit
            contentWidth: Math.max(width, arches.implicitWidth * arches.fit)
            contentHeight: arches.implicitHeight * arches.fit
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true

            // At the normal zoom the arches shrink to the width they have, so
            // all sixteen teeth of a row show without sideways scrolling; a
            // zoom in enlarges them from there (and scrolls). Below 60 % of
            // their size, where a tooth would be too small to tap, they scroll.
            Column {
                id: arches
                objectName: "arches"
                readonly property real fit: archArea.width > 0
                                            ? Math.max(0.6, Math.min(1, archArea.width * chart.zoom / implicitWidth)) : 1
                x: Math.max(0, (archArea.width - implicitWidth * fit) / 2)
                scale: fit
                transformOrigin: Item.TopLeft
                spacing: 10

                ArchSection {
                    objectName: "upperSection"
                    visible: chart.rows.upperShown
                    anchors.horizontalCenter: parent.horizontalCenter
                    outerLabel: chart.isArabic ? "دهليزي / شِفاهي (Buccal / Facial)" : "FACIAL / BUCCAL"
                    innerLabel: chart.isArabic ? "حنكي (Palatal)" : "PALATAL"
                    isUpper: true
                    leftTeeth: chart.rows.upperLeft
                    rightTeeth: chart.rows.upperRight
                    chart: chart
                }

                Rectangle {
                    objectName: "deciduousBox"
                    visible: chart.rows.deciduousShown
                    anchors.horizontalCenter: parent.horizontalCenter
                    implicitWidth: deciduousColumn.implicitWidth + 24
                    implicitHeight: deciduousColumn.implicitHeight + 20
                    radius: 12
                    color: AppTheme.successBackground
                    border.width: 1
                    border.color: AppTheme.successBorderStrong

                    Column {
                        id: deciduousColumn
                        anchors.centerIn: parent
                        spacing: 6
                        Row {
                            anchors.horizontalCenter: parent.horizontalCenter
                            spacing: 6
                            ChartIcon { name: "child"; color: AppTheme.successStrong; width: 16; height: 16; anchors.verticalCenter: parent.verticalCenter }
                            Label {
                                textFormat: Text.PlainText
                                text: chart.isArabic ? "الأسنان اللبنية للأطفال (DECIDUOUS DENTITION)"
                                                     : "PRIMARY DECIDUOUS PEDIATRIC ARCH"
                                font.pointSize: chart.labelPointSize(10.5)
                                font.weight: Font.Bold
                                color: AppTheme.successDeep
                            }
                        }
                        ToothRow {
                            anchors.horizontalCenter: parent.horizontalCenter
                            leftTeeth: chart.rows.upperDeciduousLeft
                            rightTeeth: chart.rows.upperDeciduousRight
                            isDeciduous: true
                            chart: chart
                        }
                        ToothRow {
                            anchors.horizontalCenter: parent.horizontalCenter
                            leftTeeth: chart.rows.lowerDeciduousLeft
                            rightTeeth: chart.rows.lowerDeciduousRight
                            isDeciduous: true
                            chart: chart
                        }
                    }
                }

                ArchSection {
                    objectName: "lowerSection"
                    visible: chart.rows.lowerShown
                    anchors.horizontalCenter: parent.horizontalCenter
                    outerLabel: chart.isArabic ? "دهليزي / شِفاهي (Buccal / Facial)" : "FACIAL / BUCCAL"
                    innerLabel: chart.isArabic ? "لساني (Lingual)" : "LINGUAL"
                    isUpper: false
                    leftTeeth: chart.rows.lowerLeft
                    rightTeeth: chart.rows.lowerRight
                    chart: chart
                }
            }
        }
    }
}
