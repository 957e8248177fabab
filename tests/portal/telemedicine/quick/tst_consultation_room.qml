import QtQuick
import QtTest
import app

// The room with a fake engine: the title, the switches before and after the
// camera opens, the waiting text, and the call hung up when the room goes.
Item {
    id: top
    width: 1366
    height: 768

    Component {
        id: roomComponent
        VideoConsultationScreen { anchors.fill: parent }
    }

    TestCase {
        name: "ConsultationRoom"
        when: windowShown

        function openRoom(props) {
            const screen = createTemporaryObject(roomComponent, top, props || {})
            verify(screen)
            return screen
        }
        function find(screen, name) {
            const item = findChild(screen, name)
            verify(item, name)
            return item
        }
        function configure(screen) {
            find(screen, "room").receiveSignalingFrame('{"type":"ice_servers_config","ice_servers":[]}')
            tryVerify(() => fakeWebRtc.lastConnection !== null)
            return fakeWebRtc.lastConnection
        }

        function test_titleWithoutIdAndStates() {
            const screen = openRoom()
            const title = find(screen, "title")
            compare(title.text, "Telemedicine Consultation #1 (Connecting...)")
            verify(find(screen, "waitingText").visible)
            const connection = configure(screen)
            connection.reportState(2)
            compare(title.text, "Telemedicine Consultation #1 (RTCPeerConnectionStateConnected)")
            connection.reportTrack("video")
            verify(!find(screen, "waitingText").visible)
            // The remote video stays whatever the connection reports next.
            connection.reportState(4)
            compare(title.text, "Telemedicine Consultation #1 (RTCPeerConnectionStateFailed)")
            verify(!find(screen, "waitingText").visible)
        }

        function test_switchesBeforeAndAfterTheStream() {
            const screen = openRoom({appointmentId: "a/7"})
            compare(find(screen, "title").text, "Telemedicine Consultation #a/7 (Connecting...)")
            const mic = find(screen, "mic_toggle")
            const cam = find(screen, "cam_toggle")
            mouseClick(mic)
            mouseClick(cam)
            compare(mic.iconName, "mic")
            compare(cam.iconName, "videocam")

            const connection = configure(screen)
            mouseClick(mic)
            compare(mic.iconName, "mic_off")
            mouseClick(mic)
            compare(mic.iconName, "mic")
            mouseClick(cam)
            compare(cam.iconName, "videocam_off")
            const calls = fakeWebRtc.lastCalls()
            compare(calls.filter(c => c.startsWith("mic") || c.startsWith("camera")),
                    ["mic 0", "mic 1", "camera 0"])
        }

        function test_keyboardReachesTheButtons() {
            const screen = openRoom()
            const mic = find(screen, "mic_toggle")
            tryVerify(() => mic.activeFocus)
            compare(mic.Accessible.name, "Mute microphone")
            compare(find(screen, "hangup_btn").Accessible.name, "Hang up")
            compare(find(screen, "cam_toggle").Accessible.name, "Turn camera off")
        }

        // Hang-up and Back pop the room's route and end the call.
        function test_hangUpAndBackLeaveTheRoute_data() {
            return [{tag: "hang up", button: "hangup_btn"}, {tag: "back", button: "Back"}]
        }
        function test_hangUpAndBackLeaveTheRoute(data) {
            AppRouter.go("/my-appointments")
            AppRouter.push("/telemedicine/9")
            const screen = openRoom({appointmentId: "9"})
            configure(screen)
            const button = data.button === "Back"
                ? findChild(screen, "backButton") : find(screen, data.button)
            verify(button && button.visible, data.button)
            waitForRendering(screen)
            mouseClick(button)
            compare(AppRouter.path, "/my-appointments")
            tryVerify(() => fakeWebRtc.lastConnection === null)
        }

        // The state reaches a screen reader as a named status.
        function test_stateIsANamedStatus() {
            const screen = openRoom()
            const status = find(screen, "callStatus")
            compare(status.Accessible.role, Accessible.StatusBar)
            compare(status.Accessible.name, "Call status: Connecting, waiting for peer to join room")
            const connection = configure(screen)
            connection.reportState(2)
            compare(status.Accessible.name, "Call status: Connected, waiting for peer to join room")
            connection.reportTrack("video")
            compare(status.Accessible.name, "Call status: Connected")
            connection.reportState(4)
            compare(status.Accessible.name, "Call status: Connection failed")
        }

        // Without camera or microphone the room says so and sends no offer.
        function test_noDeviceShowsTheState() {
            fakeWebRtc.refuseMedia = true
            const screen = openRoom()
            configure(screen)
            fakeWebRtc.refuseMedia = false
            const notice = find(screen, "deviceNotice")
            tryVerify(() => notice.visible)
            compare(notice.text, "The camera or microphone could not be opened: the call cannot start.")
            verify(find(screen, "callStatus").Accessible.name.endsWith(notice.text))
            compare(fakeWebRtc.lastCalls(), ["media refused"])
        }

        function test_leavingHangsUp() {
            const screen = openRoom()
            const connection = configure(screen)
            connection.reportTrack("video")
            const created = fakeWebRtc.created
            screen.destroy()
            tryVerify(() => fakeWebRtc.lastConnection === null)
            compare(fakeWebRtc.created, created)
        }

        function test_previewTopRightInArabic() {
            top.LayoutMirroring.childrenInherit = true
            top.LayoutMirroring.enabled = true
            const screen = openRoom()
            const preview = find(screen, "localPreview")
            const pos = preview.mapToItem(screen, 0, 0)
            compare(pos.x, screen.width - 20 - 110)
            top.LayoutMirroring.enabled = false
        }
    }
}
