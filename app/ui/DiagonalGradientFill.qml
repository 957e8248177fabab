import QtQuick
import app.ui

// A rounded box filled on the diagonal, top left corner to bottom right
// corner, from the edition's dark colour through sky blue to its accent:
// the band behind the home banner and the cockpit header. Painted into a
// texture (PathPainter), not a multisampled layer.
PathPainter {
    id: fill
    property real radius: 20

    fillGradient: Gradient {
        GradientStop { position: 0; color: Brand.darkColor }
        GradientStop { position: 0.55; color: AppTheme.primary }
        GradientStop { position: 1; color: Brand.accentColor }
    }
    fillPath: Path {
        PathSvg {
            readonly property real r: Math.min(fill.radius, fill.width / 2, fill.height / 2)
            readonly property real w: fill.width
            readonly property real h: fill.height
            path: "M " + r + " 0 L " + (w - r) + " 0 Q " + w + " 0 " + w + " " + r
                  + " L " + w + " " + (h - r) + " Q " + w + " " + h + " " + (w - r) + " " + h
                  + " L " + r + " " + h + " Q 0 " + h + " 0 " + (h - r)
                  + " L 0 " + r + " Q 0 0 " + r + " 0 Z"
        }
    }
}
