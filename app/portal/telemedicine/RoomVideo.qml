import QtQuick

// One video of the call, drawn by GStreamer's Qt Quick item. The item's type
// exists once the engine has made its sink, so it is created from text when
// the call hands over its output.
Item {
    id: root
    // The engine's video output (null: nothing to draw).
    property QtObject output: null
    property bool mirrored: false
    property Item videoItem: null

    function attach() {
        if (videoItem) {
            // Taken out of the window while it is whole: the GStreamer item
            // handles its window change after its own destructor has run
            // when it leaves the window only in QQuickItem's, and crashes.
            const old = videoItem
            videoItem = null
            old.parent = null
            old.destroy()
        }
        if (!output)
            return
        videoItem = Qt.createQmlObject(
            'import org.freedesktop.gstreamer.Qt6GLVideoItem; GstGLQt6VideoItem { anchors.fill: parent; forceAspectRatio: false }',
            root, "RoomVideo")
        output.item = videoItem
    }
    onOutputChanged: attach()
    Component.onCompleted: attach()
    Component.onDestruction: {
        if (output)
            output.item = null
    }
    transform: Scale { origin.x: root.width / 2; xScale: root.mirrored ? -1 : 1 }
}
