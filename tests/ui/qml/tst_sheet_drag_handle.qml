import QtQuick
import QtTest
import app

Item {
    id: page
    width: 900
    height: 700

    SheetDragHandle {
        id: handle
        x: 300
        y: 400
        fraction: 0.72
        minFraction: 0.45
        maxFraction: 0.95
    }

    // The handle sets the sheet's height by a drag, and by Up and Down,
    // never beyond its bounds.
    TestCase {
        name: "SheetDragHandle"
        when: windowShown

        function test_dragAndKeysResizeWithinBounds() {
            const start = handle.fraction
            mouseDrag(handle, handle.width / 2, handle.height / 2, 0, -140)
            tryVerify(() => handle.fraction > start + 0.1)
            compare(handle.sheetHeight, handle.windowHeight * handle.fraction)
            handle.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 12; ++i)
                keyClick(Qt.Key_Up)
            compare(handle.fraction, 0.95)
            for (let i = 0; i < 12; ++i)
                keyClick(Qt.Key_Down)
            compare(handle.fraction, 0.45)
        }
    }
}
