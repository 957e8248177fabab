# The ad-hoc charge and advance deposit dialogs, and the launchers of the
# back-office sheets.
list(APPEND APP_SOURCES
    operations/cashier_receipts.h operations/cashier_receipts.cpp
    operations/operations_launchers.h operations/operations_launchers.cpp
)
list(APPEND APP_QML
    operations/CashierReceiptLayout.qml
    operations/AdHocChargeDialog.qml
    operations/AdvanceDepositDialog.qml
)
