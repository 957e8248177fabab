# The root window: RootApp with its snack bar and overlay hosts and the presented-frames counter.
list(APPEND APP_SOURCES
    shell/root/presented_frames.h shell/root/presented_frames.cpp
)
list(APPEND APP_QML
    shell/root/OverlayHost.qml
    shell/root/OverlayPopup.qml
    shell/root/RootApp.qml
    shell/root/SnackBarHost.qml
)
