import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app.ui

// The back office's action dialog: an optional round badge (icon on a 12 %
// tint of its tone) beside the title, an optional small line under it and an
// optional close icon at its end, a body (the default children) that
// scrolls when it does not fit the window, and the actions at the end: a
// cancel button that closes (disabled while busy when `cancelWhileBusy` is
// false) and the confirm button in its own tone, disabled with a ring while
// `busy`. The commission dialogs use it; the stores and lab
// dialogs are built on it too.
//
//   OpsActionDialog {
//       title: "..."; badgeIcon: "handshake"; badgeTone: Brand.accentColor
//       confirmText: "..."; confirmTone: AppTheme.primary; busy: saving.busy
//       onConfirmed: saving.save(...)
//       AppTextField { ... }
//   }
AppDialog {
    id: frame
    property string badgeIcon
    property color badgeTone: AppTheme.primary
    property string headline
    property string subline
    property bool closable: false
    property bool cancelWhileBusy: true
    property string cancelText: AppLocale.isArabic ? "إلغاء" : "Cancel"
    property string confirmText
    property color confirmTone: AppTheme.primary
    property string confirmIcon
    property bool busy: false
    // While busy the confirm button keeps its label, the ring taking the icon's place.
    property bool confirmLabelWhileBusy: false
    property bool confirmEnabled: true
    default property alias content: bodyColumn.data
    signal confirmed()

    implicitWidth: 560
    title: ""

    body: [
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                visible: frame.badgeIcon.length > 0
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 22
                color: Qt.rgba(frame.badgeTone.r, frame.badgeTone.g, frame.badgeTone.b, 0.12)
                MaterialIcon {
                    anchors.centerIn: parent
                    name: frame.badgeIcon
                    color: frame.badgeTone
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    objectName: "dialogHeadline"
                    Layout.fillWidth: true
                    text: frame.headline
                    textStyle: AppTheme.headlineMedium
                    font.weight: Font.Bold
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.Heading
                }
                AppText {
                    objectName: "dialogSubline"
                    Layout.fillWidth: true
                    visible: frame.subline.length > 0
                    text: frame.subline
                    textStyle: AppTheme.bodySmall
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                id: closeButton
                objectName: "dialogClose"
                visible: frame.closable
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                text: AppLocale.isArabic ? "إغلاق" : "Close"
                display: AbstractButton.IconOnly
                Accessible.name: text
                ToolTip.visible: hovered || visualFocus
                ToolTip.text: text
                contentItem: Item {
                    MaterialIcon { anchors.centerIn: parent; name: "close"; color: AppTheme.mutedText }
                }
                onClicked: Overlays.closeCurrentRoute()
                FocusRing { controlRadius: 20 }
            }
        },
        FormScroller {
            id: scroller
            objectName: "dialogBody"
            Layout.fillWidth: true
            // Room above the first field for its floating label.
            Layout.preferredHeight: Math.min(bodyColumn.implicitHeight + 8,
                                             Math.max(160, (frame.Window.height || 768) - 260))
            contentHeight: bodyColumn.implicitHeight + 8
            ColumnLayout {
                id: bodyColumn
                x: scroller.formX
                y: 8
                width: scroller.formWidth
                spacing: 12
            }
        }
    ]

    actions: [
        OutlineButton {
            objectName: "dialogCancel"
            text: frame.cancelText
            enabled: frame.cancelWhileBusy || !frame.busy
            onClicked: Overlays.closeCurrentRoute()
        },
        PrimaryButton {
            objectName: "dialogConfirm"
            compact: true
            text: frame.confirmText
            tone: frame.confirmTone
            iconName: frame.confirmIcon
            busy: frame.busy
            labelWhileBusy: frame.confirmLabelWhileBusy
            enabled: !frame.busy && frame.confirmEnabled
            onClicked: frame.confirmed()
        }
    ]
}
