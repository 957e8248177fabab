# Start-up: the splash with its start-up sequence and the start-up failure page.
list(APPEND APP_SOURCES
    shell/startup/splash_sequence.h shell/startup/splash_sequence.cpp
)
list(APPEND APP_QML
    shell/startup/SplashContent.qml
    shell/startup/SplashScreen.qml
    shell/startup/StartupFailurePage.qml
)
