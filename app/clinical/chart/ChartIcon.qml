import QtQuick
import app

// The small line icons of the dental chart and its sheet, drawn on a 24 x 24
// grid scaled to the item: eye, eyeOff, child, history, bolt, implant,
// arrowLeft, arrowRight, zoomIn, zoomOut, close.
GridIcon {
    id: icon
    property string name
    implicitWidth: 18
    implicitHeight: 18

    // [stroked path, filled path] per icon.
    readonly property var paths: ({
        eye: ["M2 12 C5.5 5.5 18.5 5.5 22 12 C18.5 18.5 5.5 18.5 2 12 Z M9 12 A3 3 0 1 0 15 12 A3 3 0 1 0 9 12", ""],
        eyeOff: ["M2 12 C5.5 5.5 18.5 5.5 22 12 C18.5 18.5 5.5 18.5 2 12 Z M9 12 A3 3 0 1 0 15 12 A3 3 0 1 0 9 12 M4 4 L20 20", ""],
        child: ["M4 13 A8 8 0 1 0 20 13 A8 8 0 1 0 4 13 M9 16 Q12 18.5 15 16 M12 5 Q10 2.5 12.5 2", "M8.6 11.5 A1.2 1.2 0 1 0 11 11.5 A1.2 1.2 0 1 0 8.6 11.5 M13 11.5 A1.2 1.2 0 1 0 15.4 11.5 A1.2 1.2 0 1 0 13 11.5"],
        history: ["M4.5 12 A7.5 7.5 0 1 0 7 6.4 M3 5 L4.5 9 L8.5 8 M12 8 L12 12.5 L15 14.5", ""],
        bolt: ["", "M13.5 2 L4.5 13.5 L11 13.5 L10 22 L19.5 10 L13 10 Z"],
        implant: ["M9.5 10 L14.5 10 M9.5 13 L14.5 13 M10 16 L14 16 M10.5 19 L13.5 19 M12 10 L12 22", "M7 3 L17 3 L15.5 8 L8.5 8 Z"],
        arrowLeft: ["M20 12 L4 12 M10 6 L4 12 L10 18", ""],
        arrowRight: ["M4 12 L20 12 M14 6 L20 12 L14 18", ""],
        zoomIn: ["M4 10 A6 6 0 1 0 16 10 A6 6 0 1 0 4 10 M14.5 14.5 L20.5 20.5 M7 10 L13 10 M10 7 L10 13", ""],
        zoomOut: ["M4 10 A6 6 0 1 0 16 10 A6 6 0 1 0 4 10 M14.5 14.5 L20.5 20.5 M7 10 L13 10", ""],
        close: ["M6 6 L18 18 M18 6 L6 18", ""]
    })
    readonly property var current: paths[name] || ["", ""]

    stroke: current[0]
    fill: current[1]
}
