// The chair-side stock an implant label books out, through the stores data.
#include <stdexcept>

#include "implant_udi_scan.h"
#include "net/api_client.h"
#include "operations/stores/stock_providers.h"

QCoro::Task<std::optional<ImplantStockItem>> implantStockItemForLot(QString lot, bool afresh)
{
    const std::optional<int> storeId = co_await resolveShownStoreId();
    if (!storeId) {
        // A missing store id has two meanings: a failed store list raises, so the scan can be
        // tried again, and otherwise the lot simply has no match.
        if (storesProvider().failed())
            throw StockUnreadable();
        co_return std::nullopt;
    }
    StoreStockProvider &stock = storeStockProvider(*storeId);
    if (afresh)
        stock.start();
    // Records alone are not enough: without the loading test, a lookup during a reload would
    // search the earlier records.
    if (!stock.hasRecords() || stock.isLoading()) {
        const bool loaded = co_await loadWhenMissing(stock);
        if (!loaded)
            throw StockUnreadable();
    }
    // The first exact match wins. Items without an id are passed over, since a booking needs one.
    for (const StockItem &item : stock.items())
        if (item.id && item.batchNumber == lot)
            co_return ImplantStockItem{*item.id, *storeId};
    co_return std::nullopt;
}

QCoro::Task<void> bookImplantOut(ImplantStockItem item, UdiReading reading)
{
    Json adjustment =
        stockAdjustBody(stockSubtraction(item.itemId, 1, QStringLiteral("DAMAGED_SCRAP"), udiDepletionNote(reading)));
    // One implant: a count, written as the whole number 1 (the stores'
    // own adjustments send typed reals).
    adjustment["quantity"] = 1;
    RequestBody body = std::move(adjustment);
    const ApiResponse reply = co_await apiClientProvider().post(stockAdjustPath(), std::move(body));
    if (!acceptsAnyNotFailed(reply))
        throw std::runtime_error("the stock booking was refused");
    // Reached only after an accepted reply, so a refused booking leaves the loaded stock as it
    // was.
    storeStockProvider(item.storeId).start();
}
