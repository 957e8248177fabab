import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app.ui

// The header row of a front desk row sheet: a bold title and a close button
// at the end.
RowLayout {
    id: header
    property string title
    property string closeName: AppLocale.isArabic ? "إغلاق" : "Close"
    signal closeClicked()
    spacing: 8

    AppText {
        objectName: "sheetTitle"
        Layout.fillWidth: true
        text: header.title
        textStyle: AppTheme.headlineMedium
        font.weight: Font.Bold
        wrapMode: Text.Wrap
    }
    ToolButton {
        objectName: "closeButton"
        implicitWidth: 40
        implicitHeight: 40
        Accessible.name: header.closeName
        ToolTip.text: header.closeName
        ToolTip.visible: hovered
        contentItem: Item {
            MaterialIcon {
                anchors.centerIn: parent
                name: "close"
                size: 22
                color: AppTheme.mutedText
            }
        }
        onClicked: header.closeClicked()
    }
}
