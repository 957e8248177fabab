import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app.ui

// The card of a dialog opened through Overlays: white, corners 28, a title,
// the body (the default children, scrolling when the window is too low for
// it) and a row of actions at the end.
//
//   AppDialog {
//       title: AppLocale.isArabic ? "تأكيد" : "Confirm"
//       AppText { text: ... }
//       actions: [ PrimaryButton { text: "OK"; onClicked: Overlays.closeCurrentRoute(true) } ]
//   }
Pane {
    id: dialog
    property string title
    default property alias body: bodyColumn.data
    property alias actions: actionRow.data

    implicitWidth: Math.min(560, Math.max(280, implicitContentWidth + leftPadding + rightPadding))
    padding: 24
    background: Rectangle {
        radius: 28
        color: AppTheme.surface
    }
    KeepFocusInView { flickable: bodyScroller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16
        AppText {
            Layout.fillWidth: true
            visible: dialog.title.length > 0
            text: dialog.title
            textStyle: AppTheme.headlineLarge
        }
        // The body scrolls when the dialog is taller than the window leaves
        // it; the scroll bar then stays shown, so a row cut at the edge
        // reads as more to come.
        Flickable {
            id: bodyScroller
            objectName: "dialogScroller"
            readonly property bool overflows: contentHeight > height + 0.5
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: bodyColumn.implicitHeight
            contentWidth: width
            contentHeight: bodyColumn.implicitHeight
            clip: overflows
            interactive: overflows
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: bodyScroller.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff }

            ColumnLayout {
                id: bodyColumn
                width: bodyScroller.width
                spacing: 12
            }
        }
        RowLayout {
            id: actionRow
            Layout.alignment: Qt.AlignRight
            spacing: 8
        }
    }
}
