# Treatment plans: the plan records and their writes, the plan builder, the plans screen and the
# consent signature pad.
list(APPEND APP_SOURCES
    clinical/plans/consent_signature_pad.h clinical/plans/consent_signature_pad.cpp
    clinical/plans/plan_builder_model.h clinical/plans/plan_builder_model.cpp
    clinical/plans/treatment_plan_actions.h clinical/plans/treatment_plan_actions.cpp
    clinical/plans/treatment_plan_records.h clinical/plans/treatment_plan_records.cpp
    clinical/plans/treatment_plans_screen.h clinical/plans/treatment_plans_screen.cpp
)
list(APPEND APP_QML
    clinical/plans/ConsentSignaturePad.qml
    clinical/plans/PlanCard.qml
    clinical/plans/PlanDialogHeader.qml
    clinical/plans/TreatmentPlanCreateDialog.qml
    clinical/plans/TreatmentPlansScreen.qml
)
