import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app.ui

// The app bar: #072347, white, flat, the title at the start (17 px black
// weight) or any title item, an optional back button and trailing actions.
// The page it heads (the nearest Page above it) is named by its title for
// screen readers, as the bar names it for the eye (a Page is otherwise a
// nameless page tab).
//
//   AppBar { title: "..."; showBack: true; onBack: Navigation.pop() }
//   AppBar { titleItem: BrandedTitle { title: "..." } }
ToolBar {
    id: bar
    property string title
    property Item titleItem
    property bool showBack: false
    default property alias actions: actionRow.data
    signal back()

    // The title as shown: the text, or the title item's `title`.
    readonly property string heading: titleItem ? (titleItem.title !== undefined ? String(titleItem.title) : "") : title
    property Page page: null
    Component.onCompleted: {
        for (let up = parent; up; up = up.parent) {
            if (up instanceof Page) {
                page = up
                return
            }
        }
    }
    Binding {
        target: bar.page ? bar.page.Accessible : null
        property: "name"
        value: bar.heading
        when: bar.page !== null && bar.heading !== ""
    }

    implicitHeight: 56
    padding: 0
    background: Rectangle { color: AppTheme.appBarBackground }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.showBack ? 4 : 16
        anchors.rightMargin: 8
        spacing: 8

        ToolButton {
            visible: bar.showBack
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            text: AppLocale.isArabic ? "رجوع" : "Back"
            Accessible.name: text
            FocusRing {}
            contentItem: Item {
                AppIcon {
                    anchors.centerIn: parent
                    name: "back"
                    color: AppTheme.appBarForeground
                }
            }
            onClicked: bar.back()
        }

        Item {
            id: titleHolder
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                textFormat: Text.PlainText
                anchors.fill: parent
                visible: !bar.titleItem
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                text: bar.title
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: AppTheme.appBarTitle.color
                font.pointSize: AppTheme.pointSize(AppTheme.appBarTitle.size)
                font.weight: AppTheme.appBarTitle.weight
                elide: Text.ElideRight
            }
        }

        Row {
            id: actionRow
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
        }
    }

    onTitleItemChanged: if (titleItem) {
        titleItem.parent = titleHolder
        titleItem.anchors.fill = titleHolder
    }
}
