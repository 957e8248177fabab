// The shown store's stock for the stores screen: its summary figures over
// every stock item, the category chips, and the rows that pass the search,
// category and status filters (matchesStockFilters). It follows the store's
// stock list: while a reload runs the old rows stay.
//
//   StockListModel { storeId: shownStore; searchText: search.text; status: WmsFilterStatus.LowStock }
#pragma once

#include "data/kept_rows_model.h"
#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>

#include "data/choice_option.h"
#include "stock_records.h"

class StoreStockProvider;

// The search (trimmed, lower-cased) is found in the name or the batch number;
// a category other than "all" must equal the item's; the status requires
// the low-stock or expired flag.
bool matchesStockFilters(const StockItem &item, const QString &search, const QString &category, WmsFilterStatus status);

// The requisition's material choices: one per item with an id, valued by the
// id and labelled with the name, the quantity on hand rounded to a whole
// number (halves up) and the unit: "Lidocaine (المتوفر: 180 carpule)" in
// both languages.
QList<ChoiceOption> requisitionOptions(const QList<StockItem> &items, bool isArabic = true);

class StockListModel : public KeptRowsListModel
{
    Q_OBJECT
    QML_ELEMENT
    // The store's id, or null for none.
    Q_PROPERTY(QVariant storeId READ storeId WRITE setStoreId NOTIFY storeChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY filtersChanged)
    Q_PROPERTY(int status READ status WRITE setStatus NOTIFY filtersChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY filtersChanged)
    Q_PROPERTY(bool showsLoading READ showsLoading NOTIFY stockChanged)
    // A reload runs while the earlier rows stay shown.
    Q_PROPERTY(bool reloading READ reloading NOTIFY stockChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stockChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stockChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY stockChanged)
    Q_PROPERTY(double stockValue READ stockValue NOTIFY stockChanged)
    Q_PROPERTY(int lowStockCount READ lowStockCount NOTIFY stockChanged)
    Q_PROPERTY(int expiredCount READ expiredCount NOTIFY stockChanged)
    Q_PROPERTY(QStringList categories READ categories NOTIFY stockChanged)
    // requisitionOptions of every stock item, whatever the filters.
    Q_PROPERTY(QList<ChoiceOption> requisitionItems READ requisitionItems NOTIFY stockChanged)
    Q_PROPERTY(int count READ rowCount NOTIFY rowsChanged)
public:
    enum Role {
        ItemIdRole = Qt::UserRole + 1,
        HasIdRole,
        NameRole,
        CategoryRole,
        BatchRole,
        QuantityRole,
        UnitRole,
        UnitCostRole,
        MinimumRole,
        ExpiryRole,
        ExpiredRole,
        LowStockRole
    };

    explicit StockListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QVariant storeId() const { return m_storeId ? QVariant(*m_storeId) : QVariant(); }
    void setStoreId(const QVariant &storeId);
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    int status() const { return m_status; }
    void setStatus(int status);
    QString category() const { return m_category; }
    void setCategory(const QString &category);

    bool showsLoading() const;
    bool reloading() const;
    bool failed() const;
    QString errorText() const;
    int totalCount() const { return int(m_items.size()); }
    double stockValue() const;
    int lowStockCount() const;
    int expiredCount() const;
    QStringList categories() const;
    // In the language shown when the choices are read (as the dialog opens).
    QList<ChoiceOption> requisitionItems() const;

    // Marks the store's stock stale (the pull-down, Refresh, a retry).
    Q_INVOKABLE void reload();

signals:
    void storeChanged();
    void filtersChanged();
    void stockChanged();
    void rowsChanged();

private:
    void follow();
    void takeItems();
    void refilter();

    std::optional<int> m_storeId;
    StoreStockProvider *m_stock = nullptr;
    QMetaObject::Connection m_watch;
    QString m_search;
    int m_status = WmsFilterStatus::all;
    QString m_category = QStringLiteral("all");
    QList<StockItem> m_items;
    QList<int> m_rows;  // indexes into m_items that pass the filters
};
