import QtQuick
import QtQuick.Controls
import app

// The shell's floating speed dial: a round toggle that unfolds the shortcuts
// of the current location in a column above itself. `location` is the path
// the shell shows; the router's full location (with its query) supplies the
// ids of the record and patient the shortcuts act on. Every shortcut closes
// the panel first and then opens what it names. Tab reaches the toggle and
// every row; Escape closes the panel.
//
// Only the shortcuts of the areas the signed-in user's role sees are listed;
// where that leaves none, the toggle is not shown either.
//
// The column keeps the same physical arrangement in both languages: the rows
// stand against the right edge, the round icon of a row at the right of its
// label (Arabic reads the icon first, English the label first), so the
// icons line up above the toggle.
FocusScope {
    id: panel

    property string location
    // The height the rows may take above the toggle where the panel stands
    // (the shell keeps them below its top bar).
    property real listRoom: Infinity

    readonly property bool open: dial.open
    // Whether the role is offered any shortcut here; without one the panel
    // is not shown.
    readonly property bool hasActions: actions.count > 0
    readonly property real windowHeight: Window.height > 0 ? Window.height : 768
    // The panel stands this far above the bottom of its slot.
    readonly property real lift: Math.max(200, Math.min(380, 0.38 * windowHeight))
    readonly property real maxListHeight: Math.max(0, Math.min(0.45 * windowHeight, listRoom))
    // Every row is as high as its round icon. The rows stand on a card (so
    // their labels read over any page) that takes at most `maxListHeight`;
    // a list too long for it shows whole rows only, so the top one is never
    // cut in half, and a column beside the rows inside the card shows that
    // it scrolls: its scroll bar between an arrow at each end, the arrow
    // drawn where more rows follow.
    readonly property real rowHeight: Math.max(44, chipProbe.implicitHeight + 14)
    readonly property real rowSpacing: 10
    readonly property real cardPadding: 8
    readonly property real cueHeight: 22
    function wholeRowsHeight(room) {
        const pitch = rowHeight + rowSpacing
        return Math.max(rowHeight, Math.floor((room + rowSpacing) / pitch) * pitch - rowSpacing)
    }
    // The toggle and the gap above it.
    readonly property real toggleWidth: 56
    readonly property real toggleSpan: toggleWidth + 12

    function toggleQuickActions() { dial.toggleQuickActions() }
    function collapseQuickActions() { dial.collapseQuickActions() }

    // Runs the shortcut of `row`: the panel closes, then the shortcut acts.
    // The toggle takes the focus back, with its ring when the row had one.
    function runAction(row, fromKeyboard) {
        collapseQuickActions()
        toggle.forceActiveFocus(fromKeyboard ? Qt.TabFocusReason : Qt.MouseFocusReason)
        actions.trigger(row)
    }

    visible: hasActions
    onHasActionsChanged: if (!hasActions) collapseQuickActions()
    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight + lift
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true

    Keys.onEscapePressed: (event) => {
        event.accepted = dial.open
        if (dial.open) {
            collapseQuickActions()
            toggle.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    // A chip's text as the rows draw it: its height gives the rows' height.
    AppText {
        id: chipProbe
        visible: false
        text: "Ag"
        textStyle: AppTheme.bodyMedium
        font.weight: Font.Bold
    }

    QuickActionsState {
        id: dial
        objectName: "quickActionsState"
    }

    QuickActionsModel {
        id: actions
        location: AppRouter.path === panel.location ? AppRouter.location : panel.location
        selectedTooth: SelectedToothProvider.fdi
        isArabic: AppLocale.isArabic
        role: AuthNotifier.state.hasUser ? AuthNotifier.state.user.role : null
    }

    // The toggle comes first in the focus chain, the rows after it from the
    // top; drawn bottom-up: the toggle, then the rows above it.
    Item {
        id: column
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: panel.lift
        implicitWidth: Math.max(toggle.width, card.visible ? card.width : 0)
        implicitHeight: toggle.height + (card.visible ? card.height + 12 : 0)
        width: implicitWidth
        height: implicitHeight

        AbstractButton {
            id: toggle
            objectName: "quickActionsToggle"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            implicitWidth: panel.toggleWidth
            implicitHeight: panel.toggleWidth
            activeFocusOnTab: true
            focusPolicy: Qt.StrongFocus
            focus: true
            readonly property string tip: dial.open
                ? (AppLocale.isArabic ? "إغلاق الإجراءات السريعة" : "Close quick actions")
                : (AppLocale.isArabic ? "الإجراءات السريعة" : "Quick actions")
            Accessible.role: Accessible.Button
            Accessible.name: tip
            // Only while closed: open, the tip would cover the row above it.
            ToolTip.visible: hovered && !dial.open
            ToolTip.delay: 500
            ToolTip.text: tip
            onClicked: panel.toggleQuickActions()

            background: Rectangle {
                radius: width / 2
                color: dial.open ? AppTheme.nearBlack : AppTheme.dangerStrong
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            contentItem: Item {
                MaterialIcon {
                    objectName: "toggleIcon"
                    anchors.centerIn: parent
                    name: "add"
                    size: 28
                    color: AppTheme.onColor
                    rotation: dial.open ? 45 : 0
                    Behavior on rotation {
                        NumberAnimation {
                            duration: 220
                            easing.type: Easing.BezierSpline
                            easing.bezierCurve: [0.68, -0.55, 0.265, 1.55, 1, 1]
                        }
                    }
                }
            }
            FocusRing { controlRadius: 28 }
        }

        Rectangle {
            id: card
            objectName: "quickActionsCard"
            visible: dial.open
            anchors.right: parent.right
            anchors.bottom: toggle.top
            anchors.bottomMargin: 12
            readonly property real barRoom: list.overflows ? panel.cueHeight + 4 : 0
            width: list.width + 2 * panel.cardPadding + barRoom
            height: list.height + 2 * panel.cardPadding
            radius: 16
            color: AppTheme.surface
            border.color: AppTheme.border
            opacity: Math.max(0, Math.min(1, dial.curvedValue))

            // The arrows at the ends of the scroll bar: drawn where rows lie
            // beyond that end, a click scrolls a page that way (the keyboard
            // reaches every row with Tab).
            Repeater {
                model: [true, false]
                delegate: MaterialIcon {
                    required property bool modelData
                    readonly property bool above: modelData
                    objectName: above ? "quickActionsMoreAbove" : "quickActionsMoreBelow"
                    visible: list.overflows && (above ? !list.atYBeginning : !list.atYEnd)
                    x: panel.cardPadding
                    y: above ? list.y : list.y + list.height - height
                    name: above ? "expand_less" : "expand_more"
                    size: panel.cueHeight
                    color: AppTheme.mutedText
                    Accessible.ignored: true
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -4
                        onClicked: list.contentY = parent.above ? Math.max(0, list.contentY - list.height)
                                                                : Math.min(list.contentHeight - list.height,
                                                                           list.contentY + list.height)
                    }
                }
            }

            Flickable {
                id: list
                objectName: "quickActionsList"
                visible: dial.open
                x: panel.cardPadding + card.barRoom
                y: panel.cardPadding
                width: rows.implicitWidth
                // Every row while they fit; else the whole rows the room holds.
                height: Math.min(rows.implicitHeight, panel.wholeRowsHeight(panel.maxListHeight - 2 * panel.cardPadding))
                contentWidth: rows.implicitWidth
                contentHeight: rows.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                // It opens at its first row; while rows lie beyond its height its
                // scroll bar stays shown at its side, a cue that more follow.
                readonly property bool overflows: contentHeight > height + 0.5
                function ensureVisible(item) {
                    if (item.y < contentY)
                        contentY = item.y
                    else if (item.y + item.height > contentY + height)
                        contentY = item.y + item.height - height
                }
                onVisibleChanged: if (visible) contentY = 0
                ScrollBar.vertical: ScrollBar {
                    id: bar
                    objectName: "quickActionsScrollBar"
                    parent: card
                    x: panel.cardPadding + (panel.cueHeight - width) / 2
                    y: list.y + panel.cueHeight
                    height: list.height - 2 * panel.cueHeight
                    policy: list.overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                Column {
                    id: rows
                    spacing: panel.rowSpacing
                    Repeater {
                        model: dial.open ? actions : null
                        delegate: AbstractButton {
                            id: row
                            required property int index
                            required property string label
                            required property string labelEn
                            required property string iconName
                            required property color actionColor
                            required property bool offered

                            objectName: "quickAction_" + labelEn
                            x: rows.width - width
                            implicitWidth: rowContent.implicitWidth
                            implicitHeight: panel.rowHeight
                            activeFocusOnTab: true
                            focusPolicy: Qt.StrongFocus
                            scale: dial.curvedValue
                            opacity: Math.max(0, Math.min(1, dial.curvedValue))
                            transformOrigin: Item.Center
                            Accessible.name: label
                            Accessible.description: offered ? "" : (AppLocale.isArabic ? "هذا الإجراء غير متاح هنا"
                                                                                         : "Not available here")
                            onActiveFocusChanged: if (activeFocus) list.ensureVisible(row)
                            onClicked: panel.runAction(index, visualFocus)

                            contentItem: Row {
                                id: rowContent
                                spacing: 10
                                layoutDirection: Qt.LeftToRight

                                Rectangle {
                                    objectName: "labelChip"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: chipText.implicitWidth + 24
                                    height: chipText.implicitHeight + 14
                                    radius: height / 2
                                    color: AppTheme.surface
                                    border.color: row.hovered ? row.actionColor : AppTheme.border
                                    AppText {
                                        id: chipText
                                        anchors.centerIn: parent
                                        text: row.label
                                        wrapMode: Text.NoWrap
                                        textStyle: AppTheme.bodyMedium
                                        font.weight: Font.Bold
                                        color: row.offered ? AppTheme.textColor : AppTheme.mutedText
                                    }
                                }
                                Rectangle {
                                    objectName: "iconCircle"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 44
                                    height: 44
                                    radius: 22
                                    // Greyed where the location lacks what the shortcut acts on.
                                    color: row.offered ? row.actionColor : AppTheme.textFaint
                                    MaterialIcon {
                                        anchors.centerIn: parent
                                        name: row.iconName
                                        size: 22
                                        color: AppTheme.onColor
                                    }
                                }
                            }
                            FocusRing { controlRadius: 22 }
                        }
                    }
                }
            }
        }
    }
}
