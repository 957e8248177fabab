import QtQuick
import QtQuick.Layouts
import app

// A note above the board on where its rows came from when they are not the
// service's own: an orange box with an icon and the text, read out whole by
// screen readers.
Rectangle {
    id: notice
    property string iconName
    property alias text: label.text

    height: label.implicitHeight + 20
    radius: 12
    color: AppTheme.accentOrangeBackground
    border.color: AppTheme.accentOrangeBorder
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10
        MaterialIcon { name: notice.iconName; size: 22; color: AppTheme.accentOrangeDeep }
        AppText {
            id: label
            Layout.fillWidth: true
            textStyle: AppTheme.labelLarge
            color: AppTheme.accentOrangeDarkest
        }
    }
}
