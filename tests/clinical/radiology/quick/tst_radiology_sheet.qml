import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle

// The radiology sheet against a stand-in that streams 10,000 narrative tokens
// as fast as it can: the window keeps answering (Escape closes the sheet
// while the tokens pour in), and the narrative stops at its limit with the
// marker that says so.
Item {
    id: root
    width: 1024
    height: 768

    OverlayHost { id: host }

    function shown() { return Settle.topOverlay(host) }

    TestCase {
        name: "RadiologySheet"
        when: windowShown

        readonly property string marker: "[توقف التقرير: بلغ الحد الأقصى لطوله]"

        function open() {
            ClinicalLaunchers.showRadiologyAiSheet(5)
            tryVerify(() => shown() !== null)
            return shown()
        }
        function cleanup() {
            while (Overlays.openCount > 0)
                Overlays.closeCurrentRoute()
            wait(300)
        }

        function test_escapeClosesWhileTokensPourIn() {
            const sheet = open()
            tryVerify(() => sheet.controller.hasNarrative, 5000)
            keyClick(Qt.Key_Escape)
            tryCompare(Overlays, "openCount", 0, 1000)
        }

        function test_narrativeStopsAtItsLimit() {
            const sheet = open()
            tryVerify(() => sheet.controller.hasNarrative && !sheet.controller.streaming, 10000)
            const narrative = sheet.controller.narrative
            verify(narrative.endsWith("\n\n" + marker))
            compare(narrative.length, 256 * 1024 + 2 + marker.length)
            const shownText = findChild(sheet, "narrativeText")
            verify(shownText.visible)
            compare(shownText.textFormat, TextEdit.PlainText)
            compare(shownText.length, narrative.length)
            verify(shownText.getText(shownText.length - marker.length, shownText.length) === marker)
            keyClick(Qt.Key_Escape)
            tryCompare(Overlays, "openCount", 0, 1000)
        }
    }
}
