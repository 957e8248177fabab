import QtQuick
import QtQuick.Shapes
import app.ui

// The few icons the shell draws itself, on a 24 x 24 grid scaled to the
// item: "back" (the rounded back arrow, pointing to the start side, so it
// turns round in right-to-left layouts) and "healthAndSafety" (a rounded
// shield with a cross).
Item {
    id: icon
    property string name
    property color color: AppTheme.onColor
    implicitWidth: 24
    implicitHeight: 24

    Shape {
        width: 24
        height: 24
        scale: Math.min(icon.width, icon.height) / 24
        anchors.centerIn: parent
        layer.enabled: true
        layer.samples: 4
        transform: Scale {
            origin.x: 12
            xScale: icon.name === "back" && icon.LayoutMirroring.enabled ? -1 : 1
        }

        ShapePath {
            strokeColor: icon.name === "back" ? icon.color : "transparent"
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            startX: 19; startY: 12
            PathLine { x: 5; y: 12 }
            PathMove { x: 11; y: 6 }
            PathLine { x: 5; y: 12 }
            PathLine { x: 11; y: 18 }
        }

        ShapePath {
            strokeColor: "transparent"
            fillColor: icon.name === "healthAndSafety" ? icon.color : "transparent"
            startX: 12; startY: 2
            PathLine { x: 20; y: 5 }
            PathQuad { x: 12; y: 22; controlX: 20.5; controlY: 17.5 }
            PathQuad { x: 4; y: 5; controlX: 3.5; controlY: 17.5 }
            PathLine { x: 12; y: 2 }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: icon.name === "healthAndSafety" ? AppTheme.onColor : "transparent"
            startX: 10.75; startY: 7.5
            PathLine { x: 13.25; y: 7.5 }
            PathLine { x: 13.25; y: 10.75 }
            PathLine { x: 16.5; y: 10.75 }
            PathLine { x: 16.5; y: 13.25 }
            PathLine { x: 13.25; y: 13.25 }
            PathLine { x: 13.25; y: 16.5 }
            PathLine { x: 10.75; y: 16.5 }
            PathLine { x: 10.75; y: 13.25 }
            PathLine { x: 7.5; y: 13.25 }
            PathLine { x: 7.5; y: 10.75 }
            PathLine { x: 10.75; y: 10.75 }
            PathLine { x: 10.75; y: 7.5 }
        }
    }
}
