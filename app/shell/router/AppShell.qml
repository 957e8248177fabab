import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import app

// The frame of the shell routes. It holds `child`, the inner stack of the
// current shell route's pages, and knows `location`, the current path
// without its query. It stays while the user moves between shell routes.
//
// At 1024 px and wider a collapsible sidebar lists the entries of the user's
// role; narrower, a drawer and a bottom bar do. The top bar carries the
// brand, the quick tools and the account; the quick-actions panel floats at
// the bottom right corner of the page in both languages (its rows keep one
// physical arrangement), clear of the sidebar, which stands on the right in
// Arabic; the page keeps a strip at its right free for the toggle.
Item {
    id: shell
    objectName: "appShell"

    property Item child
    property string location
    property bool sidebarCollapsed: false

    readonly property authState auth: AuthNotifier.state
    readonly property bool hasUser: auth.hasUser
    readonly property userProfile user: auth.user
    readonly property bool signedIn: auth.isAuthenticated && hasUser
    readonly property var role: hasUser ? user.role : null
    readonly property list<navDestination> entries: NavDestinations.forRole(role)
    readonly property bool offersWalkIn: NavDestinations.offersWalkIn(role)
    readonly property bool offersVoiceScribe: NavDestinations.offersVoiceScribe(role)
    readonly property int selectedIndex: NavDestinations.selectedIndex(location, entries)

    readonly property string layoutKind: width >= 1024 ? "wide" : width >= 650 ? "medium" : "narrow"
    readonly property bool wide: layoutKind === "wide"

    // The strip at the right of the page that the quick-actions toggle
    // floats over: the page is laid out beside it, so the toggle never covers
    // a row, a chip or a heading, at any height of the window.
    readonly property real quickActionsGutter: quickActions.visible
                                               ? quickActions.toggleWidth + quickActions.edgeMargin + 8 : 0

    onChildChanged: {
        if (child) {
            child.parent = pageSlot
            child.anchors.fill = pageSlot
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ShellTopBar {
            id: topBar
            objectName: "topBar"
            Layout.fillWidth: true
            wide: shell.wide
            showClinicName: shell.layoutKind !== "narrow"
            compact: shell.layoutKind === "narrow"
            showMenuButton: !shell.wide
            signedIn: shell.signedIn
            offersWalkIn: shell.offersWalkIn
            offersVoiceScribe: shell.offersVoiceScribe
            fullName: shell.hasUser ? shell.user.fullName : ""
            clinicName: shell.hasUser ? shell.user.clinicName : ""
            avatarUrl: shell.hasUser ? ShellActions.avatarUrl(shell.user) : ""
            onMenuRequested: drawer.open()
        }

        RowLayout {
            id: bodyRow
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            ShellSidebar {
                id: sidebar
                objectName: "sidebar"
                visible: shell.wide
                Layout.fillHeight: true
                Layout.preferredWidth: width
                entries: shell.entries
                selectedIndex: shell.selectedIndex
                collapsed: shell.sidebarCollapsed
                onToggleRequested: shell.sidebarCollapsed = !shell.sidebarCollapsed
            }

            Item {
                id: body
                objectName: "shellBody"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true

                // Placed by x, which mirroring leaves alone: the gutter stays
                // at the right in both languages, where the toggle stands.
                Item {
                    id: pageSlot
                    objectName: "pageSlot"
                    x: 0
                    y: 0
                    width: Math.max(0, body.width - shell.quickActionsGutter)
                    height: body.height
                }
            }
        }

        ShellBottomBar {
            id: bottomBar
            objectName: "bottomBar"
            visible: !shell.wide
            Layout.fillWidth: true
            entries: shell.entries
            selectedIndex: shell.selectedIndex
        }
    }

    QuickActionsPanel {
        id: quickActions
        objectName: "quickActions"
        readonly property real edgeMargin: 24
        location: shell.location
        x: bodyRow.x + body.x + body.width - width - edgeMargin
        anchors.bottom: parent.bottom
        anchors.bottomMargin: edgeMargin + (bottomBar.visible ? bottomBar.height : 0)
        // The rows stay below the top bar and below a page's own app bar
        // (as high as AppBar), whose back button and actions stand at its ends.
        readonly property real pageBarHeight: 56
        listRoom: shell.height - anchors.bottomMargin - lift - toggleSpan - topBar.height - pageBarHeight - 12
    }

    ShellDrawer {
        id: drawer
        objectName: "drawer"
        interactive: !shell.wide
        entries: shell.entries
        selectedIndex: shell.selectedIndex
        signedInUser: shell.hasUser
        offersWalkIn: shell.offersWalkIn
        fullName: shell.hasUser ? shell.user.fullName : ""
        clinicName: shell.hasUser ? shell.user.clinicName : ""
    }

    onWideChanged: if (wide) drawer.close()
}
