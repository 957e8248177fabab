import QtQuick
import QtQuick.Layouts
import app

// One row of the booking ticket: a grey label at the start, the value in
// bold at the end.
Item {
    id: row
    property string label
    property string value
    Layout.fillWidth: true
    implicitHeight: Math.max(labelText.implicitHeight, valueText.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

    AppText {
        id: labelText
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        color: AppTheme.mutedText
        wrapMode: Text.NoWrap
    }
    AppText {
        id: valueText
        objectName: "value"
        anchors.left: labelText.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: row.value
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignRight
    }
}
