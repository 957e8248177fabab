import QtQuick
import QtTest
import app

// The voice scribe sheet against a fake client: hold to talk, proposals,
// commit that fails and then succeeds, proposals during and after a commit,
// and orders the backend executed.
Item {
    id: root
    width: 600
    height: 900

    Component {
        id: sheetComponent
        VoiceScribeScreen { width: root.width }
    }
    // Somewhere else for the keyboard to go.
    TextInput { id: elsewhere; y: root.height - 20; width: 100; height: 20 }
    Component {
        id: otherWindow
        Window { width: 100; height: 100; visible: true }
    }

    TestCase {
        name: "VoiceScribeSheet"
        when: windowShown

        readonly property string proposalsMessage:
            '{"proposals":{"tooth_updates":[{"tooth_fdi":26}],"next_recall":{"action":"مراجعة","weeks":6}}}'

        function openSheet(recordId) {
            scribeFake.reset()
            return createTemporaryObject(sheetComponent, root, { recordId: recordId })
        }
        function item(sheet, name) {
            const found = findChild(sheet, name)
            verify(found, name)
            return found
        }

        function test_holdReleaseAndCancel() {
            const sheet = openSheet(12)
            compare(scribeFake.clients, 1)
            const talk = item(sheet, "talkButton")
            mousePress(talk)
            compare(sheet.controller.isRecording, true)
            // The microphone opens once the press has been delivered.
            compare(scribeFake.starts, 0)
            tryCompare(scribeFake, "starts", 1)
            mouseRelease(talk)
            compare(sheet.controller.isRecording, false)
            compare(scribeFake.stops, 1)
            // A press released outside the button is a cancelled press.
            mousePress(talk)
            mouseRelease(talk, -40, -40)
            compare(sheet.controller.isRecording, false)
            compare(scribeFake.stops, 2)
            scribeFake.status("جاري استخراج وتحليل الأوامر السريرية...")
            compare(sheet.controller.isProcessing, true)
        }

        // Space held on the focused button: the first press starts, the
        // key's repeats change nothing, the last release stops.
        function test_spaceHoldsToTalk() {
            const sheet = openSheet(12)
            const talk = item(sheet, "talkButton")
            talk.forceActiveFocus()
            keyPress(Qt.Key_Space)
            compare(sheet.controller.isRecording, true)
            tryCompare(scribeFake, "starts", 1)
            for (let i = 0; i < 3; ++i) {
                scribeFake.spaceKey(talk, false, true)
                scribeFake.spaceKey(talk, true, true)
            }
            compare(sheet.controller.isRecording, true)
            compare(scribeFake.starts, 1)
            compare(scribeFake.stops, 0)
            keyRelease(Qt.Key_Space)
            compare(sheet.controller.isRecording, false)
            compare(scribeFake.stops, 1)
            // A second press while one hold runs starts no second recording;
            // the first release ends the hold.
            keyPress(Qt.Key_Space)
            tryCompare(scribeFake, "starts", 2)
            mousePress(talk)
            wait(20)
            compare(scribeFake.starts, 2)
            mouseRelease(talk)
            compare(sheet.controller.isRecording, false)
            keyRelease(Qt.Key_Space)
            compare(scribeFake.stops, 2)
        }

        function test_recordingStopsWhenTheHoldIsLost_data() {
            const ways = ["the pointer leaves the button", "the press is taken away", "the focus leaves the sheet",
                          "the window is deactivated", "the sheet is hidden", "the sheet closes"]
            let rows = []
            for (const way of ways) {
                rows.push({ tag: way + " (mouse)", way: way, key: false })
                if (way !== "the pointer leaves the button" && way !== "the press is taken away")
                    rows.push({ tag: way + " (Space)", way: way, key: true })
            }
            return rows
        }
        function test_recordingStopsWhenTheHoldIsLost(data) {
            const sheet = openSheet(12)
            const talk = item(sheet, "talkButton")
            talk.forceActiveFocus()
            if (data.key)
                keyPress(Qt.Key_Space)
            else
                mousePress(talk)
            compare(sheet.controller.isRecording, true)
            tryCompare(scribeFake, "starts", 1)
            let window = null
            if (data.way === "the pointer leaves the button") {
                mouseMove(talk, -60, -60, -1, Qt.LeftButton)
            } else if (data.way === "the press is taken away") {
                talk.enabled = false
            } else if (data.way === "the focus leaves the sheet") {
                elsewhere.forceActiveFocus()
            } else if (data.way === "the window is deactivated") {
                window = createTemporaryObject(otherWindow, root)
                window.requestActivate()
                tryCompare(window, "active", true)
            } else if (data.way === "the sheet is hidden") {
                sheet.visible = false
            } else {
                sheet.controller.shown = false
                compare(scribeFake.disposals, 1)
            }
            tryCompare(sheet.controller, "isRecording", false)
            compare(scribeFake.stops, data.way === "the sheet closes" ? 0 : 1)
            // The release that follows stops nothing more and starts nothing.
            if (data.key)
                keyRelease(Qt.Key_Space)
            else
                mouseRelease(talk)
            compare(scribeFake.starts, 1)
            compare(scribeFake.stops, data.way === "the sheet closes" ? 0 : 1)
            if (window) {
                window.destroy()
                root.Window.window.requestActivate()
                tryCompare(root.Window.window, "active", true)
            }
        }

        function test_commitFailsThenSucceeds() {
            const sheet = openSheet(12)
            scribeFake.transcript("حشوة للسن 26")
            scribeFake.proposals(proposalsMessage)
            compare(sheet.controller.isProcessing, false)
            const confirm = item(sheet, "confirmButton")
            verify(confirm.visible)
            compare(item(sheet, "section_tooth").visible, true)

            mouseClick(confirm)
            compare(scribeFake.commits, 1)
            compare(confirm.enabled, false)
            compare(item(sheet, "reRecordButton").enabled, false)
            mouseClick(confirm)
            compare(scribeFake.commits, 1)
            scribeFake.answerCommit(false)
            tryCompare(sheet.controller, "statusText", "⚠️ حدثت مشكلة أثناء الحفظ، يرجى إعادة المحاولة.")
            verify(confirm.visible && confirm.enabled)

            mouseClick(confirm)
            compare(scribeFake.commits, 2)
            compare(scribeFake.lastCommit,
                    '{"tooth_updates":[{"tooth_fdi":26}],"next_recall":{"action":"مراجعة","weeks":6}}')
            scribeFake.answerCommit(true)
            tryCompare(sheet.controller, "isCommitted", true)
            verify(item(sheet, "transcriptCard").visible)
            // The sent cards are shown as done, without a confirm.
            verify(item(sheet, "proposalArea").visible)
            verify(item(sheet, "section_tooth").visible)
            compare(item(sheet, "confirmButton").visible, false)
            compare(item(sheet, "talkButton").visible, false)
            verify(item(sheet, "doneButton").visible)
        }

        // An analysis that arrives while a commit runs neither replaces the
        // cards being sent nor is lost: it is reviewed once the commit ends.
        function test_proposalsDuringAndAfterACommit() {
            const sheet = openSheet(12)
            scribeFake.proposals(proposalsMessage)
            mouseClick(item(sheet, "confirmButton"))
            compare(scribeFake.commits, 1)
            const talk = item(sheet, "talkButton")
            compare(talk.enabled, false)
            mousePress(talk)
            mouseRelease(talk)
            compare(scribeFake.starts, 0)

            scribeFake.proposals('{"proposals":{"procedures":[{"name":"قلع"}]}}')
            verify(item(sheet, "section_tooth").visible)
            compare(sheet.controller.sections.length, 2)
            scribeFake.answerCommit(true)
            compare(scribeFake.lastCommit,
                    '{"tooth_updates":[{"tooth_fdi":26}],"next_recall":{"action":"مراجعة","weeks":6}}')
            // The held analysis is a new review.
            tryCompare(sheet.controller, "isCommitting", false)
            compare(sheet.controller.isCommitted, false)
            compare(sheet.controller.sections.length, 1)
            verify(item(sheet, "confirmButton").visible && item(sheet, "confirmButton").enabled)
            verify(talk.visible && talk.enabled)

            // Committed, then a late analysis: a new review again.
            mouseClick(item(sheet, "confirmButton"))
            compare(scribeFake.lastCommit, '{"procedures":[{"name":"قلع"}]}')
            scribeFake.answerCommit(true)
            tryCompare(sheet.controller, "isCommitted", true)
            compare(sheet.controller.statusText, "✅ تم توثيق وحفظ كافة الأوامر في الملف الطبي والفاتورة بنجاح!")
            scribeFake.proposals('{"proposals":{"tooth_updates":[{"tooth_fdi":11}]}}')
            compare(sheet.controller.isCommitted, false)
            verify(item(sheet, "confirmButton").visible)
            compare(sheet.controller.statusText,
                    "تم تحليل وتجهيز الأوامر! راجع البطاقات أدناه ثم اضغط \"تأكيد وإرسال\"")
            // A message without orders leaves a committed state as it is.
            mouseClick(item(sheet, "confirmButton"))
            scribeFake.answerCommit(true)
            tryCompare(sheet.controller, "isCommitted", true)
            scribeFake.proposals('{"type":"proposals_ready"}')
            compare(sheet.controller.isCommitted, true)
            verify(item(sheet, "section_tooth").visible)
        }

        function test_reRecordClearsTheOrders() {
            const sheet = openSheet(12)
            scribeFake.transcript("x")
            scribeFake.proposals(proposalsMessage)
            mouseClick(item(sheet, "reRecordButton"))
            compare(sheet.controller.hasProposals, false)
            compare(sheet.controller.transcript, "")
            compare(sheet.controller.statusText, "اضغط مع الاستمرار وتحدث بأمر سريري جديد...")
        }

        function test_executedOrdersAreShownAsDone() {
            const sheet = openSheet(12)
            scribeFake.proposals('{"type":"execution_complete","proposals":{"procedures":[{"name":"قلع"}]}}')
            compare(sheet.controller.isCommitted, true)
            verify(item(sheet, "proposalArea").visible)
            compare(item(sheet, "confirmButton").visible, false)
            verify(item(sheet, "doneButton").visible)
            compare(scribeFake.commits, 0)
        }

        function test_withoutARecordNothingRuns() {
            const sheet = openSheet(null)
            compare(scribeFake.clients, 0)
            compare(sheet.controller.statusText, "افتح الملف السريري للمريض أولاً")
            const talk = item(sheet, "talkButton")
            compare(talk.enabled, false)
            mousePress(talk)
            mouseRelease(talk)
            compare(scribeFake.starts, 0)
        }

        function test_closingDisposesTheClient() {
            const sheet = openSheet(12)
            sheet.controller.shown = false
            compare(scribeFake.disposals, 1)
            // A late callback changes nothing on the closed sheet.
            scribeFake.status("جاري")
            compare(sheet.controller.isProcessing, false)
        }
    }
}
