.pragma library

// What a user would see `over` (a floating button) lie on inside `page`: each
// shown Tab stop, and each text with something to read (a figure, a status
// chip's label, a control's text), cut to what the clipping items above it
// leave shown. The text's own extent counts, not the row it fills. Returns
// one line per covered item ("Text 'Total: 500 YER' at 12,300 40x18"), so a
// test can compare the list with [].
//
//   compare(Covering.coveredBy(findChild(screen, "newPlanButton"), screen), [])
function coveredBy(over, page) {
    const window = rectOf(over, over.width, over.height)
    const found = []
    const walk = (node, shown) => {
        if (!node.visible || node.opacity <= 0 || node === over)
            return
        let rect = null
        if (node.activeFocusOnTab === true)
            rect = rectOf(node, node.width, node.height)
        else if (typeof node.text === "string" && node.text.trim().length > 0 && node.contentWidth !== undefined
                 && node.effectiveHorizontalAlignment !== undefined)
            rect = textRectOf(node)
        if (rect) {
            const seen = cut(rect, shown)
            if (seen && cut(seen, window))
                found.push(String(node).replace(/\(.*$/, "") + " '" + (node.text || node.objectName || "")
                           + "' at " + Math.round(seen.x) + "," + Math.round(seen.y) + " "
                           + Math.round(seen.width) + "x" + Math.round(seen.height))
        }
        const inner = node.clip ? cut(rectOf(node, node.width, node.height), shown) : shown
        if (!inner)
            return
        for (let i = 0; i < node.children.length; ++i)
            walk(node.children[i], inner)
    }
    walk(page, rectOf(page, page.width, page.height))
    return found
}

function rectOf(item, width, height, x, y) {
    const at = item.mapToItem(null, x || 0, y || 0)
    return { x: at.x, y: at.y, width: width, height: height }
}

// The part of a text item its letters take (Text and the text fields).
function textRectOf(text) {
    const width = Math.min(text.width, text.contentWidth)
    const height = Math.min(text.height, text.contentHeight)
    const alignment = text.effectiveHorizontalAlignment
    const x = alignment === 2 /* Text.AlignRight */ ? text.width - width
            : alignment === 4 /* Text.AlignHCenter */ ? (text.width - width) / 2 : 0
    const y = text.verticalAlignment === 64 /* Text.AlignBottom */ ? text.height - height
            : text.verticalAlignment === 128 /* Text.AlignVCenter */ ? (text.height - height) / 2 : 0
    return rectOf(text, width, height, x, y)
}

// The overlap of two rectangles of the window, null when they do not meet.
function cut(a, b) {
    const left = Math.max(a.x, b.x)
    const top = Math.max(a.y, b.y)
    const right = Math.min(a.x + a.width, b.x + b.width)
    const bottom = Math.min(a.y + a.height, b.y + b.height)
    return right - left > 0.5 && bottom - top > 0.5 ? { x: left, y: top, width: right - left, height: bottom - top } : null
}
