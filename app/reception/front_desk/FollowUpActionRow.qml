import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// One follow-up action across the sheet's width: a rounded box tinted with
// the action's colour and edged in it, the bold label in that colour at the
// start and a forward arrow at the end.
AbstractButton {
    id: row
    property color tint: AppTheme.positive

    implicitHeight: Math.max(56, caption.implicitHeight + 28)
    padding: 16
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 14
        color: Qt.rgba(row.tint.r, row.tint.g, row.tint.b, row.down ? 0.2 : row.hovered ? 0.14 : 0.09)
        border.width: row.visualFocus ? 2.5 : 1.2
        border.color: row.tint
        opacity: row.enabled ? 1 : 0.5
    }
    contentItem: RowLayout {
        spacing: 12
        opacity: row.enabled ? 1 : 0.5
        AppText {
            id: caption
            Layout.fillWidth: true
            text: row.text
            color: row.tint
            font.weight: Font.Bold
            wrapMode: Text.Wrap
        }
        MaterialIcon {
            name: "arrow_forward_ios"
            size: 16
            color: row.tint
            mirror: row.LayoutMirroring.enabled
        }
    }
}
