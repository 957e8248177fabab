# The back office's cashier till (the front desk's third tab), the one money
# formatter and the shared controls of the back-office dialogs.
list(APPEND APP_SOURCES
    operations/money_text.h operations/money_text.cpp
    operations/cashier_till.h operations/cashier_till.cpp
)
list(APPEND APP_QML
    operations/OpsComboBox.qml
    operations/CashierTillTab.qml
    operations/CloseShiftDialog.qml
)
