# The quick actions panel and its actions.
list(APPEND APP_SOURCES
    shell/quick_actions/quick_actions.h shell/quick_actions/quick_actions.cpp
)
list(APPEND APP_QML
    shell/quick_actions/QuickActionsPanel.qml
)
