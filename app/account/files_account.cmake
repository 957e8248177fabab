# Registration, profile, staff dialogs, code blue and the formularies screen.
list(APPEND APP_SOURCES
    account/dialog_controller.h account/dialog_controller.cpp
    account/file_picker.h account/file_picker.cpp
    account/staff_administration.h account/staff_administration.cpp
    account/profile_settings.h account/profile_settings.cpp
    account/registration.h account/registration.cpp
    account/essential_formulary.h account/essential_formulary.cpp
)
list(APPEND APP_QML
    account/AccountIcon.qml
    account/AccountField.qml
    account/LabelledCombo.qml
    account/OverlayPresence.qml
    account/RoundPicture.qml
    account/SmallRing.qml
    account/StaffDialogHeader.qml
    account/AddDentistDialog.qml
    account/HireReceptionistDialog.qml
    account/CodeBlueDialog.qml
    account/RegistrationScreen.qml
    account/ProfileSettingsScreen.qml
    account/ChangePasswordDialog.qml
    account/FormulariesCatalogScreen.qml
)
