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
// Arabic.
Item {
    id: shell
    objectName: "appShell"

    property Item child
    property string location
    property bool sidebarCollapsed: false

    readonly property var auth: AuthNotifier.state
    readonly property bool hasUser: auth.hasUser
    readonly property var user: auth.user
    readonly property bool signedIn: auth.isAuthenticated && hasUser
    readonly property bool isPatient: hasUser && user.role.trim().toUpperCase() === "PATIENT"
    readonly property var entries: NavDestinations.forRole(hasUser ? user.role : null)
    readonly property int selectedIndex: NavDestinations.selectedIndex(location, entries)

    readonly property string layoutKind: width >= 1024 ? "wide" : width >= 650 ? "medium" : "narrow"
    readonly property bool wide: layoutKind === "wide"

    onChildChanged: {
        if (child) {
            child.parent = body
            child.anchors.fill = body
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
            isPatient: shell.isPatient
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
        objectName: "quickActions"
        location: shell.location
        x: bodyRow.x + body.x + body.width - width - 24
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24 + (bottomBar.visible ? bottomBar.height : 0)
        listRoom: shell.height - anchors.bottomMargin - lift - toggleSpan - topBar.height - 12
    }

    ShellDrawer {
        id: drawer
        objectName: "drawer"
        interactive: !shell.wide
        entries: shell.entries
        selectedIndex: shell.selectedIndex
        signedInUser: shell.hasUser
        isPatient: shell.isPatient
        fullName: shell.hasUser ? shell.user.fullName : ""
        clinicName: shell.hasUser ? shell.user.clinicName : ""
    }

    onWideChanged: if (wide) drawer.close()
}
