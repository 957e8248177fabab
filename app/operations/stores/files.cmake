# Stores and stock (the route /wms): the records, request forms, store and stock loads, the actions,
# the stock dialogs and the stores screen.
list(APPEND APP_SOURCES
    operations/stores/stock_form_controller.h operations/stores/stock_form_controller.cpp
    operations/stores/stock_forms.h operations/stores/stock_forms.cpp
    operations/stores/stock_list_model.h operations/stores/stock_list_model.cpp
    operations/stores/stock_providers.h operations/stores/stock_providers.cpp
    operations/stores/stock_records.h operations/stores/stock_records.cpp
    operations/stores/stock_requests.h operations/stores/stock_requests.cpp
)
list(APPEND APP_QML
    operations/stores/CreateStoreDialog.qml
    operations/stores/MaterialRequisitionDialog.qml
    operations/stores/StockAdjustmentDialog.qml
    operations/stores/StockCard.qml
    operations/stores/StockIntakeDialog.qml
    operations/stores/StockWriteOffDialog.qml
    operations/stores/WmsScreen.qml
)
