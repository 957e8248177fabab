# The clinical cockpit: its screen, the procedure pathway sheets and their
# notifier, the tooth dossier, the chair-side session timer and the patient
# picker helpers that the screens choosing a patient share.
list(APPEND APP_SOURCES
    clinical/pathway_sheets.h clinical/pathway_sheets.cpp
    clinical/procedure_workflow.h clinical/procedure_workflow.cpp
    clinical/tooth_history.h clinical/tooth_history.cpp
    clinical/patient_picker.h clinical/patient_picker.cpp
    clinical/patient_list_controller.h clinical/patient_list_controller.cpp
    clinical/session_timer.h clinical/session_timer.cpp
    clinical/clinical_cockpit.h clinical/clinical_cockpit.cpp
)
list(APPEND APP_QML
    clinical/ClinicalCockpitScreen.qml
    clinical/CockpitHeader.qml
    clinical/ClinicalGuideCard.qml
    clinical/FavoriteProceduresRow.qml
    clinical/ClinicalPathwaysCard.qml
    clinical/CockpitActionGrid.qml
    clinical/RegisteredPatientsSwitch.qml
    clinical/SessionTimerBar.qml
    clinical/PathwaySheet.qml
    clinical/ToothDossierSheet.qml
)
