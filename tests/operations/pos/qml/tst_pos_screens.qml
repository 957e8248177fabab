import QtQuick
import QtQuick.Controls
import QtTest
import app

// What the cashier sees on the point-of-sale sheet against the fake backend
// (OpsBackend): when booking is offered, the total, and what a booking sends.
// The UI is Arabic.
Item {
    id: root
    width: 1366
    height: 768

    FrontDeskLease { id: lease }
    Component { id: posComponent; PosBookingSheet { patient: ({ id: "12", full_name: "منى" }) } }

    TestCase {
        name: "PointOfSale"
        when: windowShown

        function init() { OpsBackend.clear() }

        function test_bookButtonNeedsADoctor_data() {
            return [
                { tag: "doctors", status: 200, body: '{"data":[{"id":3,"consultation_fee":6000}]}', enabled: true, total: "6000 YER" },
                { tag: "failed load", status: 500, body: '{}', enabled: false, total: "5000 YER" }
            ]
        }

        function test_bookButtonNeedsADoctor(data) {
            OpsBackend.reply("GET", "/api/catalog/doctors/", data.status, data.body)
            OpsBackend.reply("GET", "/api/dental/catalog/procedures/", 200, '{"data":[]}')
            const sheet = createTemporaryObject(posComponent, root)
            tryCompare(findChild(sheet, "posController"), "isLoading", false)
            compare(findChild(sheet, "collectBookingButton").enabled, data.enabled)
            compare(findChild(sheet, "totalFigures").text, data.total)
            verify(findChild(sheet, "noProcedures").visible)
            compare(findChild(sheet, "posPatientLine").text, "المريض: منى")
        }

        // In the sheet a 1024x640 window gives, with a long catalog, the
        // total stands whole above the button that charges it, and the
        // fields that do not fit scroll with their bar shown.
        function test_theTotalIsSeenAboveTheCollectButton() {
            const procedures = []
            for (let id = 1; id <= 6; ++id)
                procedures.push({ id: id, name_ar: "إجراء " + id, standard_fee_yer: 1000 * id })
            OpsBackend.reply("GET", "/api/catalog/doctors/", 200, '{"data":[{"id":3,"consultation_fee":6000}]}')
            OpsBackend.reply("GET", "/api/dental/catalog/procedures/", 200, JSON.stringify({ data: procedures }))
            const sheet = createTemporaryObject(posComponent, root, { width: 640, height: 0.9 * 640 })
            tryCompare(findChild(sheet, "posController"), "isLoading", false)
            waitForRendering(sheet)
            const button = findChild(sheet, "collectBookingButton")
            const buttonTop = button.mapToItem(sheet, 0, 0).y
            verify(buttonTop + button.height <= sheet.height + 0.5)
            for (const name of ["totalFigures", "totalWords"]) {
                const item = findChild(sheet, name)
                const top = item.mapToItem(sheet, 0, 0).y
                verify(top >= 0 && top + item.height <= buttonTop + 0.5,
                       name + " lies at " + top + ".." + (top + item.height) + ", the button at " + buttonTop)
            }
            const scroller = findChild(sheet, "posScroller")
            verify(scroller.overflows)
            compare(scroller.ScrollBar.vertical.policy, ScrollBar.AlwaysOn)
        }
    }

    TestCase {
        name: "PointOfSale"
        when: windowShown

        // The lookup row's record crosses QML as it comes from the reply; the
        // booking sends its id as the integer's text, never "101.0".
        function test_aLookupResultIsBookedWithItsIntegerId() {
            OpsBackend.clear()
            OpsBackend.reply("GET", "/api/patients/search/", 200,
                             '{"status":"success","data":[{"id":101,"full_name":"منى","phone":"777"}]}')
            OpsBackend.reply("GET", "/api/catalog/doctors/", 200, '{"data":[{"id":3,"consultation_fee":6000}]}')
            OpsBackend.reply("GET", "/api/dental/catalog/procedures/", 200, '{"data":[]}')
            OpsBackend.reply("POST", "/api/appointments/", 201, '{"status":"success","data":{"id":900}}')
            lease.notifier.searchPatients("منى")
            tryVerify(() => lease.notifier.state.searchResults.length === 1)
            const sheet = createTemporaryObject(posComponent, root, { patient: lease.notifier.state.searchResults[0].record })
            tryCompare(findChild(sheet, "posController"), "isLoading", false)
            mouseClick(findChild(sheet, "collectBookingButton"))
            tryVerify(() => OpsBackend.count("POST", "/api/appointments/") === 1)
            const body = JSON.parse(OpsBackend.lastBody("/api/appointments/"))
            compare(body.patient_id, "101")
            compare(body.doctor_id, 3)
        }
    }
}
