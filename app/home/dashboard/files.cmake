# The dentist home: the doctor's day, its queue actions and the dashboard.
list(APPEND APP_SOURCES
    home/dashboard/dentist_queue_actions_notifier.h home/dashboard/dentist_queue_actions_notifier.cpp
    home/dashboard/doctor_day.h home/dashboard/doctor_day.cpp
    home/dashboard/doctor_today_provider.h home/dashboard/doctor_today_provider.cpp
    home/dashboard/home_patient_cards.h home/dashboard/home_patient_cards.cpp
)
list(APPEND APP_QML
    home/dashboard/DentistHomeScreen.qml
    home/dashboard/HomeBanner.qml
    home/dashboard/HomeFigureTile.qml
    home/dashboard/HomeHubTile.qml
    home/dashboard/HomeIconLabel.qml
    home/dashboard/HomeKeyFigures.qml
    home/dashboard/HomePatientCard.qml
    home/dashboard/HomeQueueRow.qml
    home/dashboard/HomeStatusChip.qml
)
