import QtQuick
import QtTest
import app
import "../../../support/settle.js" as Settle
import "../../../support/covering.js" as Covering

// The plans screen against the fake backend: its floating "new plan" button
// lies over no plan's figure or control, at rest or scrolled to the end, in
// either language and window size.
Item {
    id: root
    width: 1366
    height: 768

    // The pages a window of 1024 by 640 and one of 1366 by 768 leave below
    // the shell's top bar.
    Component { id: smallScreen; TreatmentPlansScreen { width: 1024; height: 584; patientId: 3 } }
    Component { id: tallScreen; TreatmentPlansScreen { width: 1366; height: 712; patientId: 3 } }

    TestCase {
        name: "PlansScreen"
        when: windowShown

        function initTestCase() {
            backend.reply("GET", "/api/patients/search/", 200, '{"status":"success","data":[{"id":3,"full_name":"منى"}]}')
            const phases = []
            for (let i = 1; i <= 4; ++i)
                phases.push('{"id":' + i + ',"phase_order":' + i + ',"phase_name":"المرحلة ' + i + '","estimated_cost":35000}')
            const plan = id => '{"id":' + id + ',"plan_id":"TP-' + id + '","title":"خطة ' + id + '","plan_tier":"ideal",'
                             + '"status":"draft","total_estimated_cost":400000,"discount_percentage":10,'
                             + '"net_patient_cost":360000,"phases":[' + phases.join(",") + ']}'
            backend.reply("GET", "/api/dental/patient/3/treatment-plans/", 200,
                          '{"status":"success","data":[' + [plan(31), plan(32), plan(33)].join(",") + ']}')
        }
        function cleanup() {
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function test_theButtonCoversNoPlan_data() {
            return [{ tag: "1024x640 Arabic", page: smallScreen, arabic: true },
                    { tag: "1024x640 English", page: smallScreen, arabic: false },
                    { tag: "1366x768 Arabic", page: tallScreen, arabic: true },
                    { tag: "1366x768 English", page: tallScreen, arabic: false }]
        }
        function test_theButtonCoversNoPlan(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            const screen = createTemporaryObject(data.page, root)
            tryVerify(() => findChild(screen, "planCard_2") !== null, 5000)
            const body = findChild(screen, "plansBody")
            const button = findChild(screen, "newPlanButton")
            Settle.settled(this, findChild(screen, "planCard_2"))
            verify(body.contentHeight > body.height, "the plans fit the page: nothing passes under the button")
            compare(Covering.coveredBy(button, screen), [], "at rest")
            body.contentY = body.contentHeight - body.height
            waitForRendering(screen)
            compare(Covering.coveredBy(button, screen), [], "scrolled to the end")
        }
    }
}
