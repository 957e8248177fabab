list(APPEND APP_SOURCES
    shell/app_scope.h shell/app_scope.cpp
)
list(APPEND APP_QML
    shell/RootApp.qml
    shell/RouterView.qml
)
