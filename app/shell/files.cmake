list(APPEND APP_QML
    shell/RootApp.qml
    shell/RootContent.qml
    shell/RouterView.qml
)
