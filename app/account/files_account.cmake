# Registration, profile, staff dialogs, code blue and the formularies screen.
list(APPEND APP_SOURCES
    account/dialog_controller.h account/dialog_controller.cpp
    account/file_picker.h account/file_picker.cpp
    account/staff_administration.h account/staff_administration.cpp
    account/profile_settings.h account/profile_settings.cpp
    account/essential_formulary.h account/essential_formulary.cpp
)
list(APPEND APP_QML
)
