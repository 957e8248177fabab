import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import app

// Shown for a location that matches no route; Arabic in both languages.
Page {
    id: page

    property string path

    title: "خطأ في المسار"
    Accessible.name: title
    header: ToolBar {
        Label {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            text: page.title
            font.pixelSize: 20
            font.weight: Font.Medium
            color: Material.foreground
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, page.width - 32)
        spacing: 16

        BrokenImageIcon {
            Layout.alignment: Qt.AlignHCenter
        }

        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            // The path is isolated as left-to-right text so its slashes stay in place.
            text: "الصفحة المطلوبة غير موجودة: " + UiHelpers.isolatedLtr(page.path)
            font.bold: true
            font.pixelSize: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        Button {
            objectName: "backHomeButton"
            Layout.alignment: Qt.AlignHCenter
            text: "العودة للرئيسية"
            Accessible.name: text
            highlighted: true
            onClicked: Navigation.goStart()
        }
    }

    // A picture frame broken in two along a jagged line, drawn on a 24-unit
    // grid with rounded strokes and scaled to 64 px (painted into a texture:
    // no multisampled layer for the software renderer to compile).
    component BrokenImageIcon: PathPainter {
        readonly property real unit: 64 / 24
        implicitWidth: 64
        implicitHeight: 64
        color: AppTheme.errorAccent
        strokeWidth: 2 * unit
        strokePath: Path {
            scale: Qt.size(unit, unit)
            PathSvg { path: "M3 12 V5 Q3 3 5 3 H19 Q21 3 21 5 V10 L18 13 L14 9 L10 13 L6 9 L3 12" }
            PathSvg { path: "M3 16 L6 13 L10 17 L14 13 L18 17 L21 14 V19 Q21 21 19 21 H5 Q3 21 3 19 Z" }
        }
    }
}
