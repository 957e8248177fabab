# The ad-hoc charge and advance deposit dialogs and the cashier receipts.
list(APPEND APP_SOURCES
    operations/charges/cashier_receipts.h operations/charges/cashier_receipts.cpp
)
list(APPEND APP_QML
    operations/charges/AdHocChargeDialog.qml
    operations/charges/AdvanceDepositDialog.qml
    operations/charges/CashierReceiptLayout.qml
)
