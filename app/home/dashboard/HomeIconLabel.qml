import QtQuick
import app

// An icon before a text: the content of the home's buttons.
Row {
    id: label
    property string iconName
    property string text
    property color color: AppTheme.onColor
    property font font
    spacing: 6

    MaterialIcon {
        anchors.verticalCenter: parent.verticalCenter
        size: 18
        name: label.iconName
        color: label.color
        visible: label.iconName !== ""
    }
    Text {
        textFormat: Text.PlainText
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        font: label.font
        color: label.color
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
    }
}
