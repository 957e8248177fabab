list(APPEND APP_QML
    shell/RootApp.qml
    shell/RouterView.qml
)
