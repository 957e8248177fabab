import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The title row of the plan dialogs: a Material icon on a pale tile, the
// heading, a line under it (at most two lines), and an optional close
// button at the end.
RowLayout {
    id: header
    property string icon
    property string title
    property string subtitle
    property bool showClose: false
    signal closeClicked()
    spacing: 12

    Rectangle {
        Layout.alignment: Qt.AlignTop
        implicitWidth: 44
        implicitHeight: 44
        radius: 12
        color: AppTheme.primarySoft
        MaterialIcon {
            anchors.centerIn: parent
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
            wrapMode: Text.Wrap
        }
        AppText {
            objectName: "headerSubtitle"
            Layout.fillWidth: true
            text: header.subtitle
            textStyle: AppTheme.bodySmall
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
    PlanIconButton {
        objectName: "closeButton"
        Layout.alignment: Qt.AlignTop
        visible: header.showClose
        iconName: "close"
        iconColor: AppTheme.mutedText
        tip: AppLocale.isArabic ? "إغلاق" : "Close"
        onClicked: header.closeClicked()
    }
}
