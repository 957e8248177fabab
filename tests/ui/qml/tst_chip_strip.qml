import QtQuick
import QtTest
import app

// The sideways chip strip in both directions: it opens on its first chip,
// keeps it while chips arrive and the width changes, and leaves a position
// the user dragged to alone.
Item {
    id: page
    width: 600
    height: 200
    property bool rightToLeft: false
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    Component {
        id: stripComponent
        ChipStrip {
            property alias chipCount: chips.model
            width: 240
            spacing: 8
            fadeColor: "white"
            Repeater {
                id: chips
                model: 8
                AppChip { objectName: "chip" + index; text: "Chip number " + index }
            }
        }
    }

    TestCase {
        name: "ChipStrip"
        when: windowShown

        function chipX(strip, name) {
            return findChild(strip, name).mapToItem(strip, 0, 0).x
        }
        function shown(strip, name) {
            const x = chipX(strip, name)
            return x >= -0.5 && x + findChild(strip, name).width <= strip.width + 0.5
        }

        function init_data() {
            return [ { tag: "left to right", rightToLeft: false }, { tag: "right to left", rightToLeft: true } ]
        }

        function test_opensAndStaysOnItsFirstChip(data) {
            page.rightToLeft = data.rightToLeft
            const strip = createTemporaryObject(stripComponent, page, { chipCount: 2 })
            waitForRendering(strip)
            // Chips that take less than the strip stand at its start side.
            const first = findChild(strip, "chip0")
            compare(chipX(strip, "chip0"), data.rightToLeft ? strip.width - strip.padding - first.width : strip.padding)
            strip.chipCount = 8
            waitForRendering(strip)
            verify(strip.contentWidth > strip.width)
            verify(shown(strip, "chip0"), "chip0 is at " + chipX(strip, "chip0"))
            strip.width = 300
            waitForRendering(strip)
            verify(shown(strip, "chip0"), "chip0 is at " + chipX(strip, "chip0"))
            // The other direction: the start is on the other side.
            page.rightToLeft = !data.rightToLeft
            waitForRendering(strip)
            verify(shown(strip, "chip0"), "chip0 is at " + chipX(strip, "chip0") + " after the flip")
        }

        // Only a strip whose chips run past it shows that it scrolls: its
        // indicator gives the share in view, and the chips fade out at each
        // side where more lie, the end side at the start, both in between.
        function test_showsThatItScrolls(data) {
            page.rightToLeft = data.rightToLeft
            const strip = createTemporaryObject(stripComponent, page, { chipCount: 2 })
            waitForRendering(strip)
            const indicator = findChild(strip, "chipStripIndicator")
            const fade = side => findChild(strip, "chipStripFade" + side).visible
            verify(!indicator.visible)
            verify(!fade("Left") && !fade("Right"))
            strip.chipCount = 8
            waitForRendering(strip)
            verify(indicator.visible)
            fuzzyCompare(indicator.width, strip.width * strip.width / strip.contentWidth, 0.5)
            const start = data.rightToLeft ? "Right" : "Left"
            const end = data.rightToLeft ? "Left" : "Right"
            verify(fade(end) && !fade(start))
            strip.contentX = (strip.contentWidth - strip.width) / 2
            verify(fade("Left") && fade("Right"))
            findChild(strip, "chip7").forceActiveFocus(Qt.TabFocusReason)
            verify(shown(strip, "chip7"))
            verify(fade(start) && !fade(end))
        }

        function test_keepsWhereTheUserDraggedIt(data) {
            page.rightToLeft = data.rightToLeft
            const strip = createTemporaryObject(stripComponent, page)
            waitForRendering(strip)
            // Dragged slowly and let go at rest, so that it does not flick on.
            const step = data.rightToLeft ? 10 : -10
            const y = strip.height / 2
            mousePress(strip, strip.width / 2, y)
            for (let i = 1; i <= 10; ++i)
                mouseMove(strip, strip.width / 2 + i * step, y, 10)
            wait(100)
            mouseRelease(strip, strip.width / 2 + 10 * step, y)
            tryVerify(() => !strip.moving)
            verify(!shown(strip, "chip0"), "the drag did not move the strip")
            const position = strip.contentX
            strip.width = 260
            waitForRendering(strip)
            compare(strip.contentX, position)
        }
    }
}
