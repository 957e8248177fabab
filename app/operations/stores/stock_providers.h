// The stores and their stock: the store list, the store the user picked, one
// stock list per store, and the four writes of the stores screen through the
// back office's action frame. Every list is loaded on first use and kept for
// the process until it is invalidated; a failed load, or a reply that is not
// a "success" list of objects, is an error the screen shows with a retry
// (never demonstration stores or stock that could be acted on as if real).
// All of it is forgotten at a change of user.
//
//   storesProvider().stores();  storeStockProvider(3).items();  // C++
//   Stores.entries, SelectedStoreId.storeId, WmsActions.state  // QML
#pragma once

#include <QList>
#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>
#include <map>
#include <memory>
#include <optional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

#include "data/back_office_action.h"
#include "data/choice_option.h"
#include "data/json_load.h"
#include "data/record_reading.h"
#include "stock_records.h"
#include "stock_requests.h"

class AppScope;

// A list load of the stores service (`data` a list of objects, see
// successListOfObjects) that keeps its last good records through a reload,
// so the screen keeps showing them until the new ones arrive.
template <typename Record>
class RecordListLoad : public JsonLoad
{
public:
    RecordListLoad(QString path, QString defaultError)
        : JsonLoad(std::move(path), successListOfObjects, std::move(defaultError))
    {
        connect(this, &JsonLoad::changed, this, [this] {
            if (loaded()) {
                m_records = readAll(value());
                m_hasRecords = true;
                recordsReplaced();
            } else if (failed()) {
                m_records.clear();
                m_hasRecords = false;
                recordsReplaced();
            }
        });
    }

    const QList<Record> &records() const { return m_records; }
    // Records of a load that counted are at hand (also while a reload runs).
    bool hasRecords() const { return m_hasRecords; }

    // Forgets the records; the next use loads afresh.
    void forget()
    {
        m_records.clear();
        m_hasRecords = false;
        drop();
        recordsReplaced();
    }

protected:
    // The records were replaced. QML hears `changed` before any C++ slot, so
    // what QML reads of the records is announced by this hook instead.
    virtual void recordsReplaced() {}

private:
    static QList<Record> readAll(const Json &list)
    {
        QList<Record> records;
        for (const Json &item : list)
            records.append(Record::fromJson(item));
        return records;
    }

    QList<Record> m_records;
    bool m_hasRecords = false;
};

class StoresProvider : public RecordListLoad<StoreLocation>
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Stores)
    QML_SINGLETON
    // The picker's entries, one per store with an id, in the list's order:
    // valued by the id, labelled "name [code] • type".
    Q_PROPERTY(QList<ChoiceOption> entries READ entries NOTIFY storesChanged)
    Q_PROPERTY(int count READ count NOTIFY storesChanged)
public:
    explicit StoresProvider(AppScope &scope);
    static StoresProvider *create(QQmlEngine *engine, QJSEngine *js);

    const QList<StoreLocation> &stores() const { return records(); }
    QList<ChoiceOption> entries() const;
    int count() const { return int(stores().size()); }

    Q_INVOKABLE void watch() { ensureLoaded(); }

signals:
    void storesChanged();

protected:
    void recordsReplaced() override { emit storesChanged(); }
};

// The store the user picked on the stores screen, or none; kept for the
// process, so a pick survives leaving and re-entering the screen.
class SelectedStoreIdProvider : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(SelectedStoreId)
    QML_SINGLETON
    // The picked id, or null.
    Q_PROPERTY(QVariant storeId READ storeIdValue NOTIFY changed)
public:
    explicit SelectedStoreIdProvider(AppScope &scope);
    static SelectedStoreIdProvider *create(QQmlEngine *engine, QJSEngine *js);

    std::optional<int> storeId() const { return m_storeId; }
    QVariant storeIdValue() const { return m_storeId ? QVariant(*m_storeId) : QVariant(); }
    Q_INVOKABLE void pick(int storeId);

signals:
    void changed();

private:
    std::optional<int> m_storeId;
};

// The stock of one store.
class StoreStockProvider : public RecordListLoad<StockItem>
{
    Q_OBJECT
public:
    explicit StoreStockProvider(int storeId);

    int storeId() const { return m_storeId; }
    const QList<StockItem> &items() const { return records(); }

private:
    int m_storeId;
};

// One StoreStockProvider per store id, each kept for the process.
class StoreStockFamily : public QObject
{
    Q_OBJECT
public:
    explicit StoreStockFamily(AppScope &scope);

    StoreStockProvider &member(int storeId);
    // The member of `storeId` when one was ever made.
    StoreStockProvider *find(int storeId) const;

private:
    std::map<int, std::unique_ptr<StoreStockProvider>> m_members;
};

class WmsActionsNotifier : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WmsActions)
    QML_SINGLETON
    // Done, loading or error (Arabic text); the dialogs rely on the returned flag.
    Q_PROPERTY(BackOfficeActionState *state READ state CONSTANT)
public:
    explicit WmsActionsNotifier(AppScope &scope);
    static WmsActionsNotifier *create(QQmlEngine *engine, QJSEngine *js);

    BackOfficeActionState *state() { return &m_state; }

    QCoro::Task<bool> adjustStock(int itemId, double quantity, QString adjustmentType, QString reasonCode, int storeId);
    QCoro::Task<bool> issueRequisition(int storeId, QList<RequisitionLine> items, QString purpose);
    QCoro::Task<bool> createStore(NewStoreRequest request);
    QCoro::Task<bool> seedTurnkeySuppliesTask(int storeId);

    // The stores screen's seed button: true when the pack was imported.
    Q_INVOKABLE QCoro::QmlTask seedTurnkeySupplies(int storeId);

private:
    BackOfficeActionState m_state;
};

StoresProvider &storesProvider();
SelectedStoreIdProvider &selectedStoreIdProvider();
StoreStockProvider &storeStockProvider(int storeId);
WmsActionsNotifier &wmsActionsProvider();

// The store the stores screen shows and writes to: the picked one, else the
// first loaded store with an id; none while the list has no such store.
std::optional<int> shownStoreId();
// The same, loading the store list first when it has not loaded yet (the
// quick actions may open a write before the stores screen ever ran).
QCoro::Task<std::optional<int>> resolveShownStoreId();
// Loads a list that has not loaded (again after a failure) and waits for
// it; true when it loaded.
QCoro::Task<bool> loadWhenMissing(JsonLoad &load);

// A stock write whose every 2xx reply counts unless its body reports a
// failure (`acceptsAnyNotFailed`), and the reply must have a body.
bool acceptsStockWriteWithBody(const ApiResponse &reply);
