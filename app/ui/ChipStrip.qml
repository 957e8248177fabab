import QtQuick

// A row of chips (or buttons) that scrolls sideways. It opens on its first
// chip in both directions: right to left the row starts at its right end,
// so the view starts there. It keeps showing that start while its width or
// its chips change (a language switch, chips that arrive later, a resized
// window) until the user drags or flicks it, or the keyboard focus moves
// along it; Tab scrolls the chip it lands on into view. A row narrower than
// the strip stands at the strip's start side. The chips are its children,
// 4 px in from its edges (`padding`) so that a chip's focus ring is not cut.
// Where the chips run past its width it shows that it scrolls: a thin bar
// along its bottom edge gives the share in view and where it lies, and with
// `fadeColor` (the colour under the strip) the chips fade out at each side
// where more follow.
//
//   ChipStrip { spacing: 8; Repeater { model: filters; AppChip { ... } } }
Flickable {
    id: strip
    default property alias chips: row.data
    property alias spacing: row.spacing
    property alias padding: row.padding
    property alias leftPadding: row.leftPadding
    property alias rightPadding: row.rightPadding
    property alias topPadding: row.topPadding
    property alias bottomPadding: row.bottomPadding
    // Whether the strip follows its start: true until the user moves it
    // away, again once the user brings it back there.
    property bool keepsStart: true
    readonly property bool mirrored: LayoutMirroring.enabled
    // The content position that shows the first chip.
    readonly property real startX: mirrored ? contentWidth - width : 0
    readonly property bool atStart: Math.abs(contentX - startX) < 0.5
    property color fadeColor: "transparent"
    readonly property bool overflows: row.implicitWidth > width + 0.5
    // Whether chips lie beyond the strip's left and right edges.
    readonly property bool moreAtLeft: overflows && contentX > 0.5
    readonly property bool moreAtRight: overflows && contentX + width < contentWidth - 0.5

    // Shows the first chip and follows the start again.
    function showStart() {
        keepsStart = true
        contentX = startX
    }

    padding: 4
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    contentWidth: Math.max(width, row.implicitWidth)
    contentHeight: height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    onStartXChanged: if (keepsStart) contentX = startX
    // The other direction puts other chips under the old position.
    onMirroredChanged: showStart()
    onMovementStarted: keepsStart = false
    onMovementEnded: keepsStart = atStart
    Component.onCompleted: showStart()

    readonly property KeepFocusInView focusKeeper: KeepFocusInView {
        flickable: strip
        onScrolled: strip.keepsStart = strip.atStart
    }

    Row {
        id: row
        // As wide as the content, so that right to left the chips stand
        // from its right end even when they take less than the strip.
        width: strip.contentWidth
        height: strip.height
    }

    // The cues stand on the strip itself, over the chips, placed by x, which
    // mirroring leaves alone.
    Item {
        parent: strip
        width: strip.width
        height: strip.height
        Repeater {
            model: [true, false]
            Rectangle {
                required property bool modelData
                readonly property bool atLeft: modelData
                objectName: atLeft ? "chipStripFadeLeft" : "chipStripFadeRight"
                x: atLeft ? 0 : strip.width - width
                width: Math.min(32, strip.width / 4)
                height: strip.height
                visible: strip.fadeColor.a > 0 && (atLeft ? strip.moreAtLeft : strip.moreAtRight)
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: atLeft ? strip.fadeColor : Qt.alpha(strip.fadeColor, 0) }
                    GradientStop { position: 1; color: atLeft ? Qt.alpha(strip.fadeColor, 0) : strip.fadeColor }
                }
            }
        }
    }
    Rectangle {
        objectName: "chipStripIndicator"
        parent: strip
        visible: strip.overflows
        x: strip.visibleArea.xPosition * strip.width
        y: strip.height - height
        width: strip.visibleArea.widthRatio * strip.width
        height: 3
        radius: 1.5
        color: AppTheme.textFaint
    }
}
