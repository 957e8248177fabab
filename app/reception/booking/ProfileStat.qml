import QtQuick
import QtQuick.Layouts
import app

// One figure of the doctor profile: a bold value above a small grey label.
ColumnLayout {
    property string value
    property string label
    Layout.fillWidth: true
    spacing: 2
    Accessible.role: Accessible.StaticText
    Accessible.name: label + ": " + value
    AppText {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: parent.value
        textStyle: AppTheme.titleLarge
    }
    AppText {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: parent.label
        textStyle: AppTheme.bodySmall
    }
}
