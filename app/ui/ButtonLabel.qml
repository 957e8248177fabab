import QtQuick
import QtQuick.Controls
import app.ui

// The content of PrimaryButton and OutlineButton: an optional icon before the
// text, the two as one group centred in the button, the text elided first.
// The icon is a Material icon by `iconName` (`iconSize` px, `iconColor`), or
// `iconComponent` when given, in an `iconSlot` wide slot `spacing` px before
// the text. While `busy` a small ring in `ringColor` takes the icon's place
// (`labelWhileBusy`), or the text's (the text keeps its room, hidden).
Item {
    id: content
    property string text
    property font font
    property color color
    property real labelOpacity: 1
    property string iconName
    property real iconSize: 20
    property color iconColor: color
    property Component iconComponent: null
    property real iconSlot: 22
    property real spacing: 8
    property bool busy: false
    property bool labelWhileBusy: false
    property color ringColor: AppTheme.onColor
    readonly property bool hasIcon: iconComponent !== null || iconName.length > 0
    readonly property bool showsIcon: hasIcon && (!busy || labelWhileBusy)
    readonly property bool truncated: label.truncated

    implicitWidth: (showsIcon ? iconSlot + spacing : 0) + label.implicitWidth
    implicitHeight: Math.max(label.implicitHeight, showsIcon ? 22 : 0)

    Item {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.implicitWidth)
        height: parent.height
        Item {
            id: slot
            visible: content.showsIcon
            width: content.iconSlot
            height: 22
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            Loader {
                anchors.centerIn: parent
                active: slot.visible && !content.busy
                sourceComponent: content.iconComponent !== null ? content.iconComponent : materialIcon
            }
            SmallRing {
                anchors.centerIn: parent
                visible: content.busy
                ringColor: content.ringColor
            }
        }
        Text {
            id: label
            textFormat: Text.PlainText
            anchors.left: slot.visible ? slot.right : parent.left
            anchors.leftMargin: slot.visible ? content.spacing : 0
            anchors.right: parent.right
            height: parent.height
            text: content.text
            font: content.font
            color: content.color
            opacity: content.busy && !content.labelWhileBusy ? 0 : content.labelOpacity
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }
    SmallRing {
        anchors.centerIn: parent
        visible: content.busy && !content.labelWhileBusy
        ringColor: content.ringColor
    }
    Component {
        id: materialIcon
        MaterialIcon {
            name: content.iconName
            // The send arrow points the way the text reads.
            mirror: content.iconName === "send" && content.LayoutMirroring.enabled
            size: content.iconSize
            color: content.iconColor
        }
    }
}
