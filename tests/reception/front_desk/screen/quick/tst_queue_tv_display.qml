import QtQuick
import QtTest
import app

// The waiting-room TV against a fake notifier, with its reload interval and
// its clock driven by the test.
Item {
    id: root
    width: 1920
    height: 1080

    Component { id: deskComponent; FakeDesk {} }
    Component { id: routerComponent; FakeLaunchers {} }
    Component { id: tvComponent; QueueTvDisplay {} }

    function row(id, number, name, status) {
        return { id: id, queue_number: number, status: status || "waiting", doctor_name: "Sami", time_slot: "11:15",
                 patient: { id: 900 + id, full_name: name } }
    }

    TestCase {
        name: "QueueTvDisplay"
        when: windowShown

        property var desk
        property var tv
        property var fakes

        function open(fields, properties, holdRefresh) {
            desk = createTemporaryObject(deskComponent, root)
            desk.holdRefresh = holdRefresh === true
            desk.state = fixtures.state(fields || {})
            fakes = createTemporaryObject(routerComponent, root)
            tv = createTemporaryObject(tvComponent, root, Object.assign({ desk: desk, router: fakes.router, width: root.width,
                                                                          height: root.height }, properties || {}))
            waitForRendering(tv)
            return tv
        }
        function cleanup() {
            // The display goes before the fake notifier it reads.
            if (tv)
                tv.destroy()
            if (!AppLocale.isArabic)
                AppLocale.toggleLocale()
        }

        function test_reloadsAfterTheFirstFrameAndOnEveryTick() {
            open({}, { refreshInterval: 40 })
            tryVerify(() => desk.count("refreshFrontDesk") >= 1)
            tryVerify(() => desk.count("refreshFrontDesk") >= 4, 2000)
            // It shares the front desk's state and never loads it as the desk does.
            compare(desk.count("initFrontDesk"), 0)
            // Escape goes back to the front desk under it.
            keyClick(Qt.Key_Escape)
            compare(fakes.count("pop"), 1)
        }

        function test_aTickIsSkippedWhileTheReloadRuns() {
            open({}, { refreshInterval: 30 }, true)
            tryVerify(() => desk.count("refreshFrontDesk") === 1)
            wait(200)
            compare(desk.count("refreshFrontDesk"), 1)
            desk.releaseRefreshes()
            tryVerify(() => desk.count("refreshFrontDesk") === 2)
        }

        function test_timersStopWhenItCloses() {
            open({}, { refreshInterval: 20 })
            tryVerify(() => desk.count("refreshFrontDesk") >= 2)
            tv.destroy()
            wait(0)
            const after = desk.count("refreshFrontDesk")
            wait(150)
            compare(desk.count("refreshFrontDesk"), after)
        }

        function test_clockText_data() {
            return [
                { tag: "morning", time: new Date(2026, 11, 16, 9, 5, 7), text: "09:05:07" },
                { tag: "midnight", time: new Date(2026, 11, 16, 0, 0, 0), text: "00:00:00" },
                { tag: "late", time: new Date(2026, 11, 16, 23, 59, 59), text: "23:59:59" }
            ]
        }
        function test_clockText(data) {
            let now = data.time
            open({}, { now: () => now })
            const clock = findChild(tv, "tvClock")
            compare(clock.text, data.text)
            now = new Date(now.getTime() + 1000)
            clock.interval = 20
            tryVerify(() => clock.text !== data.text)
        }

        function test_waitTexts() {
            open({ waiting: [row(1, 4, "Amal"), row(2, 5, "Basma"), row(3, 0, "Dina")] })
            const list = findChild(tv, "tvWaitingList")
            tryCompare(list, "count", 3)
            compare(findChild(list.itemAtIndex(0), "waitText").text, "تجهّز! دورك هو القادم فور خروج المريض الحالي.")
            // "~" and the minutes isolated left to right: the tilde stands
            // before the number as it is read.
            compare(findChild(list.itemAtIndex(1), "waitText").text, "الوقت التقديري المتوقع: \u2066~15\u2069 دقيقة")
            compare(findChild(list.itemAtIndex(2), "waitText").text, "الوقت التقديري المتوقع: \u2066~30\u2069 دقيقة")
            verify(list.itemAtIndex(0).next)
            verify(!list.itemAtIndex(1).next)
            compare(findChild(tv, "waitingTag").text, "المنتظرون: 3")
            verify(!findChild(tv, "noWaitingText").visible)
        }

        function test_nowServing() {
            open({})
            verify(tv.servingCard.idle)
            verify(findChild(tv, "noWaitingText").visible)
            // Two in the chair: the first is shown; number 0 stays 0.
            desk.state = fixtures.state({ inChair: [row(7, 0, "Rana", "with_doctor"), row(8, 3, "Sara", "with_doctor")] })
            const card = tv.servingCard
            verify(!card.idle)
            compare(card.numberText, "#0")
            compare(card.nameText, "Rana")
            compare(card.doctorText, "العيادة: د. Sami")
            tryCompare(card, "opacity", 1, 2000)
            desk.state = fixtures.state({})
            verify(tv.servingCard.idle)
            tryCompare(card, "opacity", 0, 2000)
        }

        // A small window draws the title, the serving doctor and every
        // row's name, wait and time whole (smaller, wrapped), none cut.
        function test_textsReadWholeOnASmallWindow_data() {
            return [{ tag: "1024x640", width: 1024, height: 640 }, { tag: "1366x768", width: 1366, height: 768 }]
        }
        function test_textsReadWholeOnASmallWindow(data) {
            const longName = "عبد الرحمن محمد عبد الله الحضرمي"
            open({ inChair: [row(7, 12, longName, "with_doctor")],
                   waiting: [row(1, 13, longName), row(2, 14, "Basma Abdulrahman Al-Maqtari"), row(3, 15, longName)] },
                 { width: data.width, height: data.height })
            const list = findChild(tv, "tvWaitingList")
            tryCompare(list, "count", 3)
            waitForRendering(tv)
            const title = findChild(tv, "tvTitle")
            verify(!title.truncated, "title cut at " + title.width + " px")
            const serving = tv.servingCard
            for (const name of ["servingName", "servingDoctor"])
                verify(!findChild(serving, name).truncated, name + " is cut")
            verify(findChild(serving, "servingColumn").height <= serving.height, "the serving card overflows")
            for (let index = 0; index < list.count; ++index) {
                const card = list.itemAtIndex(index)
                for (const name of ["nameText", "waitText", "timeText"]) {
                    const text = findChild(card, name)
                    verify(!text.truncated, name + " of row " + index + " is cut")
                    verify(text.contentWidth <= text.width + 0.5, name + " of row " + index + " overflows")
                    verify(text.mapToItem(card, 0, text.height).y <= card.height + 0.5,
                           name + " of row " + index + " hangs below its card")
                }
            }
        }

        // A list longer than the panel draws whole cards only, at both
        // sizes; the notice band's line reads whole: where it is wider than
        // the band it moves from its start (its right end in view) to its
        // end (its left end in view), also after the window is resized.
        function test_cardsWholeAndTheNoticeReadsWhole_data() {
            return [{ tag: "1024x640", width: 1024, height: 640 }, { tag: "1366x768", width: 1366, height: 768 }]
        }
        function test_cardsWholeAndTheNoticeReadsWhole(data) {
            const waiting = []
            for (let id = 1; id <= 7; ++id)
                waiting.push(row(id, id, "Patient " + id))
            open({ waiting: waiting }, { width: 1600, height: 900, noticeSpeed: 4000, noticeRest: 300 })
            tv.width = data.width
            tv.height = data.height
            const list = findChild(tv, "tvWaitingList")
            tryCompare(list, "count", 7)
            waitForRendering(tv)
            let drawn = 0
            for (let index = 0; index < list.count; ++index) {
                const card = list.itemAtIndex(index)
                if (!card || !card.visible)
                    continue
                ++drawn
                const top = card.mapToItem(list, 0, 0).y
                verify(top >= -0.5 && top + card.height <= list.height + 0.5,
                       "card " + index + " is cut: " + top + ".." + (top + card.height) + " of " + list.height)
            }
            verify(drawn >= 2 && drawn < 7, drawn + " cards drawn")

            const view = findChild(tv, "noticeView")
            const notice = findChild(tv, "noticeText")
            verify(!notice.truncated)
            verify(view.overflows, "the notice fits at " + data.width)
            verify(view.marquee.running)
            const left = () => notice.mapToItem(view, 0, 0).x
            tryVerify(() => Math.abs(left() + view.overflow) < 0.5, 5000, "the start is never shown")
            tryVerify(() => Math.abs(left()) < 0.5, 5000, "the end is never shown")
        }

        function test_arabicAndRightToLeftInEnglish() {
            AppLocale.toggleLocale()
            verify(!AppLocale.isArabic)
            open({ waiting: [row(1, 1, "Amal")] })
            verify(tv.LayoutMirroring.enabled)
            verify(findChild(tv, "tvWaiting0").LayoutMirroring.enabled)
            compare(findChild(tv, "noticeText").text.indexOf("يرجى تجهيز بطاقة الهوية"), 0)
            compare(findChild(tv, "tvTitle").text.indexOf("شاشة العرض السريرية المباشرة — "), 0)
        }
    }
}
