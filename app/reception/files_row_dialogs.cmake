# The front desk's row dialogs and the walk-in registration.
list(APPEND APP_SOURCES
    reception/patient_links.h reception/patient_links.cpp
    reception/row_sheet_controller.h reception/row_sheet_controller.cpp
    reception/quick_add_patient.h reception/quick_add_patient.cpp
    reception/triage_vitals.h reception/triage_vitals.cpp
    reception/patient_quick_edit.h reception/patient_quick_edit.cpp
    reception/insurance_check.h reception/insurance_check.cpp
    reception/appointment_follow_up.h reception/appointment_follow_up.cpp
)
list(APPEND APP_QML
    reception/QuickAddPatientDialog.qml
    reception/TriageVitalsSheet.qml
    reception/PatientQuickEditSheet.qml
    reception/InsuranceCheckDialog.qml
    reception/AppointmentFollowUpSheet.qml
    reception/FollowUpDatePicker.qml
    reception/FollowUpTimePicker.qml
    reception/RowSheetHeader.qml
    reception/FollowUpActionRow.qml
    reception/FollowUpValueRow.qml
)
