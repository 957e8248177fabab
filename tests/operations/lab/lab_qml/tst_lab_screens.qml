import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle

// What the lab sees on the pipeline and its two dialogs against the fake
// backend: the one action per status, every card's buttons held while an
// action runs, the dispatch dialog's partner, catalog and cost, and the QA
// gate's remake branch. Each test uses its own patient, since the order
// lists outlive the screens.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: screenComponent; LabPipelineScreen { anchors.fill: parent } }
    Component { id: dispatchComponent; LabWorkOrderDialog {} }
    Component { id: qualityComponent; LabQualityCheckDialog {} }

    function ordersPath(patientId) { return "/api/dental/patient/" + patientId + "/lab-orders/" }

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

        // The cementation asked by key: its button is held while it runs and
        // goes once the order is cemented; the keyboard comes to the nearest
        // control with its ring instead of to no one.
        function test_cementationLeavesTheKeyboardOnAControl() {
            backend.reply("GET", ordersPath(27), 200, '{"status":"success","data":['
                          + '{"id":71,"status":"received_in_clinic"},'
                          + '{"id":72,"status":"remake_warranty","quality_audits":[{}]}]}')
            backend.reply("PATCH", "/api/dental/lab-orders/71/status/", 200, '{"status":"success"}', 200)
            const screen = createTemporaryObject(screenComponent, root, { patientId: 27 })
            tryVerify(() => findChild(screen, "orderCard_1") !== null)
            const cement = Settle.settled(this, findChild(findChild(screen, "orderCard_0"), "cementationButton"))
            cement.forceActiveFocus(Qt.TabFocusReason)
            backend.reply("GET", ordersPath(27), 200, '{"status":"success","data":['
                          + '{"id":71,"status":"seated_and_cemented","quality_audits":[{}]},'
                          + '{"id":72,"status":"remake_warranty","quality_audits":[{}]}]}')
            keyClick(Qt.Key_Space)
            tryVerify(() => {
                const card = findChild(screen, "orderCard_0")
                return card && findChild(card, "passedLabel").visible
            }, 3000)
            tryVerify(() => {
                const focused = root.Window.activeFocusItem
                return focused !== null && focused.activeFocusOnTab === true && focused.visible && focused.enabled
            })
            verify(root.Window.activeFocusItem.visualFocus)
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
