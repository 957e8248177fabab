import QtQuick
import app.ui

// The line icons of the account screens and dialogs, drawn on a 24 x 24
// grid scaled to the item. "forward" points to the end side, so it turns
// round in right-to-left layouts.
GridIcon {
    id: icon
    property string name
    implicitWidth: 20
    implicitHeight: 20

    // [stroked path, filled path] per icon.
    readonly property var paths: ({
        person: ["", "M12 12 A4 4 0 1 0 12 4 A4 4 0 1 0 12 12 Z M4 20 C4 15.5 8 14 12 14 C16 14 20 15.5 20 20 Z"],
        personAdd: ["M18.5 7 L18.5 13 M15.5 10 L21.5 10", "M9 11 A3.5 3.5 0 1 0 9 4 A3.5 3.5 0 1 0 9 11 Z M2 20 C2 15.5 5.5 13.5 9 13.5 C12.5 13.5 16 15.5 16 20 Z"],
        phone: ["M6.5 3 L9.5 3 L11 7.5 L8.8 9 C9.8 11.4 12.6 14.2 15 15.2 L16.5 13 L21 14.5 L21 17.5 C21 19.5 19.5 21 17.5 21 C9.5 20.5 3.5 14.5 3 6.5 C3 4.5 4.5 3 6.5 3 Z", ""],
        business: ["M3 21 L21 21 M5 21 L5 4 L13 4 L13 21 M13 9 L19 9 L19 21 M8 8 L10 8 M8 12 L10 12 M8 16 L10 16 M15.5 13 L16.5 13 M15.5 17 L16.5 17", ""],
        email: ["M3 6 L21 6 L21 18 L3 18 Z M3 6 L12 13 L21 6", ""],
        lock: ["M5 11 L19 11 L19 21 L5 21 Z M8 11 L8 7.5 A4 4 0 0 1 16 7.5 L16 11", ""],
        eye: ["M2 12 C5.5 5.5 18.5 5.5 22 12 C18.5 18.5 5.5 18.5 2 12 Z M9 12 A3 3 0 1 0 15 12 A3 3 0 1 0 9 12", ""],
        eyeOff: ["M2 12 C5.5 5.5 18.5 5.5 22 12 C18.5 18.5 5.5 18.5 2 12 Z M9 12 A3 3 0 1 0 15 12 A3 3 0 1 0 9 12 M4 4 L20 20", ""],
        badge: ["M3 7 L21 7 L21 20 L3 20 Z M9 7 L9 4 L15 4 L15 7 M5.5 17.5 C5.5 14.5 11.5 14.5 11.5 17.5 M14 12 L18.5 12 M14 15.5 L18.5 15.5", "M8.5 13.2 A1.8 1.8 0 1 0 8.5 9.6 A1.8 1.8 0 1 0 8.5 13.2 Z"],
        medical: ["", "M10 3 L14 3 L14 10 L21 10 L21 14 L14 14 L14 21 L10 21 L10 14 L3 14 L3 10 L10 10 Z"],
        language: ["M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M3 12 L21 12 M12 3 C8 8 8 16 12 21 M12 3 C16 8 16 16 12 21", ""],
        warning: ["M12 3 L22 20 L2 20 Z M12 9 L12 14 M12 16.8 L12 17", ""],
        error: ["M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M12 7 L12 13 M12 16.3 L12 16.5", ""],
        emergency: ["M12 4 L12 20 M5 8 L19 16 M19 8 L5 16", ""],
        close: ["M6 6 L18 18 M18 6 L6 18", ""],
        clear: ["M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M9 9 L15 15 M15 9 L9 15", ""],
        camera: ["M3 8 L7 8 L9 5 L15 5 L17 8 L21 8 L21 19 L3 19 Z M8.5 13 A3.5 3.5 0 1 0 15.5 13 A3.5 3.5 0 1 0 8.5 13", ""],
        checkCircle: ["M3 12 A9 9 0 1 0 21 12 A9 9 0 1 0 3 12 M8 12.5 L11 15.5 L16.5 9.5", ""],
        search: ["M4 10 A6 6 0 1 0 16 10 A6 6 0 1 0 4 10 M14.5 14.5 L20.5 20.5", ""],
        medication: ["M9 3 L15 3 M10 3 L10 6 M14 3 L14 6 M7 9 C7 7 8 6 10 6 L14 6 C16 6 17 7 17 9 L17 20 L7 20 Z M7 13 L17 13 M12 15 L12 18 M10.5 16.5 L13.5 16.5", ""],
        healing: ["M4.5 14.5 L14.5 4.5 A3.5 3.5 0 0 1 19.5 9.5 L9.5 19.5 A3.5 3.5 0 0 1 4.5 14.5 Z M10 10 L10.1 10 M14 14 L14.1 14 M12 12 L12.1 12 M10 14 L10.1 14 M14 10 L14.1 10", ""],
        services: ["M3 20 L21 20 M5 20 L5 10 L19 10 L19 20 M9 10 L9 7 L15 7 L15 10 M12 12.5 L12 17.5 M9.5 15 L14.5 15", ""],
        lockReset: ["M4 12 A8 8 0 1 0 6.5 6.2 M3 4 L4.5 8 L8.5 7 M9.5 12 L14.5 12 L14.5 16 L9.5 16 Z M10.5 12 L10.5 10.5 A1.5 1.5 0 0 1 13.5 10.5 L13.5 12", ""],
        forward: ["M9 5 L16 12 L9 19", ""],
        save: ["M4 4 L17 4 L20 7 L20 20 L4 20 Z M8 4 L8 9 L15 9 L15 4 M8 20 L8 14 L16 14 L16 20", ""],
        logout: ["M10 4 L4 4 L4 20 L10 20 M9 12 L20 12 M16 8 L20 12 L16 16", ""],
        bolt: ["", "M13.5 2 L4.5 13.5 L11 13.5 L10 22 L19.5 10 L13 10 Z"],
        inventory: ["M3 4 L21 4 L21 8 L3 8 Z M4.5 8 L4.5 20 L19.5 20 L19.5 8 M10 12 L14 12", ""],
        handshake: ["M2 10 L6 6 L10 8 L14 6 L22 10 M2 10 L8 16.5 L10 14.5 L12 16.5 L14 14.5 L16 15.5 L20 11.5 M10 8 L7 11.5 M14 6 L20 11.5", ""],
        hub: ["M9.5 12 A2.5 2.5 0 1 0 14.5 12 A2.5 2.5 0 1 0 9.5 12 M12 4.5 L12 9.5 M5.5 16 L9.8 13.3 M18.5 16 L14.2 13.3", "M10 3 A2 2 0 1 0 14 3 A2 2 0 1 0 10 3 Z M2 17 A2 2 0 1 0 6 17 A2 2 0 1 0 2 17 Z M18 17 A2 2 0 1 0 22 17 A2 2 0 1 0 18 17 Z"]
    })
    readonly property var current: paths[name] || ["", ""]

    stroke: current[0]
    fill: current[1]
    mirrored: name === "forward" && LayoutMirroring.enabled
}
