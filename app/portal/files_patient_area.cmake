# The patient's own area: the health dossier, the emergency card, the family
# vault and a dependant's dossier, the vitals tracker, the dose log, the
# immunization schedule and the health passport.
list(APPEND APP_SOURCES
    portal/portal_records.h portal/portal_records.cpp
    portal/portal_providers.h portal/portal_providers.cpp
    portal/portal_forms.h portal/portal_forms.cpp
    portal/health_passport.h portal/health_passport.cpp
)
list(APPEND APP_QML
    portal/PortalEntryCard.qml
    portal/PortalLoadState.qml
    portal/PortalFab.qml
    portal/HealthDossierScreen.qml
    portal/EmergencyIdScreen.qml
    portal/FamilyVaultScreen.qml
    portal/AddDependentDialog.qml
    portal/DependentDossierScreen.qml
    portal/VitalsTrackerScreen.qml
    portal/LogVitalSheet.qml
    portal/MedicationAdherenceScreen.qml
    portal/LogDoseSheet.qml
    portal/VaccinationScheduleScreen.qml
    portal/HealthPassportSheet.qml
)
