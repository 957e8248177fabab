import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// A row of the reschedule page that shows a value in bold and opens its
// picker when pressed: an icon, the label, the value at the end.
ItemDelegate {
    id: row
    property string iconName
    property string value

    implicitHeight: 56
    padding: 14
    Accessible.name: text + " " + value
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    background: Rectangle {
        radius: 12
        color: row.down ? AppTheme.primarySoft : row.hovered ? AppTheme.primaryFaint : AppTheme.inputFill
        border.width: row.visualFocus ? 2 : 1
        border.color: row.visualFocus ? AppTheme.inputFocusedBorder : AppTheme.inputBorder
    }
    contentItem: RowLayout {
        spacing: 12
        MaterialIcon { name: row.iconName; size: 22; color: AppTheme.primary }
        AppText {
            Layout.fillWidth: true
            text: row.text
            color: AppTheme.mutedText
        }
        AppText {
            objectName: "value"
            text: row.value
            font.weight: Font.Bold
        }
    }
}
