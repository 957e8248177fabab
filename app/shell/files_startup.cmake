# Start-up, language, editions, theme and the shared UI helpers.
# The generated QML type registrations include these headers by bare name.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    shell/brand_config.h shell/brand_config.cpp
    shell/data_folder.h shell/data_folder.cpp
    shell/app_fonts.h shell/app_fonts.cpp
    shell/ui_helpers.h shell/ui_helpers.cpp
    shell/text_line_height.h shell/text_line_height.cpp
)
set(_shell_singletons shell/AppTheme.qml)
set_source_files_properties(${_shell_singletons} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND APP_QML
    ${_shell_singletons}
    shell/TextStyle.qml
    shell/AppText.qml
    shell/AppIcon.qml
    shell/AppCard.qml
    shell/DiagonalGradientFill.qml
    shell/SheetDragHandle.qml
    shell/KeepFocusInView.qml
    shell/PrimaryButton.qml
    shell/OutlineButton.qml
    shell/AppTextField.qml
    shell/AppChip.qml
    shell/PlainComboItem.qml
    shell/AppBar.qml
    shell/AppDialog.qml
    shell/BrandLogo.qml
    shell/BrandedTitle.qml
    shell/LoadingIndicator.qml
    shell/LoadingSpinner.qml
    shell/LinearProgressBar.qml
    shell/ErrorText.qml
    shell/CenteredErrorText.qml
    shell/ArabicErrorLabel.qml
    shell/EmptyBox.qml
    shell/SmallListGap.qml
    shell/ListGapSeparator.qml
    shell/ListGapSeparatorWide.qml
    shell/SnackBarHost.qml
    shell/OverlayHost.qml
    shell/OverlayPopup.qml
    shell/StartupFailurePage.qml
)
