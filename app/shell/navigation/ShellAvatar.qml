import QtQuick
import Qt5Compat.GraphicalEffects
import app

// The user's round avatar: the picture at `pictureUrl` when there is one
// (a picture that cannot be loaded leaves the circle empty), otherwise the
// first character of the full name, "D" when the name is empty.
Rectangle {
    id: avatar
    property string pictureUrl
    property string fullName
    property real diameter: 36
    width: diameter
    height: diameter
    radius: diameter / 2
    color: AppTheme.primarySoft

    Image {
        id: picture
        anchors.fill: parent
        visible: false
        source: avatar.pictureUrl
        sourceSize.width: avatar.diameter * 2
        sourceSize.height: avatar.diameter * 2
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    Rectangle {
        id: mask
        anchors.fill: parent
        radius: width / 2
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        visible: picture.status === Image.Ready
        source: picture
        maskSource: mask
    }

    Text {
        textFormat: Text.PlainText
        objectName: "avatarInitial"
        anchors.centerIn: parent
        visible: avatar.pictureUrl.length === 0
        text: avatar.fullName.length > 0 ? avatar.fullName.charAt(0) : "D"
        color: AppTheme.primary
        font.family: AppTheme.fontFamily
        font.pointSize: AppTheme.pointSize(avatar.diameter * 0.42)
        font.weight: Font.Black
    }
}
