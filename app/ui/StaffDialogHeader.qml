import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app.ui

// The title row of the staff dialogs: an icon on a pale sky-blue tile, the
// title and its line, and a close button at the end.
RowLayout {
    id: header
    property string icon
    property string title
    property string subtitle
    property bool closeEnabled: true
    signal closeClicked()
    spacing: 12

    Rectangle {
        implicitWidth: 44
        implicitHeight: 44
        radius: 12
        color: AppTheme.primarySoft
        AccountIcon {
            anchors.centerIn: parent
            width: 24
            height: 24
            name: header.icon
            color: AppTheme.primary
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        AppText {
            Layout.fillWidth: true
            text: header.title
            textStyle: AppTheme.headlineMedium
        }
        AppText {
            Layout.fillWidth: true
            text: header.subtitle
            textStyle: AppTheme.bodySmall
        }
    }
    ToolButton {
        objectName: "closeButton"
        enabled: header.closeEnabled
        implicitWidth: 40
        implicitHeight: 40
        text: AppLocale.isArabic ? "إغلاق" : "Close"
        Accessible.name: text
        FocusRing {}
        contentItem: Item {
            AccountIcon {
                anchors.centerIn: parent
                name: "close"
                color: AppTheme.mutedText
            }
        }
        onClicked: header.closeClicked()
    }
}
