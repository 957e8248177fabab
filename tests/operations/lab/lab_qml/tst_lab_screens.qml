import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle
import "../../../support/covering.js" as Covering

// What the lab sees on the pipeline and its two dialogs against the fake
// backend: the one action per status, every card's buttons held while an
// action runs, the dispatch dialog's partner, catalog and cost, and the QA
// gate's remake branch, the dispatch button over no card, and where the
// keyboard goes when the QA gate or the cementation is done. Each test uses
// its own patient, since the order lists outlive the screens.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: screenComponent; LabPipelineScreen { anchors.fill: parent } }
    // The pages a window of 1024 by 640 and one of 1366 by 768 leave below
    // the shell's top bar.
    Component { id: smallScreen; LabPipelineScreen { width: 1024; height: 584 } }
    Component { id: tallScreen; LabPipelineScreen { width: 1366; height: 712 } }
    OverlayHost { id: host }
    Component { id: dispatchComponent; LabWorkOrderDialog {} }
    Component { id: qualityComponent; LabQualityCheckDialog {} }

    function ordersPath(patientId) { return "/api/dental/patient/" + patientId + "/lab-orders/" }
    // A list of orders of the given statuses, ids from 1.
    function ordersOf(statuses) {
        return '{"status":"success","data":[' + statuses.map((status, i) =>
            '{"id":' + (i + 1) + ',"order_number":"LAB-' + (i + 1) + '","lab_name":"معمل","teeth_numbers_fdi":"11, 21",'
            + '"shade_body_primary":"A2","stump_prep_shade":"ND3","target_delivery_date":"2026-12-20",'
            + '"lab_cost_yer":25000,"status":"' + status + '","status_display":"' + status + '",'
            + '"quality_audits":' + (status === "seated_and_cemented" ? '[{}]' : '[]') + '}').join(",") + ']}'
    }

    TestCase {
        name: "LabPipeline"
        when: windowShown

        function initTestCase() {
            backend.reply("GET", "/api/patients/search/", 200, '{"status":"success","data":[]}')
            backend.reply("GET", "/api/dental/lab/partners/", 200, '{"status":"success","data":['
                          + '{"partner":4,"partner_name":"A","catalog_items":['
                          + '{"id":31,"name":"Zirconia","substrate_display":"Zr","lab_base_cost_yer":1499.6}]},'
                          + '{"partner":9,"partner_name":"B","catalog_items":[]}]}')
        }

        function test_actionsPerStatusAndHeldWhileOneRuns() {
            backend.reply("GET", ordersPath(21), 200, '{"status":"success","data":['
                          + '{"id":1,"status":"received_in_clinic"},'
                          + '{"id":2,"status":"remake_warranty","quality_audits":[{}]},'
                          + '{"id":3,"status":"seated_and_cemented","quality_audits":[{}]},'
                          + '{"id":4,"status":"seated_and_cemented"}]}')
            backend.reply("PATCH", "/api/dental/lab-orders/1/status/", 200, '{"status":"success"}', 300)
            const screen = createTemporaryObject(screenComponent, root, { patientId: 21 })
            tryVerify(() => findChild(screen, "orderCard_3") !== null)
            const visibleIn = (index, name) => findChild(findChild(screen, "orderCard_" + index), name).visible
            verify(visibleIn(0, "cementationButton") && !visibleIn(0, "qualityGateButton"))
            verify(visibleIn(1, "qualityGateButton") && !visibleIn(1, "passedLabel"))
            verify(visibleIn(2, "passedLabel") && !visibleIn(2, "qualityGateButton"))
            verify(!visibleIn(3, "passedLabel") && !visibleIn(3, "cementationButton") && !visibleIn(3, "qualityGateButton"))
            compare(findChild(screen, "summaryBar").visible, true)

            const cement = findChild(findChild(screen, "orderCard_0"), "cementationButton")
            const gate = findChild(findChild(screen, "orderCard_1"), "qualityGateButton")
            mouseClick(Settle.settled(this, cement))
            tryVerify(() => !cement.enabled)
            verify(!gate.enabled)
            mouseClick(Settle.settled(this, cement))
            tryVerify(() => cement.enabled && gate.enabled)
            compare(backend.count("PATCH", "/api/dental/lab-orders/1/status/"), 1)
        }

        // The dispatch button lies over no order's button, figure or status,
        // at rest or scrolled to the end, in either language and size.
        function test_theButtonCoversNoOrder_data() {
            return [{ tag: "1024x640 Arabic", page: smallScreen, arabic: true },
                    { tag: "1024x640 English", page: smallScreen, arabic: false },
                    { tag: "1366x768 Arabic", page: tallScreen, arabic: true },
                    { tag: "1366x768 English", page: tallScreen, arabic: false }]
        }
        function test_theButtonCoversNoOrder(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            // With the patient picker above the orders, as the lab sees it.
            backend.reply("GET", "/api/patients/search/", 200,
                          '{"status":"success","data":[{"id":26,"full_name":"خالد"},{"id":27,"full_name":"سلوى"}]}')
            backend.reply("GET", ordersPath(26), 200,
                          ordersOf(["impression_sent", "received_in_clinic", "remake_warranty", "seated_and_cemented"]))
            const screen = createTemporaryObject(data.page, root, { patientId: 26 })
            tryVerify(() => findChild(screen, "orderCard_3") !== null, 5000)
            Settle.settled(this, findChild(screen, "orderCard_3"))
            const page = findChild(screen, "pipelineBody")
            const button = findChild(screen, "dispatchButton")
            verify(page.contentHeight > page.height, "the orders fit the page: nothing passes under the button")
            compare(Covering.coveredBy(button, screen), [], "at rest")
            page.contentY = page.contentHeight - page.height
            waitForRendering(screen)
            compare(Covering.coveredBy(button, screen), [], "scrolled to the end")
        }
        function cleanup() {
            backend.reply("GET", "/api/patients/search/", 200, '{"status":"success","data":[]}')
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        // The QA gate closed from the keyboard gives the focus back to its
        // button, with its ring; once submitted, its button gives way to the
        // cementation's, which takes the focus; the cementation asked by key
        // holds its button while it runs, and once cemented the card keeps no
        // button and the focus goes to the nearest control, with its ring.
        function test_focusAfterTheQualityGateAndTheCementation() {
            backend.reply("GET", ordersPath(28), 200, ordersOf(["impression_sent", "impression_sent"]))
            backend.reply("POST", "/api/dental/lab-orders/1/qa-audit/", 200, '{"status":"success"}')
            backend.reply("PATCH", "/api/dental/lab-orders/1/status/", 200, '{"status":"success"}', 200)
            const screen = createTemporaryObject(smallScreen, root, { patientId: 28 })
            tryVerify(() => findChild(screen, "orderCard_1") !== null, 5000)
            const gate = findChild(findChild(screen, "orderCard_0"), "qualityGateButton")
            Settle.settled(this, gate).forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryVerify(() => Settle.topOverlay(host) !== null)
            tryVerify(() => !gate.activeFocus)
            keyClick(Qt.Key_Escape)
            tryVerify(() => gate.activeFocus)
            verify(gate.visualFocus, "the QA gate's button has the focus, but without its ring")

            keyClick(Qt.Key_Space)
            tryVerify(() => Settle.topOverlay(host) !== null)
            backend.reply("GET", ordersPath(28), 200, ordersOf(["received_in_clinic", "impression_sent"]))
            mouseClick(Settle.settled(this, findChild(Settle.topOverlay(host), "dialogConfirm")))
            tryVerify(() => Settle.topOverlay(host) === null, 5000)
            let cement = null
            tryVerify(() => (cement = findChild(findChild(screen, "orderCard_0"), "cementationButton")) !== null
                            && cement.visible && cement.activeFocus, 5000)
            verify(cement.visualFocus)

            backend.reply("GET", ordersPath(28), 200, ordersOf(["seated_and_cemented", "impression_sent"]))
            keyClick(Qt.Key_Space)
            tryVerify(() => !cement.enabled)
            tryVerify(() => findChild(findChild(screen, "orderCard_0"), "passedLabel") !== null
                            && findChild(findChild(screen, "orderCard_0"), "passedLabel").visible, 5000)
            const focused = () => screen.Window.activeFocusItem
            tryVerify(() => focused() && focused().activeFocusOnTab && focused().visible, 5000)
            verify(focused().visualFocus)
            compare(focused(), findChild(findChild(screen, "orderCard_1"), "qualityGateButton"))
        }

        function test_emptyAndFailedLists() {
            backend.reply("GET", ordersPath(22), 200, '{"status":"success","data":[]}')
            let screen = createTemporaryObject(screenComponent, root, { patientId: 22 })
            tryVerify(() => findChild(screen, "emptyState").visible)
            verify(!findChild(screen, "ordersError").visible)
            backend.reply("GET", ordersPath(23), 500, '{}')
            screen = createTemporaryObject(screenComponent, root, { patientId: 23 })
            tryVerify(() => findChild(screen, "ordersError").visible)
            verify(!findChild(screen, "emptyState").visible)
            verify(!findChild(screen, "summaryBar").visible)
        }

        function test_dispatchPartnerCatalogAndCost() {
            const dialog = createTemporaryObject(dispatchComponent, root, { patientId: 24, patientName: "X" })
            const partnerBox = findChild(dialog, "partnerBox")
            tryVerify(() => partnerBox.visible)
            compare(partnerBox.box.currentText, "A")
            const catalogBox = findChild(dialog, "catalogBox")
            catalogBox.chosen(31)
            compare(findChild(dialog, "costField").text, "1500")
            partnerBox.chosen(9)
            compare(findChild(dialog, "costField").text, "0")
            compare(catalogBox.box.currentIndex, 0)
            findChild(dialog, "costField").text = "abc"
            findChild(dialog, "costField").textEdited()
            mouseClick(findChild(dialog, "dialogConfirm"))
            verify(findChild(dialog, "costField").errorText.length > 0)
            wait(50)
            compare(backend.count("POST", "/api/dental/lab/work-orders/dispatch/24/"), 0)
        }

        function test_qualityGateRemakeBranch() {
            const dialog = createTemporaryObject(qualityComponent, root,
                                                 { order: { id: 5, orderNumber: "LAB-1", teethFdi: "11",
                                                            shadeBodyPrimary: "A2" }, patientId: 25 })
            const confirm = findChild(dialog, "dialogConfirm")
            compare(confirm.text, "استلام واعتماد المطابقة")
            verify(!findChild(dialog, "defectBox").visible)
            mouseClick(findChild(dialog, "remakeBox"))
            verify(findChild(dialog, "defectBox").visible)
            compare(confirm.text, "توليد أمر الإعادة للمعمل")
            findChild(dialog, "defectBox").chosen("open_margin")
            mouseClick(findChild(dialog, "remakeBox"))
            verify(!findChild(dialog, "defectBox").visible)
            compare(findChild(dialog, "qualityForm").defectClass, "open_margin")
        }
    }
}
