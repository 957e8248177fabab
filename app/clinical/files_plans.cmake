# Treatment plans: the plan records and their writes, the plan builder, the
# plans screen with its patient picker, and the consent signature pad.
list(APPEND APP_SOURCES
    clinical/patient_picker.h clinical/patient_picker.cpp
    clinical/treatment_plan_records.h clinical/treatment_plan_records.cpp
    clinical/treatment_plan_actions.h clinical/treatment_plan_actions.cpp
    clinical/plan_builder_model.h clinical/plan_builder_model.cpp
    clinical/treatment_plans_screen.h clinical/treatment_plans_screen.cpp
    clinical/consent_signature_pad.h clinical/consent_signature_pad.cpp
)
list(APPEND APP_QML
    clinical/TreatmentPlansScreen.qml
    clinical/PlanCard.qml
    clinical/TreatmentPlanCreateDialog.qml
    clinical/ConsentSignaturePad.qml
    clinical/PlanIconButton.qml
    clinical/PlanDialogHeader.qml
)
