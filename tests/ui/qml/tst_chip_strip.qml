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
