/*
 * Keeps the store list, the picked store and one stock list per store in the app scope, and runs
 * the writes that change them. Each write bundles a path, an optional body, an error text, a
 * callback that reloads the affected list and a test of the reply, then awaits it through the
 * notifier's single state object. A user reset empties the lists and the pick. The functions at
 * the end settle which store is meant, loading the store list first where needed.
 */
#include "stock_providers.h"

#include <QPointer>

#include <QCoro/QCoroSignal>

#include "core/app_scope.h"
#include "data/record_reading.h"
#include "net/reply_envelope.h"

StoresProvider::StoresProvider(AppScope &scope)
    : RecordListLoad(storesListPath(), QStringLiteral("تعذر تحميل مواقع التخزين"))
{
    connect(&scope, &AppScope::userDataReset, this, &StoresProvider::forget);
}

StoresProvider *StoresProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<StoresProvider>(engine, js);
}

QList<ChoiceOption> StoresProvider::entries() const
{
    QList<ChoiceOption> entries;
    // A store without an id is left out, since an entry's value has to be an id that can be
    // picked.
    for (const StoreLocation &store : stores())
        if (store.id)
            entries.append(
                {*store.id, store.name + QStringLiteral(" [") + store.code + QStringLiteral("] • ") + store.typeLabel});
    return entries;
}

SelectedStoreIdProvider::SelectedStoreIdProvider(AppScope &scope)
{
    connect(&scope, &AppScope::userDataReset, this, [this] {
        // Ids belong to the former user's stores, so the pick has to go together with the lists.
        m_storeId.reset();
        emit changed();
    });
}

SelectedStoreIdProvider *SelectedStoreIdProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<SelectedStoreIdProvider>(engine, js);
}

void SelectedStoreIdProvider::pick(int storeId)
{
    // An empty optional equals no number, so a first pick gets through even when the id is 0.
    if (m_storeId == storeId)
        return;
    m_storeId = storeId;
    emit changed();
}

StoreStockProvider::StoreStockProvider(int storeId)
    : RecordListLoad(storeInventoryPath(storeId), QStringLiteral("تعذر تحميل أرصدة المخزن")), m_storeId(storeId)
{
}

StoreStockFamily::StoreStockFamily(AppScope &scope)
{
    connect(&scope, &AppScope::userDataReset, this, [this] {
        // Members are emptied but not destroyed, because models hold plain pointers and references
        // to them.
        for (auto &[id, member] : m_members)
            member->forget();
    });
}

StoreStockProvider &StoreStockFamily::member(int storeId)
{
    // The index operator adds an empty slot for a new id and the next lines fill it. The
    // unique_ptr keeps the provider's address fixed as the map grows.
    auto &slot = m_members[storeId];
    if (!slot)
        slot = std::make_unique<StoreStockProvider>(storeId);
    return *slot;
}

// Looks up without creating, unlike `member`, so that a write doesn't make and load a list nobody
// has opened.
StoreStockProvider *StoreStockFamily::find(int storeId) const
{
    const auto it = m_members.find(storeId);
    return it == m_members.end() ? nullptr : it->second.get();
}

namespace {
// A store's stock is reloaded when it was ever asked for; one nobody used
// loads at its first use anyway.
void invalidateStoreStock(int storeId)
{
    if (StoreStockProvider *stock = AppScope::instance().get<StoreStockFamily>().find(storeId))
        stock->start();
}
}

WmsActionsNotifier::WmsActionsNotifier(AppScope &) {}

WmsActionsNotifier *WmsActionsNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<WmsActionsNotifier>(engine, js);
}

// The texts are taken by value because a coroutine may outlive its caller's variables; a reference
// could dangle after a suspension.
QCoro::Task<bool> WmsActionsNotifier::adjustStock(int itemId, double quantity, QString adjustmentType,
                                                  QString reasonCode, int storeId)
{
    const StockAdjustRequest request{.itemId = itemId,
                                     .quantity = quantity,
                                     .adjustmentType = std::move(adjustmentType),
                                     .reason = std::move(reasonCode),
                                     .notes = QString()};
    BackOfficeAction action{stockAdjustPath(), stockAdjustBody(request), QStringLiteral("فشل تعديل الرصيد"),
                            [storeId] { invalidateStoreStock(storeId); }, acceptsStockWriteWithBody};
    co_return co_await m_state.run(std::move(action));
}

QCoro::Task<bool> WmsActionsNotifier::issueRequisition(int storeId, QList<RequisitionLine> items, QString purpose)
{
    // The store named in the body is also the one whose stock is reloaded.
    BackOfficeAction action{requisitionPath(), requisitionBody(storeId, items, purpose),
                            QStringLiteral("فشل طلب تحويل المستلزمات"), [storeId] { invalidateStoreStock(storeId); },
                            acceptsStockWriteWithBody};
    co_return co_await m_state.run(std::move(action));
}

QCoro::Task<bool> WmsActionsNotifier::createStore(NewStoreRequest request)
{
    BackOfficeAction action{createStorePath(), createStoreBody(request), QStringLiteral("فشل إنشاء موقع التخزين"),
                            [] { storesProvider().start(); }, acceptsAnyNotFailed};
    co_return co_await m_state.run(std::move(action));
}

QCoro::Task<bool> WmsActionsNotifier::seedTurnkeySuppliesTask(int storeId)
{
    // The request has no body and doesn't carry the store; `storeId` only decides which stock list
    // is reloaded.
    BackOfficeAction action{seedSuppliesPath(), std::nullopt, QStringLiteral("فشل استيراد الباقة"),
                            [storeId] { invalidateStoreStock(storeId); }, acceptsAnyNotFailed};
    co_return co_await m_state.run(std::move(action));
}

// Wraps the C++ task so that QML can wait for its result.
QCoro::QmlTask WmsActionsNotifier::seedTurnkeySupplies(int storeId)
{
    return seedTurnkeySuppliesTask(storeId);
}

StoresProvider &storesProvider()
{
    return AppScope::instance().get<StoresProvider>();
}

SelectedStoreIdProvider &selectedStoreIdProvider()
{
    return AppScope::instance().get<SelectedStoreIdProvider>();
}

// Makes the provider at the first call for an id but doesn't load it; the caller has to ask for
// that.
StoreStockProvider &storeStockProvider(int storeId)
{
    return AppScope::instance().get<StoreStockFamily>().member(storeId);
}

WmsActionsNotifier &wmsActionsProvider()
{
    return AppScope::instance().get<WmsActionsNotifier>();
}

std::optional<int> shownStoreId()
{
    // The pick wins without being looked up in the list. With no pick and stores with ids none, 7
    // and 9, the answer is 7.
    if (const std::optional<int> picked = selectedStoreIdProvider().storeId())
        return picked;
    for (const StoreLocation &store : storesProvider().stores())
        if (store.id)
            return store.id;
    return std::nullopt;
}

QCoro::Task<bool> loadWhenMissing(JsonLoad &load)
{
    // The list may be destroyed while this waits, so the pointer is tested before each use after a
    // suspension.
    const QPointer<JsonLoad> alive(&load);
    // A failed load is started again explicitly; otherwise a load is requested only if needed.
    if (load.failed())
        load.start();
    else
        load.ensureLoaded();
    // A loop, because `changed` may also fire while the load is still running.
    while (alive && load.isLoading())
        co_await qCoro(&load, &JsonLoad::changed);
    co_return alive &&load.loaded();
}

QCoro::Task<std::optional<int>> resolveShownStoreId()
{
    StoresProvider &stores = storesProvider();
    // Waits only when there is neither a pick nor any records; during a reload the earlier records
    // are enough to choose from.
    if (!selectedStoreIdProvider().storeId() && !stores.hasRecords()) {
        const QPointer<StoresProvider> alive(&stores);
        // The result is ignored: after a failure the list is empty and shownStoreId gives none.
        co_await loadWhenMissing(stores);
        if (!alive)
            co_return std::nullopt;
    }
    co_return shownStoreId();
}

bool acceptsStockWriteWithBody(const ApiResponse &reply)
{
    // A null body is refused first, even when the status alone would have counted.
    return !reply.body.is_null() && acceptsAnyNotFailed(reply);
}
