# Start-up: brand configuration, the data folder, fonts and the icon font, the splash with its
# start-up sequence and the start-up failure page.
list(APPEND APP_SOURCES
    shell/startup/app_fonts.h shell/startup/app_fonts.cpp
    shell/startup/brand_config.h shell/startup/brand_config.cpp
    shell/startup/data_folder.h shell/startup/data_folder.cpp
    shell/startup/icon_font.h shell/startup/icon_font.cpp
    shell/startup/splash_sequence.h shell/startup/splash_sequence.cpp
)
list(APPEND APP_QML
    shell/startup/SplashContent.qml
    shell/startup/SplashScreen.qml
    shell/startup/StartupFailurePage.qml
)
