import QtQuick
import QtQuick.Layouts
import app.ui

// The app-bar title of the dark app bars: the logo on a white tile, the
// title (two lines at most) and the English product name below it.
RowLayout {
    id: branded
    property string title
    spacing: 10

    Rectangle {
        Layout.alignment: Qt.AlignVCenter
        implicitWidth: 30
        implicitHeight: 30
        radius: 8
        color: AppTheme.surface
        // A soft shadow: black at 12 %, one px below.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: 8
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        BrandLogo {
            anchors.centerIn: parent
            width: 22
            height: 22
        }
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignVCenter
        spacing: 0
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: branded.title
            // A plain Text is not in the accessibility tree unless named.
            Accessible.role: Accessible.Heading
            Accessible.name: text
            color: AppTheme.onColor
            font.pointSize: AppTheme.pointSize(15)
            font.weight: Font.Bold
            maximumLineCount: 2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: Brand.nameEn
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pointSize: AppTheme.pointSize(10.5)
            maximumLineCount: 2
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
    }
}
