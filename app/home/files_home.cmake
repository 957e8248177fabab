# The dentist home: the doctor's day, its queue actions and the dashboard.
# The type registrations generated for QML include these headers by bare name.
include_directories("${CMAKE_CURRENT_LIST_DIR}")
list(APPEND APP_SOURCES
    home/doctor_day.h home/doctor_day.cpp
    home/doctor_day_provider.h home/doctor_day_provider.cpp
    home/doctor_day_actions.h home/doctor_day_actions.cpp
    home/home_links.h home/home_links.cpp
    home/home_patient_cards.h home/home_patient_cards.cpp
)
list(APPEND APP_QML
    home/DentistHomeScreen.qml
    home/HomeBanner.qml
    home/HomeKeyFigures.qml
    home/HomeFigureTile.qml
    home/HomeQueueRow.qml
    home/HomePatientCard.qml
    home/HomeHubTile.qml
    home/HomeStatusChip.qml
    home/HomeIconLabel.qml
)
