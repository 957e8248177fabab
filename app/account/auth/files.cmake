# The signed-in user: the auth state and notifier, the sign-in screen and its defaults, registration
# and the profile settings.
list(APPEND APP_SOURCES
    account/auth/auth_notifier.h account/auth/auth_notifier.cpp
    account/auth/auth_state.h account/auth/auth_state.cpp
    account/auth/profile_settings.h account/auth/profile_settings.cpp
    account/auth/registration_controller.h account/auth/registration_controller.cpp
    account/auth/sign_in_defaults.h account/auth/sign_in_defaults.cpp
)
list(APPEND APP_QML
    account/auth/ChangePasswordDialog.qml
    account/auth/ProfileSettingsScreen.qml
    account/auth/RegistrationScreen.qml
    account/auth/SignInBrandPanel.qml
    account/auth/SignInScreen.qml
)
