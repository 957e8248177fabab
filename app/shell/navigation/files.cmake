# The main shell's navigation: destinations, top-bar actions, the top bar, sidebar, drawer and
# bottom bar.
list(APPEND APP_SOURCES
    shell/navigation/nav_destinations.h shell/navigation/nav_destinations.cpp
    shell/navigation/shell_actions.h shell/navigation/shell_actions.cpp
)
list(APPEND APP_QML
    shell/navigation/ShellAvatar.qml
    shell/navigation/ShellBottomBar.qml
    shell/navigation/ShellDrawer.qml
    shell/navigation/ShellSidebar.qml
    shell/navigation/ShellTopBar.qml
)
