# The clinical cockpit: its screen, the procedure pathway sheets with their notifier and launchers,
# the tooth dossier and the chair-side session timer.
list(APPEND APP_SOURCES
    clinical/cockpit/clinical_cockpit_controller.h clinical/cockpit/clinical_cockpit_controller.cpp
    clinical/cockpit/pathway_launchers.h clinical/cockpit/pathway_launchers.cpp
    clinical/cockpit/pathway_sheets.h clinical/cockpit/pathway_sheets.cpp
    clinical/cockpit/procedure_workflow_notifier.h clinical/cockpit/procedure_workflow_notifier.cpp
    clinical/cockpit/session_timer.h clinical/cockpit/session_timer.cpp
    clinical/cockpit/tooth_history.h clinical/cockpit/tooth_history.cpp
)
list(APPEND APP_QML
    clinical/cockpit/ClinicalCockpitScreen.qml
    clinical/cockpit/ClinicalGuideCard.qml
    clinical/cockpit/ClinicalPathwaysCard.qml
    clinical/cockpit/CockpitActionGrid.qml
    clinical/cockpit/CockpitHeader.qml
    clinical/cockpit/FavoriteProceduresRow.qml
    clinical/cockpit/PathwaySheet.qml
    clinical/cockpit/RegisteredPatientsSwitch.qml
    clinical/cockpit/SessionTimerBar.qml
    clinical/cockpit/ToothDossierSheet.qml
)
