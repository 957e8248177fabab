import QtQuick
import app.ui

// One line icon on a 24 x 24 grid, scaled to the item: `stroke` (2 wide, round
// caps and joins) and `fill` in `color`, then `overlay` filled in
// `overlayColor`, each an SVG path. Drawn at 24 x 24 and scaled without
// smoothing; `mirrored` turns it round its vertical axis (an arrow that points
// to the start or end side in right-to-left layouts). AccountIcon, ChartIcon
// and AppIcon are tables of named drawings handed to it.
//
//   GridIcon { stroke: "M6 6 L18 18 M18 6 L6 18"; color: AppTheme.textColor }
Item {
    id: icon
    property color color: AppTheme.textColor
    property string stroke
    property string fill
    property string overlay
    property color overlayColor: "transparent"
    property bool mirrored: false
    implicitWidth: 24
    implicitHeight: 24

    PathPainter {
        width: 24
        height: 24
        scale: Math.min(icon.width, icon.height) / 24
        anchors.centerIn: parent
        smooth: false
        transform: Scale {
            origin.x: 12
            xScale: icon.mirrored ? -1 : 1
        }
        color: icon.color
        strokePath: Path { PathSvg { path: icon.stroke } }
        fillPath: Path { PathSvg { path: icon.fill } }
        overlayColor: icon.overlayColor
        overlayPath: Path { PathSvg { path: icon.overlay } }
    }
}
