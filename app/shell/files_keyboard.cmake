# Keyboard use of the shared controls: Return and Enter on a focused button,
# and the focus ring.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    shell/button_enter_keys.h shell/button_enter_keys.cpp
)
list(APPEND APP_QML
    shell/FocusRing.qml
)
