import QtQuick
import QtQuick.Controls
import app

// The outlined button: `tone` (#0284C7 unless given) 13 px bold text,
// a 1 px `borderColor` border (#E2E8F0 unless given), corners 12, at least
// 44 high; pressed and hovered it takes `pressedFill` and `hoverFill`. With
// `iconName` a Material icon (`iconSize` px) in the tone comes before the
// text in an `iconSlot` wide slot; `iconComponent` draws another icon there.
Button {
    id: control
    property color tone: AppTheme.outlinedButtonText.color
    property color borderColor: AppTheme.outlinedButtonBorder
    property color pressedFill: AppTheme.primarySoft
    property color hoverFill: AppTheme.primaryFaint
    property string iconName
    property real iconSize: 20
    // The icon's slot, 22 px unless given.
    property real iconSlot: 22
    property Component iconComponent: iconName.length > 0 ? materialIcon : null

    Accessible.name: text
    implicitHeight: Math.max(AppTheme.buttonMinHeight, implicitContentHeight + topPadding + bottomPadding)
    leftPadding: 20
    rightPadding: 20
    topInset: 0
    bottomInset: 0
    spacing: 8
    font.pointSize: AppTheme.pointSize(AppTheme.outlinedButtonText.size)
    font.weight: AppTheme.outlinedButtonText.weight
    font.capitalization: Font.MixedCase

    Component {
        id: materialIcon
        MaterialIcon {
            name: control.iconName
            size: control.iconSize
            color: control.tone
        }
    }

    contentItem: Item {
        readonly property bool showsIcon: control.iconComponent !== null
        implicitWidth: (showsIcon ? control.iconSlot + control.spacing : 0) + label.implicitWidth
        implicitHeight: Math.max(label.implicitHeight, showsIcon ? 22 : 0)
        opacity: control.enabled ? 1 : 0.5

        // Icon and label as one group, centred; the label gives way first.
        Item {
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.implicitWidth)
            height: parent.height
            Loader {
                id: slot
                active: parent.parent.showsIcon
                visible: active
                width: control.iconSlot
                height: 22
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Item {
                    Loader {
                        anchors.centerIn: parent
                        sourceComponent: control.iconComponent
                    }
                }
            }
            Text {
                id: label
                textFormat: Text.PlainText
                anchors.left: slot.visible ? slot.right : parent.left
                anchors.leftMargin: slot.visible ? control.spacing : 0
                anchors.right: parent.right
                height: parent.height
                text: control.text
                font: control.font
                color: control.tone
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }
    }
    background: Rectangle {
        radius: AppTheme.buttonRadius
        color: control.down ? control.pressedFill : control.hovered ? control.hoverFill : "transparent"
        border.width: 1
        border.color: control.borderColor
    }
    FocusRing {}
}
