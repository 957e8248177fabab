import QtQuick
import QtQuick.Shapes

// The line icons of the dentist home, drawn on a 24 x 24 grid scaled to the
// item. "arrowForward" points to the end side, so it turns round in
// right-to-left layouts.
Item {
    id: icon
    property string name
    property color color: "#0F172A"
    implicitWidth: 20
    implicitHeight: 20

    // [stroked path, filled path] per icon.
    readonly property var paths: ({
        peopleAlt: ["M6 8 A3 3 0 1 0 12 8 A3 3 0 1 0 6 8 M3 19 C3 15.5 5.7 13.5 9 13.5 C12.3 13.5 15 15.5 15 19 M14.5 5.2 A3 3 0 0 1 15 10.8 M17 13.8 C19.4 14.5 21 16.3 21 19", ""],
        chair: ["M7 3.5 L17 3.5 L17 11.5 L7 11.5 Z M5 11.5 L19 11.5 L19 15 L5 15 Z M7.5 15 L7.5 20.5 M16.5 15 L16.5 20.5", ""],
        checkCircle: ["M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M8 12.5 L11 15.5 L16.5 9.5", ""],
        wallet: ["M4 7 L18 7 Q20 7 20 9 L20 18 Q20 20 18 20 L6 20 Q4 20 4 18 Z M4 7.5 L4 6 Q4 4 6 4 L16 4 M15 13.5 L17 13.5", ""],
        calendar: ["M4 6 L20 6 L20 20 L4 20 Z M4 10 L20 10 M8 3 L8 7 M16 3 L16 7", ""],
        eventAvailable: ["M4 6 L20 6 L20 20 L4 20 Z M4 10 L20 10 M8 3 L8 7 M16 3 L16 7 M9 15 L11 17 L15 13", ""],
        personAdd: ["M6 8 A4 4 0 1 0 14 8 A4 4 0 1 0 6 8 M2 20 C2 16.5 5.5 14.5 10 14.5 C12 14.5 13.8 15 15.3 15.8 M19 8 L19 14 M16 11 L22 11", ""],
        person: ["M8 8 A4 4 0 1 0 16 8 A4 4 0 1 0 8 8 M4 20 C4 16.5 7.5 14.5 12 14.5 C16.5 14.5 20 16.5 20 20", ""],
        door: ["M6 20 L6 4 L15 4 L15 20 M3 20 L21 20 M15 6.5 L18 6.5 L18 20", "M11.2 12 A1 1 0 1 0 13.2 12 A1 1 0 1 0 11.2 12"],
        check: ["M5 12.5 L10 17.5 L19 7.5", ""],
        chat: ["M4 5 L20 5 L20 16 L9 16 L4 20 Z M8 9 L16 9 M8 12 L13 12", ""],
        clock: ["M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M12 7 L12 12 L15.5 14", ""],
        medical: ["M4 8 L20 8 L20 20 L4 20 Z M9 8 L9 5 L15 5 L15 8 M12 11 L12 17 M9 14 L15 14", ""],
        addToQueue: ["M3 5 L21 5 L21 17 L3 17 Z M8 21 L16 21 M12 8 L12 14 M9 11 L15 11", ""],
        healthAndSafety: ["M12 2.5 L19.5 5.5 L19.5 11 C19.5 16 16 19.5 12 21.5 C8 19.5 4.5 16 4.5 11 L4.5 5.5 Z M12 8 L12 15 M8.5 11.5 L15.5 11.5", ""],
        assignment: ["M5 4.5 L19 4.5 L19 21 L5 21 Z M9 2.5 L15 2.5 L15 6 L9 6 Z M8.5 10.5 L15.5 10.5 M8.5 14 L15.5 14 M8.5 17.5 L13 17.5", ""],
        viewInAr: ["M12 3 L20 7.5 L20 16.5 L12 21 L4 16.5 L4 7.5 Z M4 7.5 L12 12 L20 7.5 M12 12 L12 21", ""],
        warehouse: ["M3 9 L12 4 L21 9 L21 20 L3 20 Z M7 20 L7 12 L17 12 L17 20 M7 16 L17 16", ""],
        payments: ["M2 6.5 L18 6.5 L18 15.5 L2 15.5 Z M8 11 A2 2 0 1 0 12 11 A2 2 0 1 0 8 11 M6 19 L22 19 L22 10", ""],
        autoAwesome: ["", "M10 3 L11.8 8.2 L17 10 L11.8 11.8 L10 17 L8.2 11.8 L3 10 L8.2 8.2 Z M18 13 L18.9 15.1 L21 16 L18.9 16.9 L18 19 L17.1 16.9 L15 16 L17.1 15.1 Z M18 2 L18.7 3.8 L20.5 4.5 L18.7 5.2 L18 7 L17.3 5.2 L15.5 4.5 L17.3 3.8 Z"],
        arrowForward: ["M4 12 L20 12 M14 6 L20 12 L14 18", ""]
    })
    readonly property var current: paths[name] || ["", ""]

    Shape {
        width: 24
        height: 24
        scale: Math.min(icon.width, icon.height) / 24
        anchors.centerIn: parent
        layer.enabled: true
        layer.samples: 4
        transform: Scale {
            origin.x: 12
            xScale: icon.name === "arrowForward" && icon.LayoutMirroring.enabled ? -1 : 1
        }

        ShapePath {
            strokeColor: icon.current[0] ? icon.color : "transparent"
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.current[0] || "M0 0" }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: icon.current[1] ? icon.color : "transparent"
            PathSvg { path: icon.current[1] || "M0 0" }
        }
    }
}
