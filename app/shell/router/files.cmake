# The route table, the router view, the shell page and the route placeholder and error pages.
list(APPEND APP_SOURCES
    shell/router/app_router.h shell/router/app_router.cpp
)
list(APPEND APP_QML
    shell/router/AppShell.qml
    shell/router/RouteErrorPage.qml
    shell/router/RoutePlaceholder.qml
    shell/router/RouterView.qml
)
