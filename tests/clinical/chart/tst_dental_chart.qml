import QtQuick
import QtTest
import app

// The gestures of the dental chart: a tap saves one surface, a double tap
// opens the dossier and saves nothing, a long press and a right click open
// the quick-control sheet, and the zoom stops at both ends.
Item {
    id: root
    width: 1500
    height: 1000
    property bool rightToLeft: false
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    readonly property string path: "/api/dental/workspace/9/odontogram/"

    Component {
        id: chartComponent
        DentalChart {
            width: 1400
            recordId: 9
            patientId: 4
        }
    }

    Component {
        id: quickSheetComponent
        ToothQuickControlSheet { fdi: 16 }
    }

    OverlayHost {}

    TestCase {
        name: "DentalChart"
        when: windowShown

        property var chart

        function initTestCase() {
            backend.reply("GET", root.path, 200, JSON.stringify({ status: "success", data: [
                { tooth_number_fdi: 26, surface: "O", clinical_state: "crown" },
                { tooth_number_fdi: 26, surface: "M", clinical_state: "caries" }
            ] }))
            backend.reply("POST", root.path, 200, JSON.stringify({ status: "success" }))
        }

        function init() {
            chart = createTemporaryObject(chartComponent, root)
            verify(chart)
            tryVerify(() => !chart.notifier.state.isLoading)
            backend.clear()
        }

        function cleanup() {
            root.rightToLeft = false
            for (let open = Overlays.openCount; open > 0; --open) {
                Overlays.closeCurrentRoute()
                tryCompare(Overlays, "openCount", open - 1)
            }
            // A closed sheet keeps its barrier while it fades out.
            wait(300)
        }

        function tile(fdi) { return findChild(chart, "tooth" + fdi) }
        function square(fdi) { return findChild(tile(fdi), "square") }
        function findInOverlay(name) { return findChild(root.Window.window.contentItem, name) }

        // In the width the cockpit has at a 1024 px window every tooth of
        // both arches shows, with nothing to scroll sideways.
        function test_chartFitsItsWidth() {
            chart.width = 640
            waitForRendering(chart)
            const area = findChild(chart, "archArea")
            compare(area.contentWidth, area.width)
            for (const fdi of [18, 11, 21, 28, 48, 38]) {
                const t = tile(fdi)
                const left = t.mapToItem(area, 0, 0).x
                const right = t.mapToItem(area, t.width, 0).x
                verify(left >= 0 && right <= area.width + 0.5, "tooth " + fdi + " is cut: " + left + ".." + right)
            }
        }

        // The zoom buttons stand beside the filter bar, whole inside the
        // chart, at the widths the cockpit gives it in 1366 and 1024 px
        // windows, in both languages; a bar that scrolls shows it (its
        // indicator, and a fade at the side where more chips lie), and Tab
        // scrolls it to the chip it lands on and back to the first.
        function test_zoomStaysInViewBesideTheFilterBar_data() {
            return [
                { tag: "1366 Arabic", width: 988, arabic: true },
                { tag: "1366 English", width: 988, arabic: false },
                { tag: "1024 Arabic", width: 646, arabic: true },
                { tag: "1024 English", width: 646, arabic: false }
            ]
        }
        function test_zoomStaysInViewBesideTheFilterBar(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            root.rightToLeft = data.arabic
            chart.width = data.width
            waitForRendering(chart)
            const bar = findChild(chart, "filterBar")
            const barLeft = bar.mapToItem(chart, 0, 0).x
            for (const name of ["zoomIn", "zoomOut"]) {
                const zoom = findChild(chart, name)
                const left = zoom.mapToItem(chart, 0, 0).x
                verify(zoom.visible)
                verify(left >= 0 && left + zoom.width <= chart.width + 0.5, name + " lies at " + left)
                verify(left + zoom.width <= barLeft + 0.5 || left >= barLeft + bar.width - 0.5,
                       name + " is inside the filter bar")
            }
            compare(findChild(bar, "chipStripIndicator").visible, bar.contentWidth > bar.width + 0.5)
            if (bar.contentWidth > bar.width + 0.5) {
                // It opens on its first chip: more follow at its end side.
                verify(findChild(bar, data.arabic ? "chipStripFadeLeft" : "chipStripFadeRight").visible)
                verify(!findChild(bar, data.arabic ? "chipStripFadeRight" : "chipStripFadeLeft").visible)
            }
            for (const name of ["deciduousToggle", "archChip0"]) {
                const control = findChild(chart, name)
                control.forceActiveFocus(Qt.TabFocusReason)
                const left = control.mapToItem(bar, 0, 0).x
                verify(left >= 0 && left + control.width <= bar.width + 0.5, name + " is cut at " + left)
            }
            root.rightToLeft = false
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        // The quick sheet's row of state buttons opens on its first button,
        // "تسوس" (at the row's right end: the sheet is right to left in both
        // languages), and keeps it in view while the sheet's width changes.
        function test_quickSheetOpensOnItsFirstState_data() {
            return [ { tag: "Arabic", arabic: true }, { tag: "English", arabic: false } ]
        }
        function test_quickSheetOpensOnItsFirstState(data) {
            const arabicBefore = AppLocale.isArabic
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const sheet = createTemporaryObject(quickSheetComponent, root, { width: 300 })
            const strip = findChild(sheet, "stateStrip")
            const first = findChild(sheet, "state" + Odontogram.ToothSurfaceState.Caries)
            const shown = () => {
                const left = first.mapToItem(strip, 0, 0).x
                return left >= -0.5 && left + first.width <= strip.width + 0.5
            }
            for (const width of [300, 360, 280]) {
                sheet.width = width
                waitForRendering(sheet)
                verify(strip.contentWidth > strip.width, "the buttons fit in " + width)
                verify(shown(), "the first state is cut at width " + width + ": " + first.mapToItem(strip, 0, 0).x)
            }
            if (AppLocale.isArabic !== arabicBefore)
                AppLocale.toggleLocale()
        }

        function test_1_selectedToothStartsAt11() {
            compare(SelectedToothProvider.fdi, 11)
            verify(tile(11).isSelected)
            verify(!tile(21).isSelected)
        }

        function test_tapSavesOneSurface() {
            const s = square(16).width
            mouseClick(square(16), 0.5 * s, 0.1 * s)  // the top of an upper tooth is B
            tryCompare(SelectedToothProvider, "fdi", 16)
            tryVerify(() => backend.count("POST", root.path) === 1)
            compare(backend.lastBody(root.path), '{"tooth_number_fdi":16,"surface":"B","clinical_state":"caries"}')
            compare(chart.notifier.surfaceState(16, "B"), Odontogram.ToothSurfaceState.Caries)
            verify(tile(16).isSelected)
            wait(Qt.styleHints.mouseDoubleClickInterval + 100)
            compare(backend.count("POST", root.path), 1)
        }

        function test_doubleTapOpensTheDossierAndSavesNothing() {
            const before = SelectedToothProvider.fdi
            const s = square(36).width
            mouseDoubleClickSequence(square(36), 0.5 * s, 0.5 * s)
            tryCompare(Overlays, "openCount", 1)
            wait(Qt.styleHints.mouseDoubleClickInterval + 100)
            compare(backend.count("POST", root.path), 0)
            compare(SelectedToothProvider.fdi, before)
        }

        function test_longPressOpensTheQuickSheet() {
            mousePress(tile(46), 10, 10)
            tryCompare(Overlays, "openCount", 1, 3000)
            mouseRelease(tile(46), 10, 10)
            compare(SelectedToothProvider.fdi, 46)
            wait(Qt.styleHints.mouseDoubleClickInterval + 100)
            compare(backend.count("POST", root.path), 0)
        }

        // Right click, then "تاج": the four surfaces not yet crowned are saved.
        function test_rightClickThenAWholeToothState() {
            mouseClick(tile(26), 10, 10, Qt.RightButton)
            tryCompare(Overlays, "openCount", 1)
            compare(SelectedToothProvider.fdi, 26)
            let crown = null
            tryVerify(() => (crown = findInOverlay("state" + Odontogram.ToothSurfaceState.Crown)) !== null)
            waitForRendering(crown)
            mouseClick(crown)
            tryCompare(Overlays, "openCount", 0)
            tryVerify(() => backend.count("POST", root.path) === 4)
            for (const letter of ["O", "M", "D", "B", "L"])
                compare(chart.notifier.surfaceState(26, letter), Odontogram.ToothSurfaceState.Crown)
            verify(findChild(tile(26), "crownFrame").visible)
        }

        function test_zoomStopsAtBothEnds() {
            const zoomIn = findChild(chart, "zoomIn")
            const zoomOut = findChild(chart, "zoomOut")
            for (let i = 0; i < 4; ++i)
                mouseClick(zoomIn)
            compare(chart.zoom, 1.25)
            compare(square(16).width, 46 * 1.25)
            compare(square(55).width, 38 * 1.25)
            for (let i = 0; i < 2; ++i)
                mouseClick(zoomOut)
            compare(chart.zoom, 1.05)
            for (let i = 0; i < 3; ++i)
                mouseClick(zoomOut)
            compare(chart.zoom, 0.85)
            compare(square(16).width, 46 * 0.85)
        }

        // The line icons are painted: the zoom lens shows in the theme's
        // blue, and its empty top right corner stays the card's colour.
        function test_iconIsDrawn() {
            const icon = findChild(chart, "zoomIn").contentItem
            waitForRendering(icon)
            const image = grabImage(root)
            const at = icon.mapToItem(root, 0, 0)
            const near = (c, target) => Math.abs(c.r - target.r) + Math.abs(c.g - target.g) + Math.abs(c.b - target.b) < 0.1
            let blue = 0
            for (let x = 0; x < icon.width; ++x)
                for (let y = 0; y < icon.height; ++y)
                    if (near(image.pixel(at.x + x, at.y + y), AppTheme.primary))
                        ++blue
            verify(blue >= 20, blue + " blue pixels")
            verify(near(image.pixel(at.x + icon.width - 1, at.y), AppTheme.cardColor))
        }

        function test_filtersHideSections() {
            chart.archFilter = Odontogram.ArchFilterQuadrant.Pediatric
            chart.showDeciduous = false
            verify(!findChild(chart, "upperSection").visible)
            verify(!findChild(chart, "lowerSection").visible)
            verify(!findChild(chart, "deciduousBox").visible)
            verify(findChild(chart, "orientationBar").visible)
            chart.archFilter = Odontogram.ArchFilterQuadrant.Q1
            verify(findChild(chart, "upperSection").visible)
            verify(tile(18) !== null)
            compare(tile(21), null)
        }
    }
}
