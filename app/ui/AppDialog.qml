import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app.ui

// The card of a dialog opened through Overlays: white, corners 28, a title,
// the body (the default children, scrolling when the window is too low for
// it) and a row of actions at the end. `reveal(item)` scrolls the body to a
// part of it that has just appeared, such as a computed result.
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

    function reveal(item) {
        bodyScroller.reveal(item)
    }

    implicitWidth: Math.min(560, Math.max(280, implicitContentWidth + leftPadding + rightPadding))
    padding: 24
    background: Rectangle {
        radius: 28
        color: AppTheme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16
        AppText {
            Layout.fillWidth: true
            visible: dialog.title.length > 0
            text: dialog.title
            textStyle: AppTheme.headlineLarge
        }
        // The body scrolls when the dialog is taller than the window leaves it.
        FormScroller {
            id: bodyScroller
            objectName: "dialogScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: bodyColumn.implicitHeight
            contentHeight: bodyColumn.implicitHeight

            ColumnLayout {
                id: bodyColumn
                x: bodyScroller.formX
                width: bodyScroller.formWidth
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
