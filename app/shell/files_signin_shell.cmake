# The splash with its start-up sequence, the main shell with its navigation
# list and top-bar actions, and the icon font they draw with.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    shell/nav_destinations.h shell/nav_destinations.cpp
    shell/shell_actions.h shell/shell_actions.cpp
    shell/shell_icon_font.h shell/shell_icon_font.cpp
    shell/splash_sequence.h shell/splash_sequence.cpp
    shell/presented_frames.h shell/presented_frames.cpp
    shell/quick_actions.h shell/quick_actions.cpp
)
list(APPEND APP_QML
    shell/SplashScreen.qml
    shell/SplashContent.qml
    shell/QuickActionsPanel.qml
    shell/MaterialIcon.qml
    shell/BrandLogoCircle.qml
    shell/ShellTopBar.qml
    shell/ShellSidebar.qml
    shell/ShellDrawer.qml
    shell/ShellBottomBar.qml
    shell/ShellAvatar.qml
)
