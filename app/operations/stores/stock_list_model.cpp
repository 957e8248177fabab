/*
 * Presents one store's stock as a filtered list with summary figures. Changing the store moves the
 * model's connection to that store's provider, and each change there runs takeItems, which copies
 * the records, and then refilter, which rebuilds the visible rows. Changing a filter runs refilter
 * alone, so the figures, which are computed from all the items, stay as they were. The provider is
 * shared and not owned, and without a store the list is empty.
 */
#include "stock_list_model.h"

#include "stock_providers.h"
#include "ui/locale_notifier.h"
#include "ui/ui_helpers.h"

#include <cmath>

// The three filters must all pass. A blank search matches everything, and "  LOT " is searched as
// "lot". A status other than low stock or expired sets no condition.
bool matchesStockFilters(const StockItem &item, const QString &search, const QString &category, WmsFilterStatus status)
{
    const QString needle = search.trimmed().toLower();
    if (!needle.isEmpty() && !item.name.toLower().contains(needle) && !item.batchNumber.toLower().contains(needle))
        return false;
    if (category != u"all" && item.category != category)
        return false;
    if (status == WmsFilterStatus::lowStock)
        return item.isLowStock;
    if (status == WmsFilterStatus::expired)
        return item.isExpired;
    return true;
}

StockListModel::StockListModel(QObject *parent) : KeptRowsListModel(parent) {}

int StockListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StockListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    // The row is a position in `m_rows`, which holds the position in `m_items`: with `m_rows` {2,
    // 5}, row 1 shows item 5.
    const StockItem &item = m_items.at(m_rows.at(index.row()));
    switch (role) {
    case ItemIdRole:
        // An item without an id gives an invalid variant, not 0, so it can't be mistaken for a
        // real record; HasIdRole tells the two apart.
        return item.id ? QVariant(*item.id) : QVariant();
    case HasIdRole:
        return item.id.has_value();
    case NameRole:
        return item.name;
    case CategoryRole:
        return item.category;
    case BatchRole:
        return item.batchNumber;
    case QuantityRole:
        return item.quantity;
    case UnitRole:
        return item.unitOfMeasure;
    case UnitCostRole:
        return item.unitCost;
    case MinimumRole:
        return item.minimumStock;
    case ExpiryRole:
        return item.expiryDate.value_or(QString());
    case ExpiredRole:
        return item.isExpired;
    case LowStockRole:
        return item.isLowStock;
    default:
        return {};
    }
}

QHash<int, QByteArray> StockListModel::roleNames() const
{
    return {{ItemIdRole, "itemId"},      {HasIdRole, "hasId"},       {NameRole, "name"},
            {CategoryRole, "category"},  {BatchRole, "batchNumber"}, {QuantityRole, "quantity"},
            {UnitRole, "unitOfMeasure"}, {UnitCostRole, "unitCost"}, {MinimumRole, "minimumStock"},
            {ExpiryRole, "expiryDate"},  {ExpiredRole, "isExpired"}, {LowStockRole, "isLowStock"}};
}

void StockListModel::setStoreId(const QVariant &storeId)
{
    std::optional<int> next;
    // An invalid or null value means no store, while 0 counts as an id.
    if (storeId.isValid() && !storeId.isNull())
        next = storeId.toInt();
    if (next == m_storeId)
        return;
    m_storeId = next;
    // Listeners to storeChanged still find the former store's items; stockChanged announces the
    // new ones from within follow.
    emit storeChanged();
    follow();
}

void StockListModel::follow()
{
    // Without this, loads of the former store would go on triggering takeItems here.
    disconnect(m_watch);
    m_stock = m_storeId ? &storeStockProvider(*m_storeId) : nullptr;
    if (m_stock) {
        // Connected before the load is asked for, so that no change it reports is missed.
        m_watch = connect(m_stock, &JsonLoad::changed, this, &StockListModel::takeItems);
        m_stock->ensureLoaded();
    }
    // Called directly because a list that is already loaded may send no signal, and because having
    // no store must empty the rows.
    takeItems();
}

// Runs on every change of the load, not just on new records, since the loading and error
// properties are announced by stockChanged too.
void StockListModel::takeItems()
{
    m_items = m_stock ? m_stock->items() : QList<StockItem>();
    emit stockChanged();
    refilter();
}

void StockListModel::refilter()
{
    // Rows keep the order of the stock list. They are indexes, so they must be rebuilt whenever
    // `m_items` is replaced.
    QList<int> rows;
    for (int i = 0; i < m_items.size(); ++i)
        if (matchesStockFilters(m_items.at(i), m_search, m_category, WmsFilterStatus(m_status)))
            rows.append(i);
    replaceRows(m_rows, std::move(rows));
    emit rowsChanged();
}

void StockListModel::setSearchText(const QString &text)
{
    // An unchanged value stops here, as in the other filter setters, which spares a rebuild and a
    // needless signal.
    if (text == m_search)
        return;
    m_search = text;
    emit filtersChanged();
    refilter();
}

void StockListModel::setStatus(int status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit filtersChanged();
    refilter();
}

void StockListModel::setCategory(const QString &category)
{
    if (category == m_category)
        return;
    m_category = category;
    emit filtersChanged();
    refilter();
}

// True for a first load, and for a retry after a failure, because a failure clears the records.
// Once a load has succeeded, even with an empty list, `reloading` is true instead.
bool StockListModel::showsLoading() const
{
    return m_stock && m_stock->isLoading() && !m_stock->hasRecords();
}

bool StockListModel::reloading() const
{
    return m_stock && m_stock->isLoading() && m_stock->hasRecords();
}

bool StockListModel::failed() const
{
    return m_stock && m_stock->failed();
}

QString StockListModel::errorText() const
{
    return m_stock ? m_stock->errorText() : QString();
}

double StockListModel::stockValue() const
{
    // 10 pieces at 2.5 and 4 at 5 give 25 + 20 = 45.
    double total = 0;
    for (const StockItem &item : m_items)
        total += item.quantity * item.unitCost;
    return total;
}

int StockListModel::lowStockCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const StockItem &item) { return item.isLowStock; }));
}

// An item that is both expired and low counts here and in lowStockCount, so the two figures can't
// be added up.
int StockListModel::expiredCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const StockItem &item) { return item.isExpired; }));
}

QStringList StockListModel::categories() const
{
    // "all" comes first as the value that switches the filter off; the categories follow in the
    // order they first appear, each once.
    QStringList categories{QStringLiteral("all")};
    for (const StockItem &item : m_items)
        if (!categories.contains(item.category))
            categories.append(item.category);
    return categories;
}

QList<ChoiceOption> requisitionOptions(const QList<StockItem> &items, bool isArabic)
{
    // In English a left-to-right mark starts the line, so that an Arabic name
    // does not turn the whole entry right to left (the suffix before it).
    const QString start = isArabic ? QString() : QStringLiteral("\u200E");
    QList<ChoiceOption> options;
    for (const StockItem &item : items)
        if (item.id) {
            // Adding 0.5 before floor rounds halves up even below zero: 2.5 gives 3 and -2.5 gives
            // -2, where std::round would give -3.
            const QString onHand = QString::number(std::floor(item.quantity + 0.5), 'f', 0);
            // The name, the suffix (Arabic in both languages) and the
            // quantity with its unit each keep their own direction.
            options.append({*item.id,
                            start + isolated(isolatedFigures(item.name)) + QStringLiteral(" (")
                                + isolated(QStringLiteral("المتوفر: ") + isolated(onHand + u' ' + item.unitOfMeasure))
                                + u')'});
        }
    return options;
}

QList<ChoiceOption> StockListModel::requisitionItems() const
{
    return requisitionOptions(m_items, localeProvider().isArabic());
}

void StockListModel::reload()
{
    // Starts a load even when records are at hand; without a store there is nothing to reload.
    if (m_stock)
        m_stock->start();
}
