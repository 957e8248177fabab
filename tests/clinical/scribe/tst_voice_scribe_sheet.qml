import QtQuick
import QtTest
import app

// The voice scribe sheet against a fake client: hold to talk, proposals,
// commit that fails and then succeeds, and orders the backend executed.
Item {
    id: root
    width: 600
    height: 900

    Component {
        id: sheetComponent
        VoiceScribeScreen { width: root.width }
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
            compare(scribeFake.starts, 1)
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
            compare(item(sheet, "proposalArea").visible, false)
            compare(item(sheet, "talkButton").visible, false)
            verify(item(sheet, "doneButton").visible)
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
