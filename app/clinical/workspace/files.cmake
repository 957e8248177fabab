# The clinical workspace of a visit: its state and service, the screen, the auto-text macros, the
# order sets and the quick sick leave.
list(APPEND APP_SOURCES
    clinical/workspace/clinical_macros.h clinical/workspace/clinical_macros.cpp
    clinical/workspace/clinical_workspace_notifier.h clinical/workspace/clinical_workspace_notifier.cpp
    clinical/workspace/clinical_workspace_provider.h clinical/workspace/clinical_workspace_provider.cpp
    clinical/workspace/clinical_workspace_state.h clinical/workspace/clinical_workspace_state.cpp
    clinical/workspace/order_sets_controller.h clinical/workspace/order_sets_controller.cpp
    clinical/workspace/sick_leave_controller.h clinical/workspace/sick_leave_controller.cpp
    clinical/workspace/vital_signs.h clinical/workspace/vital_signs.cpp
    clinical/workspace/workspace_launchers.h clinical/workspace/workspace_launchers.cpp
)
list(APPEND APP_QML
    clinical/workspace/AddPrescriptionDialog.qml
    clinical/workspace/ClinicalMacrosBuilderSheet.qml
    clinical/workspace/ClinicalWorkspaceScreen.qml
    clinical/workspace/MacroNotesField.qml
    clinical/workspace/MacroPickerSheet.qml
    clinical/workspace/OrderSetsSheet.qml
    clinical/workspace/SickLeaveDialog.qml
    clinical/workspace/WorkspaceNotesTab.qml
    clinical/workspace/WorkspaceOrdersTab.qml
    clinical/workspace/WorkspacePatientStrip.qml
    clinical/workspace/WorkspaceTimelineTab.qml
)
