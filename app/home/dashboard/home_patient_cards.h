// The registered patients as the dentist home shows them: the first ten of
// the practice's list, each read as a card, and the size of the whole list.
// A patient without an id has no card id: the home offers no enqueue and no
// chart for it and shows no record number. The chart opens only for an id
// that is a whole number above 0, as the cockpit's location takes it.
//
//   HomePatientCards.total       // QML
//   HomePatientCards.cards[0].hasId
#pragma once

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QtQml/qqmlregistration.h>
#include <optional>

#include "net/json_read.h"

class AppScope;

struct RegisteredPatientCard {
    Q_GADGET
    QML_VALUE_TYPE(registeredPatientCard)
    Q_PROPERTY(bool hasId READ hasId CONSTANT)
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(bool hasChartId READ hasChartId CONSTANT)
    Q_PROPERTY(QString chartId READ chartIdText CONSTANT)
    // Without a name of its own the card shows "مريض مسجل" / "Patient".
    Q_PROPERTY(bool hasName READ hasName CONSTANT)
    Q_PROPERTY(QString name READ nameText CONSTANT)
    Q_PROPERTY(QString phone MEMBER phone CONSTANT)
    Q_PROPERTY(QString allergies MEMBER allergies CONSTANT)

public:
    std::optional<QString> id;
    std::optional<qint64> chartId;
    std::optional<QString> name;
    QString phone;
    QString allergies;

    bool hasId() const { return id.has_value(); }
    QString idText() const { return id.value_or(QString()); }
    bool hasChartId() const { return chartId.has_value(); }
    QString chartIdText() const { return chartId ? QString::number(*chartId) : QString(); }
    bool hasName() const { return name.has_value(); }
    QString nameText() const { return name.value_or(QString()); }

    static RegisteredPatientCard fromJson(const Json &patient);
};

class HomePatientCards : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(QList<RegisteredPatientCard> cards READ cards NOTIFY changed)

public:
    static constexpr int shown = 10;

    explicit HomePatientCards(AppScope &scope);
    static HomePatientCards *create(QQmlEngine *engine, QJSEngine *js);

    // Reading them starts the list's load when a change of user dropped it.
    int total();
    QList<RegisteredPatientCard> cards();

signals:
    void changed();
};
