# The cashier till (the front desk's third tab) and its close-shift dialog.
list(APPEND APP_SOURCES
    operations/till/cashier_till.h operations/till/cashier_till.cpp
)
list(APPEND APP_QML
    operations/till/CashierTillTab.qml
    operations/till/CloseShiftDialog.qml
)
