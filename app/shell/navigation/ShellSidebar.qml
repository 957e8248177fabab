import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The wide shell's navigation: the visible entries as tiles, 250 px wide or
// 76 px when collapsed (icons only), animating between them in 200 ms.
Rectangle {
    id: sidebar
    property list<navDestination> entries
    property int selectedIndex: -1
    property bool collapsed: false
    signal toggleRequested()

    readonly property bool ar: AppLocale.isArabic
    // On a low window the tiles close up, so that every entry shows whole
    // (none cut at the window's foot); the list scrolls only when even then
    // they do not fit, its bar then shown.
    readonly property var groupRoutes: ["/cockpit", "/wms", "/directory"]
    readonly property int groupBreaks: {
        let breaks = 0
        for (let i = 1; i < entries.length; ++i)
            if (groupRoutes.indexOf(entries[i].route) >= 0)
                ++breaks
        return breaks
    }
    readonly property bool compact: list.height > 0 && entries.length * 50 + groupBreaks * 7 > list.height

    width: collapsed ? 76 : 250
    Behavior on width { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    color: AppTheme.surface
    clip: true

    Rectangle {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        width: 1
        color: AppTheme.border
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.rightMargin: 1
        spacing: 0

        // Expanded: at the end side (left in Arabic); collapsed: centred.
        ToolButton {
            objectName: "sidebarToggle"
            Layout.alignment: sidebar.collapsed ? Qt.AlignHCenter : Qt.AlignRight
            Layout.margins: 8
            implicitWidth: 44
            implicitHeight: 44
            contentItem: MaterialIcon {
                name: sidebar.collapsed ? "menu" : "menu_open"
                color: AppTheme.mutedText
                // The open-menu glyph points its arrow towards the start side.
                mirror: !sidebar.collapsed && sidebar.ar
            }
            ToolTip.visible: hovered
            ToolTip.delay: 500
            ToolTip.text: sidebar.collapsed ? (sidebar.ar ? "توسيع القائمة" : "Expand Sidebar")
                                            : (sidebar.ar ? "طي القائمة" : "Collapse Sidebar")
            Accessible.name: ToolTip.text
            FocusRing {}
            onClicked: sidebar.toggleRequested()
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: AppTheme.border
        }

        ListView {
            id: list
            objectName: "sidebarList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: sidebar.entries
            ScrollBar.vertical: ScrollBar { policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded }

            delegate: Column {
                id: row
                required property navDestination modelData
                required property int index
                readonly property bool selected: index === sidebar.selectedIndex
                readonly property bool groupStart: index > 0 && sidebar.groupRoutes.indexOf(modelData.route) >= 0
                width: list.width

                Rectangle {
                    visible: row.groupStart
                    x: 16
                    width: parent.width - 32
                    height: visible ? 1 : 0
                    color: AppTheme.border
                }
                Item {
                    visible: row.groupStart
                    width: 1
                    height: visible ? (sidebar.compact ? 3 : 6) : 0
                }

                ItemDelegate {
                    id: tile
                    objectName: "navTile_" + row.modelData.id
                    x: 10
                    width: row.width - 20
                    implicitHeight: sidebar.compact ? Math.max(38, tileLabel.implicitHeight + 10)
                                                    : Math.max(46, tileLabel.implicitHeight + 20)
                    leftPadding: 12
                    rightPadding: 12
                    highlighted: row.selected
                    // A delegate takes no focus by default: these are Tab stops.
                    focusPolicy: Qt.StrongFocus
                    // The label names the tile for screen readers, collapsed too.
                    text: sidebar.ar ? row.modelData.labelAr : row.modelData.labelEn
                    Accessible.name: text
                    Accessible.selectable: true
                    Accessible.selected: row.selected
                    background: Rectangle {
                        radius: 12
                        color: row.selected ? Qt.rgba(2 / 255, 132 / 255, 199 / 255, 0.09)
                                            : tile.hovered ? AppTheme.surfaceContainerLow : "transparent"
                        border.width: row.selected ? 1 : 0
                        border.color: Qt.rgba(2 / 255, 132 / 255, 199 / 255, 0.35)
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        MaterialIcon {
                            Layout.alignment: sidebar.collapsed ? Qt.AlignHCenter : Qt.AlignVCenter
                            Layout.fillWidth: sidebar.collapsed
                            name: row.selected ? row.modelData.selectedIcon : row.modelData.icon
                            size: 22
                            color: row.selected ? AppTheme.primary : AppTheme.mutedText
                        }
                        Text {
                            textFormat: Text.PlainText
                            id: tileLabel
                            visible: !sidebar.collapsed
                            Layout.fillWidth: true
                            text: tile.text
                            color: row.selected ? AppTheme.primary : AppTheme.textColor
                            font.family: AppTheme.fontFamily
                            font.pointSize: AppTheme.pointSize(13.5)
                            font.weight: row.selected ? Font.Bold : Font.Medium
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                            horizontalAlignment: Text.AlignLeft
                        }
                    }
                    ToolTip.visible: sidebar.collapsed && hovered
                    ToolTip.delay: 400
                    ToolTip.text: tileLabel.text
                    FocusRing {}
                    onClicked: AppRouter.go(row.modelData.route)
                }
                Item { width: 1; height: sidebar.compact ? 2 : 4 }
            }
        }
    }
}
