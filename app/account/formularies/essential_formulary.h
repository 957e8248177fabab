// `essentialFormularyProvider`: the practice's reference formulary of
// dental medications, ICD-10 diagnoses and CDT procedures, loaded once per
// process. When the service cannot give it, the built-in formulary of three
// items per list takes its place, so the catalog never shows an error.
//
//   EssentialFormulary.isLoading, EssentialFormulary.filtered("diagnoses", query)   // QML
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>
#include <initializer_list>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/json_read.h"

class AppScope;

// One entry of a formulary list: its texts as the reply gave them (a number
// in its text form), none where the value is missing or null, and the card's
// two lines made of them.
struct FormularyItem {
    Q_GADGET
    QML_VALUE_TYPE(formularyItem)
    // `name`, or the empty text.
    Q_PROPERTY(QString englishTitle READ englishTitle)
    // `name_ar` when the item has one, else the English title.
    Q_PROPERTY(QString arabicTitle READ arabicTitle)
    // A diagnosis: "ICD-10: " and its code. Otherwise the form (else the
    // category, else the empty text), then " • " and the strength when given.
    Q_PROPERTY(QString subtitle READ subtitle)
public:
    std::optional<QString> name;
    std::optional<QString> nameAr;
    std::optional<QString> strength;
    std::optional<QString> form;
    std::optional<QString> category;
    std::optional<QString> icd10Code;
    bool isDiagnosis = false;

    QString englishTitle() const { return name.value_or(QString()); }
    QString arabicTitle() const { return nameAr ? *nameAr : englishTitle(); }
    QString subtitle() const;

    bool operator==(const FormularyItem &) const = default;
};

// The three lists, in the order they came.
struct Formulary {
    QList<FormularyItem> medications;
    QList<FormularyItem> diagnoses;
    QList<FormularyItem> procedures;

    static const Formulary &builtIn();
    // A list key that is missing, null or not a list gives an empty list;
    // list items that are not objects are left out.
    static Formulary fromJson(const Json &object);
};

// The items one of whose `fields` contains the trimmed query, both
// lower-cased; every item for an empty query.
using FormularyField = std::optional<QString> FormularyItem::*;
QList<FormularyItem> filterFormularyItems(const QList<FormularyItem> &items, const QString &query,
                                          std::initializer_list<FormularyField> fields);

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
    Q_INVOKABLE QList<FormularyItem> filtered(const QString &list, const QString &query) const;

signals:
    void changed();

private:
    QCoro::Task<void> load();

    bool m_loading = true;
    Formulary m_formulary;
};
