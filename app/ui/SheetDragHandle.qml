import QtQuick
import QtQuick.Controls
import app.ui

// The grey handle at the top of a bottom sheet that the user drags to make
// the sheet taller or shorter: `fraction` is the sheet's share of the window
// height, kept between `minFraction` and `maxFraction`. The sheet binds its
// height to `sheetHeight`. Up and Down move it by a step from the keyboard.
//
//   SheetDragHandle { id: handle; fraction: 0.72; minFraction: 0.45; maxFraction: 0.95 }
//   implicitHeight: handle.sheetHeight
FocusScope {
    id: handle
    property real fraction: 0.72
    property real minFraction: 0.45
    property real maxFraction: 0.95
    readonly property real windowHeight: Window.window ? Window.window.height : 800
    readonly property real sheetHeight: windowHeight * fraction

    function moveTo(value) { fraction = Math.max(minFraction, Math.min(maxFraction, value)) }

    implicitWidth: 120
    implicitHeight: 24
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.name: AppLocale.isArabic ? "مقبض تغيير ارتفاع اللوحة" : "Sheet height handle"
    Keys.onUpPressed: moveTo(fraction + 0.05)
    Keys.onDownPressed: moveTo(fraction - 0.05)

    Rectangle {
        anchors.centerIn: parent
        width: 44
        height: 4.5
        radius: 2.25
        color: handle.activeFocus ? AppTheme.primary : AppTheme.borderStrong
    }

    // The sheet grows under the pointer: measured in scene coordinates,
    // which stay still while the handle itself moves with the sheet's top.
    DragHandler {
        id: drag
        objectName: "sheetDrag"
        target: null
        xAxis.enabled: false
        property real startFraction: 0
        property real startY: 0
        onActiveChanged: if (active) {
            startFraction = handle.fraction
            startY = centroid.scenePosition.y
        }
        onCentroidChanged: if (active)
            handle.moveTo(startFraction + (startY - centroid.scenePosition.y) / handle.windowHeight)
    }
}
