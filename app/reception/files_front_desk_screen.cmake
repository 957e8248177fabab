# The front desk screen, its queue board and the waiting-room TV.
list(APPEND APP_SOURCES
    reception/queue_board_model.h reception/queue_board_model.cpp
    reception/front_desk_actions.h reception/front_desk_actions.cpp
)
list(APPEND APP_QML
    reception/FrontDeskScreen.qml
    reception/FrontDeskView.qml
    reception/QueueBoardTab.qml
    reception/QueueRowCard.qml
    reception/QueueRowMenu.qml
    reception/QueueCountsCard.qml
    reception/QueueEmptyCard.qml
    reception/QueueSourceNotice.qml
    reception/DoctorFilterChips.qml
    reception/PatientLookupTab.qml
    reception/QueueTvDisplayScreen.qml
    reception/QueueTvDisplay.qml
    reception/TvDisplayClock.qml
    reception/TvNowServingCard.qml
    reception/TvWaitingCard.qml
)
