// `essentialFormularyProvider`: the practice's reference formulary of
// dental medications, ICD-10 diagnoses and CDT procedures, loaded once per
// process. When the service cannot give it, the built-in formulary of three
// items per list takes its place, so the catalog never shows an error.
//
//   EssentialFormulary.isLoading, EssentialFormulary.filtered("diagnoses", query)   // QML
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include "net/json_read.h"

class AppScope;

// The three lists; each item a map of texts, a missing value left out.
struct Formulary {
    QVariantList medications;
    QVariantList diagnoses;
    QVariantList procedures;

    static const Formulary &builtIn();
    // A list key that is missing, null or not a list gives an empty list;
    // list items that are not objects are left out.
    static Formulary fromJson(const Json &object);
};

// The items whose lower-cased `keys` contain the trimmed, lower-cased query;
// every item for an empty query.
QVariantList filterFormularyItems(const QVariantList &items, const QString &query, const QStringList &keys);

class EssentialFormulary : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
public:
    // Starts the load at once.
    explicit EssentialFormulary(AppScope &scope);
    static EssentialFormulary *create(QQmlEngine *engine, QJSEngine *js);

    bool isLoading() const { return m_loading; }
    const Formulary &formulary() const { return m_formulary; }

    // `list`: "medications", "diagnoses" or "procedures".
    Q_INVOKABLE QVariantList filtered(const QString &list, const QString &query) const;

signals:
    void changed();

private:
    QCoro::Task<void> load();

    bool m_loading = true;
    Formulary m_formulary;
};
