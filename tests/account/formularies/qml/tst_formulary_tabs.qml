import QtQuick
import QtQuick.Controls.Material
import QtTest
import app

// The formularies' tab bar draws one indicator, under the current tab, in the
// edition's accent; the theme's primary blue appears nowhere on its bottom.
Item {
    id: root
    width: 900
    height: 500
    // As in the program's root.
    Material.accent: AppTheme.primary

    Component { id: catalogComponent; FormulariesCatalogScreen { anchors.fill: parent } }

    TestCase {
        name: "FormularyTabs"
        when: windowShown

        // Where the bottom lines of the bar hold the accent or the primary.
        function bottomColours(bar) {
            const image = grabImage(bar)
            const found = { accent: [], primary: [] }
            for (let x = 0; x < bar.width; x += 2) {
                const column = [1, 2, 3, 4].map(dy => image.pixel(x, bar.height - dy))
                if (column.some(c => Qt.colorEqual(c, Brand.accentColor)))
                    found.accent.push(x)
                if (column.some(c => Qt.colorEqual(c, AppTheme.primary)))
                    found.primary.push(x)
            }
            return found
        }

        function test_indicatorIsTheAccent() {
            const page = createTemporaryObject(catalogComponent, root)
            const bar = findChild(page, "tabBar")
            waitForRendering(bar)
            const current = bar.currentItem.mapToItem(bar, 0, 0, bar.currentItem.width, 1)
            const inCurrent = x => x >= current.x && x < current.x + current.width
            // The style's indicator (the list's highlight) slides into place.
            tryVerify(() => {
                const indicator = bar.contentItem.highlightItem
                return indicator && Math.abs(indicator.x - bar.currentItem.x) < 1
                       && Math.abs(indicator.width - bar.currentItem.width) < 1
            })
            // The frame that shows it may come a little later under load.
            const settled = found => found.accent.length > 0 && found.accent.every(inCurrent)
                                     && found.accent.some(x => x > current.x + current.width / 2)
                                     && found.primary.length === 0
            tryVerify(() => settled(bottomColours(bar)), 5000)
            const found = bottomColours(bar)
            verify(found.accent.length > 0 && found.accent.every(inCurrent), "accent under the current tab only")
            verify(found.accent.some(x => x > current.x + current.width / 2), "accent across the current tab")
            compare(found.primary, [])
        }
    }
}
