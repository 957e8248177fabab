.pragma library

// Waits until `item` stands where a user would see it before a test clicks
// it: no item above it has a layout pass pending, it is visible, and its
// place and size in the window stay the same over three looks a frame
// apart. On a busy machine a list's rows are created before the layout
// has placed them, and a click at their first place lands elsewhere.
// `test` is the TestCase (for wait, isPolishScheduled and fail).
// Returns the item, so that a click can take it: mouseClick(settled(test, x)).
function settled(test, item, timeout) {
    if (!item) {
        test.fail("no item to wait for")
        return item
    }
    const limit = Date.now() + (timeout === undefined ? 5000 : timeout)
    let last = ""
    let same = 0
    while (Date.now() < limit) {
        let pending = false
        for (let node = item; node && !pending; node = node.parent)
            pending = test.isPolishScheduled(node)
        const at = item.mapToItem(null, 0, 0)
        const where = [at.x, at.y, item.width, item.height, item.visible].join(",")
        same = !pending && item.visible && where === last ? same + 1 : 0
        last = where
        if (same >= 2)
            return item
        test.wait(20)
    }
    test.fail("the layout around " + item + " never settled (last at " + last + ")")
    return item
}

// The content of the topmost dialog or sheet open above `host` (an
// OverlayHost), or null when none is open.
function topOverlay(host) {
    const ids = Object.keys(host.openPopups)
    return ids.length ? host.openPopups[ids[ids.length - 1]].content : null
}
