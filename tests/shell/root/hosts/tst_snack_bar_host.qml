import QtQuick
import QtQuick.Controls
import QtTest
import app

Item {
    id: page
    width: 900
    height: 700

    SnackBarHost { id: host }

    TestCase {
        name: "SnackBarHost"
        when: windowShown

        function cleanup() {
            while (SnackBar.showing)
                SnackBar.dismiss()
        }

        function findByText(item, text) {
            if (item.text === text)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = findByText(item.children[i], text)
                if (found)
                    return found
            }
            return null
        }

        function test_showsMessageAtBottom() {
            SnackBar.showError("تعذر الحفظ")
            tryCompare(host, "opened", true)
            compare(host.background.color, Qt.color("#EF4444"))
            verify(findByText(host.contentItem, "تعذر الحفظ"))
            compare(host.width, page.width)
            compare(host.y + host.height, page.height)
        }

        function test_actionRunsAndCloses() {
            let tapped = 0
            SnackBar.showWithAction("تم التسجيل", SnackBar.successColour, "فتح", () => ++tapped)
            tryCompare(host, "opened", true)
            const button = findByText(host.contentItem, "فتح")
            verify(button && button.visible)
            mouseClick(button)
            compare(tapped, 1)
            tryCompare(host, "visible", false)
        }

        function test_swipeDismissesWithoutAction() {
            let tapped = 0
            SnackBar.showWithAction("تم التسجيل", SnackBar.successColour, "فتح", () => ++tapped)
            tryCompare(host, "opened", true)
            const item = host.contentItem
            mouseDrag(item, 20, item.height / 2, item.width / 2, 0)
            tryCompare(SnackBar, "showing", false)
            compare(tapped, 0)
        }
    }
}
