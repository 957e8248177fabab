# The clinical workspace of a visit: its state and service, the screen, the
# auto-text macros, the order sets and the quick sick leave.
list(APPEND APP_SOURCES
    clinical/vital_signs.h clinical/vital_signs.cpp
    clinical/clinical_workspace_state.h clinical/clinical_workspace_state.cpp
    clinical/clinical_workspace_notifier.h clinical/clinical_workspace_notifier.cpp
    clinical/clinical_workspace_provider.h clinical/clinical_workspace_provider.cpp
    clinical/sheet_write.h clinical/sheet_write.cpp
    clinical/clinical_macros.h clinical/clinical_macros.cpp
    clinical/order_sets.h clinical/order_sets.cpp
    clinical/sick_leave.h clinical/sick_leave.cpp
    clinical/workspace_launchers.h clinical/workspace_launchers.cpp
)
list(APPEND APP_QML
    clinical/ClinicalWorkspaceScreen.qml
    clinical/WorkspacePatientStrip.qml
    clinical/WorkspaceNotesTab.qml
    clinical/WorkspaceOrdersTab.qml
    clinical/WorkspaceTimelineTab.qml
    clinical/MacroNotesField.qml
    clinical/NotesArea.qml
    clinical/AddPrescriptionDialog.qml
    clinical/MacroPickerSheet.qml
    clinical/ClinicalMacrosBuilderSheet.qml
    clinical/OrderSetsSheet.qml
    clinical/SickLeaveDialog.qml
)
