import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One card of a patient page: a round avatar with an icon on a pale tint,
// the bold title and a grey line; at the end an optional badge, link button
// or forward arrow. With `tappable` the whole card is a button (Enter and
// Space press it).
AbstractButton {
    id: entry
    property string symbol
    property color tint: Brand.primaryColor
    property string title
    property string line
    property bool monospaceTitle: false
    property string badge
    property color badgeColour: tint
    property string linkIcon
    property string linkName
    property bool tappable: false
    signal linkClicked()

    focusPolicy: tappable ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: tappable
    Accessible.role: tappable ? Accessible.Button : Accessible.StaticText
    Accessible.name: title + ", " + line + (badge ? ", " + badge : "")
    implicitHeight: content.implicitHeight + 28
    padding: 14
    background: Rectangle {
        radius: AppTheme.cardRadius
        color: entry.hovered ? AppTheme.pageBackground : AppTheme.cardColor
        border.width: 1
        border.color: AppTheme.cardBorder
        FocusRing { control: entry; controlRadius: AppTheme.cardRadius; visible: entry.tappable && entry.visualFocus }
    }
    contentItem: RowLayout {
        id: content
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: 44
            implicitHeight: 44
            radius: 22
            color: Qt.rgba(entry.tint.r, entry.tint.g, entry.tint.b, 0.12)
            MaterialIcon {
                anchors.centerIn: parent
                name: entry.symbol
                color: entry.tint
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            AppText {
                objectName: "entryTitle"
                Layout.fillWidth: true
                text: entry.title
                font.weight: Font.Bold
                font.family: entry.monospaceTitle ? "DejaVu Sans Mono" : Qt.application.font.family
                wrapMode: Text.Wrap
            }
            AppText {
                objectName: "entryLine"
                Layout.fillWidth: true
                text: entry.line
                color: AppTheme.mutedText
                wrapMode: Text.Wrap
            }
        }
        Rectangle {
            visible: entry.badge.length > 0
            implicitWidth: badgeText.implicitWidth + 20
            implicitHeight: badgeText.implicitHeight + 8
            radius: 10
            color: Qt.rgba(entry.badgeColour.r, entry.badgeColour.g, entry.badgeColour.b, 0.12)
            AppText {
                id: badgeText
                objectName: "entryBadge"
                anchors.centerIn: parent
                text: entry.badge
                color: entry.badgeColour
                font.weight: Font.Bold
                textStyle: AppTheme.labelMedium
                wrapMode: Text.NoWrap
            }
        }
        ToolButton {
            objectName: "linkButton"
            visible: entry.linkIcon.length > 0
            implicitWidth: 44
            implicitHeight: 44
            Accessible.name: entry.linkName
            ToolTip.text: entry.linkName
            ToolTip.visible: hovered || visualFocus
            FocusRing {}
            contentItem: Item {
                MaterialIcon { anchors.centerIn: parent; name: entry.linkIcon; color: Brand.primaryColor }
            }
            onClicked: entry.linkClicked()
        }
        MaterialIcon {
            visible: entry.tappable
            name: "arrow_forward_ios"
            mirror: entry.mirrored
            size: 18
            color: AppTheme.textFaint
        }
    }
}
