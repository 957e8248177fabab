# Stores and stock: the records, the stores service's request forms, the
# store and stock loads, the actions, the stock dialogs and the stores screen.
list(APPEND APP_SOURCES
    operations/stock_records.h operations/stock_records.cpp
    operations/stock_requests.h operations/stock_requests.cpp
    operations/stock_providers.h operations/stock_providers.cpp
)
