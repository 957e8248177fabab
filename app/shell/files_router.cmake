list(APPEND APP_SOURCES
    shell/app_router.h shell/app_router.cpp
)
list(APPEND APP_QML
    shell/AppShell.qml
    shell/RoutePlaceholder.qml
    shell/RouteErrorPage.qml
)
