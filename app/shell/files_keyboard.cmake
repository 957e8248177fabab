# Keyboard and screen-reader use of the shared controls: Return and Enter on a
# focused button, the focus ring, and passwords kept out of the accessibility tree.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    shell/button_enter_keys.h shell/button_enter_keys.cpp
    shell/password_accessibility.h shell/password_accessibility.cpp
)
list(APPEND APP_QML
    shell/FocusRing.qml
)
