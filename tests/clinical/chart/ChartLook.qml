import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import app

// The chart as the application shows it (font, theme, mirroring for
// Arabic, overlays above it), for the benchmark and for pictures.
Control {
    id: look
    property alias zoom: chart.zoom
    function openQuickControl(fdi) { chart.openQuickControl(fdi) }

    font: AppFonts.baseFont
    Material.theme: Material.Light
    Material.primary: AppTheme.primary
    Material.accent: AppTheme.primary
    LayoutMirroring.enabled: AppLocale.isArabic
    LayoutMirroring.childrenInherit: true
    background: Rectangle { color: AppTheme.pageBackground }

    contentItem: Item {
        DentalChart {
            id: chart
            x: 24
            y: 24
            width: parent.width - 48
            recordId: 1
            patientId: 1
        }
        OverlayHost {}
    }
}
