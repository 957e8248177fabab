# The front desk: its repository, state and notifier, the screen with its queue board, the
# waiting-room TV, the row dialogs with their launchers and the walk-in registration.
list(APPEND APP_SOURCES
    reception/front_desk/follow_up_controller.h reception/front_desk/follow_up_controller.cpp
    reception/front_desk/front_desk_actions.h reception/front_desk/front_desk_actions.cpp
    reception/front_desk/front_desk_notifier.h reception/front_desk/front_desk_notifier.cpp
    reception/front_desk/front_desk_repository.h reception/front_desk/front_desk_repository.cpp
    reception/front_desk/front_desk_state.h reception/front_desk/front_desk_state.cpp
    reception/front_desk/insurance_check_controller.h reception/front_desk/insurance_check_controller.cpp
    reception/front_desk/patient_quick_edit.h reception/front_desk/patient_quick_edit.cpp
    reception/front_desk/queue_board_model.h reception/front_desk/queue_board_model.cpp
    reception/front_desk/quick_add_patient_controller.h reception/front_desk/quick_add_patient_controller.cpp
    reception/front_desk/reception_launchers.h reception/front_desk/reception_launchers.cpp
    reception/front_desk/row_sheet_controller.h reception/front_desk/row_sheet_controller.cpp
    reception/front_desk/triage_vitals_controller.h reception/front_desk/triage_vitals_controller.cpp
)
list(APPEND APP_QML
    reception/front_desk/AppointmentFollowUpSheet.qml
    reception/front_desk/DoctorFilterChips.qml
    reception/front_desk/FollowUpActionRow.qml
    reception/front_desk/FollowUpTimePicker.qml
    reception/front_desk/FollowUpValueRow.qml
    reception/front_desk/FrontDeskScreen.qml
    reception/front_desk/FrontDeskView.qml
    reception/front_desk/InsuranceCheckDialog.qml
    reception/front_desk/PatientLookupTab.qml
    reception/front_desk/PatientQuickEditSheet.qml
    reception/front_desk/QueueBoardTab.qml
    reception/front_desk/QueueCountsCard.qml
    reception/front_desk/QueueEmptyCard.qml
    reception/front_desk/QueueRowCard.qml
    reception/front_desk/QueueRowMenu.qml
    reception/front_desk/QueueSourceNotice.qml
    reception/front_desk/QueueTvDisplay.qml
    reception/front_desk/QueueTvDisplayScreen.qml
    reception/front_desk/QuickAddPatientDialog.qml
    reception/front_desk/TriageVitalsSheet.qml
    reception/front_desk/TvDisplayClock.qml
    reception/front_desk/TvNowServingCard.qml
    reception/front_desk/TvWaitingCard.qml
)
