# Doctor commissions: the records, the ledger and summary loads, the actions, the split simulator,
# the entry dialogs and the ledger screen.
list(APPEND APP_SOURCES
    operations/commissions/commission_forms.h operations/commissions/commission_forms.cpp
    operations/commissions/commission_ledger_model.h operations/commissions/commission_ledger_model.cpp
    operations/commissions/commission_providers.h operations/commissions/commission_providers.cpp
    operations/commissions/commission_records.h operations/commissions/commission_records.cpp
    operations/commissions/commission_simulator.h operations/commissions/commission_simulator.cpp
)
list(APPEND APP_QML
    operations/commissions/CommissionAgreementDialog.qml
    operations/commissions/CommissionEntryCard.qml
    operations/commissions/CommissionSimulatorDialog.qml
    operations/commissions/CommissionSummaryCards.qml
    operations/commissions/CommissionsLedgerScreen.qml
    operations/commissions/ManualCommissionSplitDialog.qml
    operations/commissions/VoidCommissionEntryDialog.qml
)
