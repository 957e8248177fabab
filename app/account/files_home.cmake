# The dentist home: the doctor's day, its queue actions and the dashboard.
# The type registrations generated for QML include these headers by bare name.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    account/doctor_day.h account/doctor_day.cpp
    account/doctor_day_provider.h account/doctor_day_provider.cpp
    account/doctor_day_actions.h account/doctor_day_actions.cpp
    account/home_links.h account/home_links.cpp
    account/home_patient_cards.h account/home_patient_cards.cpp
)
list(APPEND APP_QML
    account/DentistHomeScreen.qml
    account/HomeBanner.qml
    account/HomeKeyFigures.qml
    account/HomeFigureTile.qml
    account/HomeQueueRow.qml
    account/HomePatientCard.qml
    account/HomeHubTile.qml
    account/HomeStatusChip.qml
    account/HomeIconLabel.qml
)
