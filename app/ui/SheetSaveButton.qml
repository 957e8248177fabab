import QtQuick
import app

// The full-width save button of a row sheet: disabled while its write runs,
// a small white ring in place of its label meanwhile.
PrimaryButton {
    id: button
    property bool busy: false
    enabled: !busy
    implicitHeight: 50
    contentItem: Item {
        implicitWidth: caption.implicitWidth
        implicitHeight: caption.implicitHeight
        Text {
            textFormat: Text.PlainText
            id: caption
            anchors.fill: parent
            visible: !button.busy
            text: button.text
            font: button.font
            color: AppTheme.filledButtonText.color
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        SmallRing {
            anchors.centerIn: parent
            visible: button.busy
        }
    }
}
