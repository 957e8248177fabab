# Doctor commissions: the records, the ledger and summary loads, the actions
# with the back office's shared action frame, the split simulator, the entry
# dialogs and the ledger screen.
list(APPEND APP_SOURCES
    operations/back_office_action.h operations/back_office_action.cpp
    operations/record_reading.h operations/record_reading.cpp
    operations/form_reading.h operations/form_reading.cpp
    operations/commission_records.h operations/commission_records.cpp
    operations/commission_forms.h operations/commission_forms.cpp
    operations/commission_providers.h operations/commission_providers.cpp
    operations/commission_ledger_model.h operations/commission_ledger_model.cpp
    operations/commission_simulator.h operations/commission_simulator.cpp
)
list(APPEND APP_QML
    operations/OpsActionDialog.qml
    operations/CommissionSimulatorDialog.qml
    operations/VoidCommissionEntryDialog.qml
    operations/ManualCommissionSplitDialog.qml
    operations/CommissionAgreementDialog.qml
    operations/CommissionSummaryCards.qml
    operations/CommissionEntryCard.qml
    operations/CommissionsLedgerScreen.qml
)
