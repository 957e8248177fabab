import QtQuick
import QtQuick.Controls
import QtTest
import app
import "../../../support/settle.js" as Settle
import "../../../support/covering.js" as Covering

// What the accountant sees on the commissions ledger and its dialogs against
// the fake backend: the summary's layout at its width threshold and on a low
// window with a whole entry below it, a form that
// refuses a mistyped id, keeps its values after a failed save and starts from
// the defaults again, the write buttons held while an action runs, a reload
// that keeps what is shown, the floating button and the batch bar over no
// entry, the keyboard after a payout, and the simulator's whole breakdown.
Item {
    id: root
    width: 1366
    height: 768

    Component { id: cardsComponent; CommissionSummaryCards {} }
    Component { id: splitComponent; ManualCommissionSplitDialog {} }
    Component { id: agreementComponent; CommissionAgreementDialog {} }
    Component { id: screenComponent; CommissionsLedgerScreen { anchors.fill: parent } }
    // The pages a window of 1024 by 640 and one of 1366 by 768 leave below
    // the shell's top bar.
    Component { id: smallScreenComponent; CommissionsLedgerScreen { width: 1024; height: 584 } }
    Component { id: tallScreenComponent; CommissionsLedgerScreen { width: 1366; height: 712 } }
    // The page a window of 1024 by 640 leaves beside the navigation rail.
    Component { id: railScreenComponent; CommissionsLedgerScreen { width: 686; height: 576 } }
    Component { id: simulatorComponent; CommissionSimulatorDialog { width: 560 } }

    readonly property string actions: "/dental_financial/commissions/ajax/"
    readonly property string ledgerPath: "/api/dental/commissions/ledger/"

    TestCase {
        name: "Commissions"
        when: windowShown

        function init() {
            backend.clear()
            backend.reply("GET", "/api/dental/commissions/summary/", 200,
                          '{"status":"success","data":{"total_earned_yer":1500}}')
            backend.reply("GET", ledgerPath, 200, '{"status":"success","data":['
                          + '{"id":7,"doctor_name":"د. سالم","is_settled_paid_to_doctor":false},'
                          + '{"id":3,"doctor_name":"د. نور"},'
                          + '{"id":9,"doctor_name":"د. سالم","is_settled_paid_to_doctor":true}]}')
        }
        function cleanup() {
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function test_summaryLayout_data() {
            return [
                { tag: "899 px: two by two", width: 899, columns: 2, height: 104 },
                { tag: "420 px: two by two, 2.1 wide to high", width: 420, columns: 2, height: 0 },
                { tag: "900 px: one row", width: 900, columns: 4, height: 104 },
                { tag: "1024x640: one compact row", width: 992, compact: true, columns: 4, height: 64 },
                { tag: "1024x640 beside the rail: one compact row", width: 654, compact: true, columns: 4, height: 64 }
            ]
        }

        function test_summaryLayout(data) {
            const cards = createTemporaryObject(cardsComponent, root, { width: data.width, compact: !!data.compact,
                                                                        totalEarned: 375875, totalSettled: 470000,
                                                                        unsettledBalance: 254600, clinicTotalShare: 607125 })
            compare(findChild(cards, "summaryGrid").columns, data.columns)
            // Every figure is drawn whole, shrunk if it must be, inside its
            // card, in either language.
            for (const arabic of [true, false]) {
                if (AppLocale.isArabic !== arabic)
                    AppLocale.toggleLocale()
                waitForRendering(cards)
                for (const key of ["earned", "settled", "pending", "clinic"]) {
                    const card = findChild(cards, "summaryCard_" + key)
                    const amount = findChild(card, "summaryAmount")
                    verify(amount.contentWidth <= amount.width + 0.5, amount.text)
                    verify(amount.mapToItem(card, 0, 0).y + amount.height <= card.height, key + " below its card")
                }
            }
            const first = findChild(cards, "summaryCard_earned")
            // The grid's cells are 2.1 times as wide as high, never taller
            // than the one row's cards.
            if (data.height > 0)
                compare(first.height, data.height)
            else
                fuzzyCompare(first.width / first.height, 2.1, 0.01)
            compare(cards.implicitHeight > first.height * 1.5, data.columns === 2)
        }

        function test_splitRefusesAnIdThatIsNotANumber() {
            const dialog = createTemporaryObject(splitComponent, root)
            findChild(dialog, "doctorIdField").text = "abc"
            mouseClick(findChild(dialog, "dialogConfirm"))
            verify(findChild(dialog, "doctorIdField").errorText.length > 0)
            wait(100)
            compare(backend.count("POST", actions + "save-split/"), 0)
        }

        function test_failedSplitKeepsTypedValuesAndReopeningRestoresDefaults() {
            backend.reply("POST", actions + "save-split/", 200, '{"status":"error","message":"x"}', 200)
            let dialog = createTemporaryObject(splitComponent, root)
            findChild(dialog, "grossField").text = "200000"
            findChild(dialog, "discountField").text = ""
            mouseClick(findChild(dialog, "dialogConfirm"))
            tryVerify(() => !findChild(dialog, "dialogConfirm").enabled)
            tryVerify(() => findChild(dialog, "dialogConfirm").enabled)
            compare(findChild(dialog, "grossField").text, "200000")
            compare(JSON.parse(backend.lastBody(actions + "save-split/")),
                    { doctor_id: 1, patient_id: 1, procedure_name: "جلسة زراعة أسنان جراحية",
                      gross_tariff: 200000, discount_amount: 0, discount_mode: "SHARED", lab_cost: 0 })
            dialog.destroy()
            dialog = createTemporaryObject(splitComponent, root)
            compare(findChild(dialog, "grossField").text, "180000")
            compare(findChild(dialog, "discountField").text, "0")
        }

        function test_agreementReopensWithDefaultSwitches() {
            let dialog = createTemporaryObject(agreementComponent, root)
            findChild(dialog, "labSwitch").checked = false
            findChild(dialog, "materialsSwitch").checked = true
            dialog.destroy()
            dialog = createTemporaryObject(agreementComponent, root)
            verify(findChild(dialog, "labSwitch").checked)
            verify(!findChild(dialog, "materialsSwitch").checked)
            compare(findChild(dialog, "percentField").text, "40")
        }

        function test_writeButtonsHeldWhileAnActionRuns() {
            const screen = createTemporaryObject(screenComponent, root)
            CommissionActions.refresh()
            const cards = findChild(screen, "entryCards")
            tryCompare(cards, "count", 3)
            mouseClick(Settle.settled(this, findChild(cards.itemAt(0), "selectBox")))
            mouseClick(Settle.settled(this, findChild(cards.itemAt(1), "selectBox")))
            tryVerify(() => findChild(screen, "batchBar").visible)
            compare(findChild(screen, "batchCount").text,
                    AppLocale.isArabic ? "تم تحديد بندين للصرف الجماعي" : "2 items selected for payout")
            const payout = findChild(screen, "batchPayoutButton")
            verify(payout.enabled)
            backend.reply("POST", actions + "settle-payout/7/", 200, '{"status":"error"}', 400)
            mouseClick(Settle.settled(this, findChild(cards.itemAt(0), "settleButton")))
            tryVerify(() => !payout.enabled)
            verify(!findChild(cards.itemAt(1), "settleButton").enabled)
            verify(!findChild(cards.itemAt(1), "voidButton").enabled)
            tryVerify(() => payout.enabled)
            compare(backend.count("POST", actions + "batch-settle/"), 0)
        }

        function ledgerOf(count, settledId) {
            const entries = []
            for (let id = 1; id <= count; ++id)
                entries.push({ id: id, doctor_name: "د. سالم", is_settled_paid_to_doctor: id === settledId })
            return JSON.stringify({ status: "success", data: entries })
        }

        // A reload (as after each settle) keeps the totals, the entries and
        // the scroll position, with the thin bar while it runs.
        function test_aReloadKeepsTheEntriesAndTheScroll() {
            backend.reply("GET", ledgerPath, 200, ledgerOf(30))
            const screen = createTemporaryObject(screenComponent, root)
            CommissionActions.refresh()
            const cards = findChild(screen, "entryCards")
            tryCompare(cards, "count", 30)
            const page = findChild(screen, "ledgerPage")
            tryVerify(() => page.contentHeight > page.height + 1000)
            waitForRendering(screen)
            page.contentY = 1000
            backend.reply("GET", ledgerPath, 200, ledgerOf(30, 12), 300)
            backend.reply("GET", "/api/dental/commissions/summary/", 200,
                          '{"status":"success","data":{"total_earned_yer":1500}}', 300)
            CommissionActions.refresh()
            tryVerify(() => findChild(screen, "ledgerReloading").visible)
            verify(findChild(screen, "summaryCards").visible)
            verify(!findChild(screen, "ledgerLoading").visible)
            compare(cards.count, 30)
            compare(page.contentY, 1000)
            tryVerify(() => !findChild(screen, "ledgerReloading").visible, 3000)
            waitForRendering(screen)
            compare(cards.count, 30)
            compare(page.contentY, 1000)
        }

        // The floating button and the batch bar beside it lie over no
        // entry's control, figure or status, at rest, with an entry ticked
        // or scrolled to the end, in either language and window size.
        function test_theButtonCoversNoEntry_data() {
            return [{ tag: "1024x640 Arabic", page: smallScreenComponent, arabic: true },
                    { tag: "1024x640 English", page: smallScreenComponent, arabic: false },
                    { tag: "1366x768 Arabic", page: tallScreenComponent, arabic: true },
                    { tag: "1366x768 English", page: tallScreenComponent, arabic: false }]
        }
        function test_theButtonCoversNoEntry(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            backend.reply("GET", ledgerPath, 200, ledgerOf(6))
            const screen = createTemporaryObject(data.page, root)
            CommissionActions.refresh()
            const cards = findChild(screen, "entryCards")
            tryCompare(cards, "count", 6)
            const page = findChild(screen, "ledgerPage")
            const button = findChild(screen, "newSplitButton")
            const bar = findChild(screen, "batchBar")
            Settle.settled(this, cards.itemAt(5))
            verify(page.contentHeight > page.height, "the entries fit the page: nothing passes under the button")
            compare(Covering.coveredBy(button, screen), [], "at rest")
            // While a message shows, the button rises and the page with it.
            SnackBar.coveredHeight = 56
            waitForRendering(screen)
            compare(Covering.coveredBy(button, screen), [], "with a message")
            SnackBar.coveredHeight = 0
            mouseClick(Settle.settled(this, findChild(cards.itemAt(0), "selectBox")))
            tryVerify(() => bar.visible)
            waitForRendering(screen)
            compare(Covering.coveredBy(bar, screen), [], "the batch bar")
            page.contentY = page.contentHeight - page.height
            waitForRendering(screen)
            compare(Covering.coveredBy(button, screen), [], "scrolled to the end")
            compare(Covering.coveredBy(bar, screen), [], "the batch bar, scrolled to the end")
        }

        // At rest a low window shows the first entry whole below the totals
        // and the filters, in either language (an entry is some 270 px high:
        // a second one does not fit the 430 px a 1024 by 640 window leaves).
        function test_aLowWindowShowsAWholeEntry_data() {
            return [{ tag: "1024x640 Arabic", page: smallScreenComponent, arabic: true },
                    { tag: "1024x640 English", page: smallScreenComponent, arabic: false },
                    { tag: "1024x640 beside the rail, Arabic", page: railScreenComponent, arabic: true },
                    { tag: "1024x640 beside the rail, English", page: railScreenComponent, arabic: false }]
        }
        function test_aLowWindowShowsAWholeEntry(data) {
            if (AppLocale.isArabic !== data.arabic)
                AppLocale.toggleLocale()
            backend.reply("GET", "/api/dental/commissions/summary/", 200, '{"status":"success","data":{'
                          + '"total_earned_yer":375875,"total_settled_yer":470000,'
                          + '"unsettled_balance_yer":254600,"clinic_total_share_yer":607125}}')
            const entries = []
            for (let id = 1; id <= 4; ++id)
                entries.push({ id: id, doctor_name: "د. منى الشرعبي", patient_name: "هدى صالح العريقي",
                               procedure_name: "Root Canal Treatment (Molar)", gross_tariff: 35000,
                               discount_amount: 0, doctor_percentage: 40, clinic_percentage: 60,
                               doctor_share_amount: 14000, clinic_share_amount: 21000,
                               created_at: "2026-12-14", is_settled_paid_to_doctor: false })
            backend.reply("GET", ledgerPath, 200, JSON.stringify({ status: "success", data: entries }))
            const screen = createTemporaryObject(data.page, root)
            CommissionActions.refresh()
            const cards = findChild(screen, "entryCards")
            tryCompare(cards, "count", 4)
            const page = findChild(screen, "ledgerPage")
            Settle.settled(this, cards.itemAt(3))
            waitForRendering(screen)
            let whole = 0
            for (let i = 0; i < cards.count; ++i) {
                const top = cards.itemAt(i).mapToItem(page, 0, 0).y
                whole += top >= 0 && top + cards.itemAt(i).height <= page.height ? 1 : 0
            }
            verify(whole >= 1, whole + " whole entries in " + page.height + " px, the first "
                   + cards.itemAt(0).height + " px high at " + cards.itemAt(0).mapToItem(page, 0, 0).y)
        }

        // Ticking an entry's box brings in the batch bar without moving any
        // entry under the pointer; the bar counts in the number's form.
        function test_tickingABoxMovesNoEntry() {
            if (AppLocale.isArabic)
                AppLocale.toggleLocale()
            backend.reply("GET", ledgerPath, 200, ledgerOf(4))
            const screen = createTemporaryObject(smallScreenComponent, root)
            CommissionActions.refresh()
            const cards = findChild(screen, "entryCards")
            tryCompare(cards, "count", 4)
            const first = Settle.settled(this, findChild(cards.itemAt(0), "selectBox"))
            const places = () => [0, 1, 2, 3].map(i => cards.itemAt(i).mapToItem(screen, 0, 0).y)
            const before = places()
            mouseClick(first)
            tryVerify(() => findChild(screen, "batchBar").visible)
            waitForRendering(screen)
            compare(places(), before)
            compare(findChild(screen, "batchCount").text, "1 item selected for payout")
        }

        // Settle Now and the batch payout hide the buttons they were pressed
        // on: the keyboard goes to the nearest control, with its ring.
        function test_focusAfterSettleAndBatchPayout() {
            backend.reply("GET", ledgerPath, 200, ledgerOf(4))
            backend.reply("POST", actions + "settle-payout/1/", 200, '{"status":"success"}')
            backend.reply("POST", actions + "batch-settle/", 200, '{"status":"success","settled_count":2}')
            const screen = createTemporaryObject(smallScreenComponent, root)
            CommissionActions.refresh()
            const cards = findChild(screen, "entryCards")
            tryCompare(cards, "count", 4)
            const settle = Settle.settled(this, findChild(cards.itemAt(0), "settleButton"))
            settle.forceActiveFocus(Qt.TabFocusReason)
            backend.reply("GET", ledgerPath, 200, ledgerOf(4, 1))
            keyClick(Qt.Key_Space)
            const focused = () => screen.Window.activeFocusItem
            tryVerify(() => !findChild(cards.itemAt(0), "settleButton").visible, 5000)
            tryVerify(() => focused() && focused().activeFocusOnTab && focused().visible, 5000)
            compare(focused(), findChild(cards.itemAt(0), "voidButton"))
            verify(focused().visualFocus)

            findChild(cards.itemAt(1), "selectBox").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            findChild(cards.itemAt(2), "selectBox").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            const payout = findChild(screen, "batchPayoutButton")
            tryVerify(() => payout.visible)
            payout.forceActiveFocus(Qt.TabFocusReason)
            backend.reply("GET", ledgerPath, 200, JSON.stringify({ status: "success", data: [1, 2, 3, 4].map(
                id => ({ id: id, doctor_name: "د. سالم", is_settled_paid_to_doctor: id < 4 })) }))
            keyClick(Qt.Key_Space)
            tryVerify(() => !payout.visible, 5000)
            tryVerify(() => focused() && focused().activeFocusOnTab && focused().visible, 5000)
            compare(focused(), findChild(screen, "newSplitButton"))
            verify(focused().visualFocus)
        }

        // The simulator's breakdown is scrolled into view whole on a low
        // window, its last line included.
        function test_theSimulatedBreakdownIsShownWhole() {
            backend.reply("POST", actions + "preview-split/", 200, '{"status":"success","data":{'
                          + '"net_patient_billed":45000,"doctor_percent":40,"clinic_percent":60,'
                          + '"doctor_share":14000,"clinic_share":21000}}')
            const dialog = createTemporaryObject(simulatorComponent, root, { height: 520 })
            const scroller = findChild(dialog, "dialogScroller")
            mouseClick(Settle.settled(this, findChild(dialog, "simulateButton")))
            const line = findChild(dialog, "clinicLine")
            tryVerify(() => line.visible, 5000)
            tryVerify(() => {
                const bottom = line.mapToItem(scroller, 0, line.height).y
                const top = findChild(dialog, "resultBox").mapToItem(scroller, 0, 0).y
                return top >= 0 && bottom <= scroller.height
            }, 3000, "the breakdown is not shown whole")
        }

        function test_failedLedgerShowsTheError() {
            backend.reply("GET", ledgerPath, 500, '{}')
            const screen = createTemporaryObject(screenComponent, root)
            CommissionActions.refresh()
            tryVerify(() => findChild(screen, "ledgerError").visible)
            verify(!findChild(screen, "ledgerEmpty").visible)
        }
    }
}
