# The patient's own area: the health dossier, the emergency card, the family vault, the vitals
# tracker, the dose log, the immunization schedule, the health passport and the launchers of its
# sheets.
list(APPEND APP_SOURCES
    portal/patient_area/health_passport.h portal/patient_area/health_passport.cpp
    portal/patient_area/portal_forms.h portal/patient_area/portal_forms.cpp
    portal/patient_area/portal_launchers.h portal/patient_area/portal_launchers.cpp
    portal/patient_area/portal_providers.h portal/patient_area/portal_providers.cpp
    portal/patient_area/portal_records.h portal/patient_area/portal_records.cpp
)
list(APPEND APP_QML
    portal/patient_area/AddDependentDialog.qml
    portal/patient_area/DependentDossierScreen.qml
    portal/patient_area/EmergencyIdScreen.qml
    portal/patient_area/FamilyVaultScreen.qml
    portal/patient_area/HealthDossierScreen.qml
    portal/patient_area/HealthPassportSheet.qml
    portal/patient_area/LogDoseSheet.qml
    portal/patient_area/LogVitalSheet.qml
    portal/patient_area/MedicationAdherenceScreen.qml
    portal/patient_area/PortalEntryCard.qml
    portal/patient_area/PortalFab.qml
    portal/patient_area/PortalLoadState.qml
    portal/patient_area/VaccinationScheduleScreen.qml
    portal/patient_area/VitalsTrackerScreen.qml
)
