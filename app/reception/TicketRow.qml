import QtQuick
import QtQuick.Layouts
import app

// One row of the booking ticket: a grey label at the start, the value in
// bold at the end.
RowLayout {
    property string label
    property string value
    Layout.fillWidth: true
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value
    AppText {
        text: parent.label
        color: AppTheme.mutedText
        wrapMode: Text.NoWrap
    }
    AppText {
        objectName: "value"
        Layout.fillWidth: true
        text: parent.value
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignRight
    }
}
