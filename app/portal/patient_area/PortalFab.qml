import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// The floating action button of a patient page, at the bottom end corner:
// an icon and a label.
RoundButton {
    id: fab
    property string symbol: "add"
    anchors.bottom: parent.bottom
    anchors.right: parent.right
    anchors.margins: 20
    // Above a snack bar while one shows: it would lie over the button.
    anchors.bottomMargin: 20 + SnackBar.coveredHeight
    implicitHeight: 52
    radius: 26
    padding: 18
    Material.background: Brand.primaryColor
    Material.foreground: AppTheme.onColor
    Accessible.name: text
    FocusRing { controlRadius: 26 }
    contentItem: RowLayout {
        spacing: 8
        MaterialIcon { name: fab.symbol; color: AppTheme.onColor; size: 22 }
        Text {
            textFormat: Text.PlainText
            text: fab.text
            color: AppTheme.onColor
            font.weight: Font.Bold
            font.pointSize: AppTheme.pointSize(13)
        }
    }
}
