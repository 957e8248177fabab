# Stores and stock: the records, the stores service's request forms, the
# store and stock loads, the actions, the stock dialogs and the stores screen.
list(APPEND APP_SOURCES
    operations/stock_records.h operations/stock_records.cpp
    operations/stock_requests.h operations/stock_requests.cpp
    operations/stock_providers.h operations/stock_providers.cpp
    operations/stock_forms.h operations/stock_forms.cpp
    operations/stock_dialogs.h operations/stock_dialogs.cpp
    operations/kept_rows_model.h
    operations/stock_list_model.h operations/stock_list_model.cpp
)
list(APPEND APP_QML
    operations/StockAdjustmentDialog.qml
    operations/MaterialRequisitionDialog.qml
    operations/CreateStoreDialog.qml
    operations/StockIntakeDialog.qml
    operations/StockWriteOffDialog.qml
    operations/StockCard.qml
    operations/WmsScreen.qml
)
