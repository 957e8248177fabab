# The staff dialogs (add a dentist, hire a receptionist) and the code blue alert.
list(APPEND APP_SOURCES
    account/staff/staff_administration.h account/staff/staff_administration.cpp
)
list(APPEND APP_QML
    account/staff/AddDentistDialog.qml
    account/staff/CodeBlueDialog.qml
    account/staff/HireReceptionistDialog.qml
)
