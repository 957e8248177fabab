# The shared controls and the theme (AppText, AppCard, PrimaryButton, AppDialog, ...), the brand
# marks, the fonts and the icon font, language, snack bars, overlays, typed numbers, the focus ring
# and keyboard helpers, navigation and the emergency call, and the generic widgets the features
# share.
list(APPEND APP_SOURCES
    ui/app_fonts.h ui/app_fonts.cpp
    ui/brand_config.h ui/brand_config.cpp
    ui/button_enter_keys.h ui/button_enter_keys.cpp
    ui/emergency_call.h ui/emergency_call.cpp
    ui/file_picker.h ui/file_picker.cpp
    ui/focus_return.h ui/focus_return.cpp
    ui/icon_font.h ui/icon_font.cpp
    ui/locale_notifier.h ui/locale_notifier.cpp
    ui/navigation.h ui/navigation.cpp
    ui/overlays.h ui/overlays.cpp
    ui/password_accessibility.h ui/password_accessibility.cpp
    ui/path_painter.h ui/path_painter.cpp
    ui/qr_code.h ui/qr_code.cpp
    ui/snack_bar.h ui/snack_bar.cpp
    ui/text_line_height.h ui/text_line_height.cpp
    ui/ui_helpers.h ui/ui_helpers.cpp
)
set_source_files_properties(ui/AppTheme.qml ui/TabKeys.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
list(APPEND APP_QML
    ui/AccountField.qml
    ui/AccountIcon.qml
    ui/AppBar.qml
    ui/AppCard.qml
    ui/AppChip.qml
    ui/AppComboBox.qml
    ui/AppDialog.qml
    ui/AppIcon.qml
    ui/AppText.qml
    ui/AppTextField.qml
    ui/AppTheme.qml
    ui/ArabicErrorLabel.qml
    ui/BrandLogo.qml
    ui/ChipStrip.qml
    ui/BrandLogoCircle.qml
    ui/BrandedTitle.qml
    ui/CenteredErrorText.qml
    ui/DiagonalGradientFill.qml
    ui/EmptyBox.qml
    ui/ErrorText.qml
    ui/FloatingActionButton.qml
    ui/FloatingLabel.qml
    ui/FocusRing.qml
    ui/FormScroller.qml
    ui/FollowUpDatePicker.qml
    ui/GridIcon.qml
    ui/KeepFocusInView.qml
    ui/KeepFocusNearby.qml
    ui/LinearProgressBar.qml
    ui/ListGapSeparator.qml
    ui/ListGapSeparatorWide.qml
    ui/LoadingIndicator.qml
    ui/LoadingSpinner.qml
    ui/MaterialIcon.qml
    ui/NotesArea.qml
    ui/OpsActionDialog.qml
    ui/OutlineButton.qml
    ui/OverlayPresence.qml
    ui/PlanIconButton.qml
    ui/PrimaryButton.qml
    ui/QrCode.qml
    ui/RoundPicture.qml
    ui/RowSheetHeader.qml
    ui/RowTabWalk.qml
    ui/SheetDragHandle.qml
    ui/SmallListGap.qml
    ui/SmallRing.qml
    ui/StaffDialogHeader.qml
    ui/TabKeys.qml
    ui/TextStyle.qml
)
# The shared controls of every screen.
list(APPEND APP_QML
    ui/AppBarButton.qml
    ui/SearchField.qml
    ui/BottomSheetFrame.qml
    ui/ButtonLabel.qml
)
