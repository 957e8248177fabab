import QtQuick
import QtQuick.Controls
import QtTest
import app

// What the cashier sees on the pricing catalog sheet against the fake backend
// (OpsBackend): what a failed load shows. The UI is Arabic.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: catalogComponent; ProcedureCatalogSheet { anchors.fill: parent } }

    TestCase {
        name: "PricingCatalog"
        when: windowShown

        function test_failedLoadShowsTheError() {
            OpsBackend.reply("GET", "/api/dental/catalog/procedures/", 200, '{"status":"error","message":"غير مصرح"}')
            const sheet = createTemporaryObject(catalogComponent, root)
            tryCompare(ProcedureCatalogNotifier, "isLoading", false)
            const error = findChild(sheet, "catalogError")
            verify(error.visible)
            compare(error.text, "خطأ: غير مصرح")
        }
    }
}
