# The sign-in screen and the values its form starts with.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    account/sign_in_defaults.h account/sign_in_defaults.cpp
)
list(APPEND APP_QML
    account/SignInScreen.qml
    account/SignInBrandPanel.qml
)
