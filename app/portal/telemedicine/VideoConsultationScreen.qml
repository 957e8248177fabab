import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// Route /telemedicine/:appointmentId: the one-to-one video call of an
// appointment. English in every language; the preview stays top right.
Rectangle {
    id: screen
    color: AppTheme.videoBackground
    property string appointmentId: "1"

    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    VideoConsultationRoom {
        id: room
        objectName: "room"
        appointmentId: screen.appointmentId
    }
    Component.onCompleted: {
        room.startConsultation()
        micButton.forceActiveFocus()
    }
    Component.onDestruction: room.disposeConsultationRoom()

    // Hang-up and Back leave the room: its route is popped (or, opened
    // without a screen below it, the start screen replaces it), which
    // destroys the screen and hangs the call up.
    function leaveRoom() {
        room.disposeConsultationRoom()
        if (!Navigation.pop())
            Navigation.goStart()
    }

    // The call's state for a screen reader: the title, the waiting text and
    // the device notice in one status that is announced as it changes.
    Item {
        objectName: "callStatus"
        width: 1
        height: 1
        Accessible.role: Accessible.StatusBar
        Accessible.name: room.spokenStatus
        Accessible.description: room.title
    }

    Item {
        id: remoteArea
        anchors.fill: parent

        Column {
            anchors.centerIn: parent
            spacing: 14
            visible: !room.hasRemoteStream
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
                Material.accent: "white"
            }
            Text {
                objectName: "waitingText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Waiting for peer to join room..."
                color: Qt.rgba(1, 1, 1, 0.7)
                font.pixelSize: 16
            }
        }
        RoomVideo {
            objectName: "remoteVideo"
            anchors.fill: parent
            visible: room.hasRemoteStream
            output: room.remoteVideo
        }
    }

    ToolBar {
        id: bar
        implicitHeight: 56
        anchors.left: parent.left
        anchors.right: parent.right
        background: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Navigation.canPop ? 4 : 16
            ToolButton {
                objectName: "backButton"
                visible: Navigation.canPop
                text: "Back"
                Accessible.name: text
                FocusRing {}
                contentItem: AppIcon { name: "back"; color: "white" }
                onClicked: screen.leaveRoom()
            }
            Text {
                textFormat: Text.PlainText
                objectName: "title"
                Layout.fillWidth: true
                text: room.title
                color: "white"
                font.pixelSize: 17
                font.weight: Font.Bold
                elide: Text.ElideRight
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "deviceNotice"
        visible: text.length > 0
        text: room.deviceNotice
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: preview.left
        anchors.margins: 20
        wrapMode: Text.Wrap
        color: "white"
        font.pixelSize: 14
    }

    Rectangle {
        id: preview
        objectName: "localPreview"
        width: 110
        height: 155
        anchors.top: bar.bottom
        anchors.right: parent.right
        anchors.topMargin: 20
        anchors.rightMargin: 20
        radius: 16
        color: "black"
        border.width: 2
        border.color: Qt.rgba(1, 1, 1, 0.54)
        layer.enabled: false
        Item {
            anchors.fill: parent
            anchors.margins: 2
            clip: true
            RoomVideo {
                anchors.fill: parent
                mirrored: true
                output: room.localVideo
            }
        }
    }

    component RoundButton_: RoundButton {
        id: control
        property string iconName
        property color fill
        property real iconSize: 24
        width: 56
        height: 56
        Accessible.name: ToolTip.text
        ToolTip.visible: hovered || visualFocus
        background: Rectangle { radius: width / 2; color: control.fill }
        contentItem: MaterialIcon { name: control.iconName; size: control.iconSize; color: "white" }
        FocusRing {}
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 30
        spacing: 20
        RoundButton_ {
            id: micButton
            objectName: "mic_toggle"
            iconName: room.micMuted ? "mic_off" : "mic"
            fill: room.micMuted ? AppTheme.alertRed : Qt.rgba(1, 1, 1, 0.24)
            ToolTip.text: room.micMuted ? "Unmute microphone" : "Mute microphone"
            onClicked: room.toggleMicrophone()
        }
        RoundButton_ {
            objectName: "hangup_btn"
            iconName: "call_end"
            iconSize: 28
            fill: AppTheme.danger
            ToolTip.text: "Hang up"
            onClicked: screen.leaveRoom()
        }
        RoundButton_ {
            objectName: "cam_toggle"
            iconName: room.cameraOff ? "videocam_off" : "videocam"
            fill: room.cameraOff ? AppTheme.alertRed : Qt.rgba(1, 1, 1, 0.24)
            ToolTip.text: room.cameraOff ? "Turn camera on" : "Turn camera off"
            onClicked: room.toggleCamera()
        }
    }
}
