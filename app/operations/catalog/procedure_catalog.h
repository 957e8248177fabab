// The centre's procedure pricing catalog: each procedure's names, ADA CDT
// code, standard fee, the doctor's share and whether it is pinned to the
// cockpit's favourites. Loaded once per process at first use and again after
// every successful create or update; the favourites follow it.
//
//   procedureCatalogProvider().createProcedure(body)     // C++
//   ProcedureCatalogNotifier.items, FavoriteProcedures.items  // QML
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/json_read.h"

class AppScope;

struct ProcedureCatalogItem {
    Q_GADGET
    QML_VALUE_TYPE(procedureCatalogItem)
    Q_PROPERTY(QVariant id READ idForQml)
    Q_PROPERTY(QString cdtCode MEMBER cdtCode)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString nameAr MEMBER nameAr)
    Q_PROPERTY(QString category MEMBER category)
    Q_PROPERTY(double standardFee MEMBER standardFee)
    Q_PROPERTY(double doctorSharePct MEMBER doctorSharePct)
    Q_PROPERTY(bool isFavorite MEMBER isFavorite)

public:
    Json id;  // as received; null when absent
    QString cdtCode;
    QString name;
    QString nameAr;
    QString category;
    double standardFee = 0;
    double doctorSharePct = 40;
    bool isFavorite = false;

private:
    QVariant idForQml() const;
};

// One element of the catalog list. Strict about types: a text or number key
// of another type (a fee sent as text) throws std::invalid_argument.
ProcedureCatalogItem readProcedureCatalogItem(const Json &object);

// The items whose name, Arabic name or code contains `query` (trimmed, any
// letter case); every item for a blank query.
QList<ProcedureCatalogItem> matchingProcedures(const QList<ProcedureCatalogItem> &items, const QString &query);

QString procedureUpdatePath(int procedureId);

class ProcedureCatalogNotifier : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QList<ProcedureCatalogItem> items READ items NOTIFY stateChanged)

public:
    // Starts loading at once.
    explicit ProcedureCatalogNotifier(AppScope &scope);
    static ProcedureCatalogNotifier *create(QQmlEngine *engine, QJSEngine *js);

    bool isLoading() const { return m_state == State::loading; }
    bool hasError() const { return m_state == State::error; }
    QString errorText() const { return m_errorText; }
    // The loaded list; empty while loading or in error.
    const QList<ProcedureCatalogItem> &items() const { return m_items; }

    // Loading, then data or error (the mapped Arabic text); never raises.
    QCoro::Task<void> loadCatalog();
    // True once the service took the save and the catalog reloaded; any
    // failure is raised as std::runtime_error carrying the mapped message.
    QCoro::Task<bool> createProcedure(Json body);
    QCoro::Task<bool> updateProcedure(int procedureId, Json body);

    Q_INVOKABLE QList<ProcedureCatalogItem> matching(const QString &query) const;

signals:
    void stateChanged();

private:
    enum class State { loading, data, error };
    QCoro::Task<bool> save(QByteArray method, QString path, Json body, QString fallback);

    State m_state = State::loading;
    QList<ProcedureCatalogItem> m_items;
    QString m_errorText;
    // Only the latest load applies its result.
    quint64 m_load = 0;
};

// The catalog's items with the favourite flag, in catalog order; empty while
// the catalog loads or after its load failed. The cockpit's favourites row
// watches it.
class FavoriteProceduresProvider : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FavoriteProcedures)
    QML_SINGLETON
    Q_PROPERTY(QList<ProcedureCatalogItem> items READ items NOTIFY changed)
public:
    explicit FavoriteProceduresProvider(AppScope &scope);
    static FavoriteProceduresProvider *create(QQmlEngine *engine, QJSEngine *js);

    QList<ProcedureCatalogItem> items() const;

signals:
    void changed();

private:
    ProcedureCatalogNotifier &m_catalog;
};

ProcedureCatalogNotifier &procedureCatalogProvider();
FavoriteProceduresProvider &favoriteProceduresProvider();
