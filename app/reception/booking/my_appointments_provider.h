// The signed-in patient's own appointments, read from their health record:
// loaded on first use, kept for the process and dropped at a change of user
// (the next read loads the new user's). A card without an id offers neither
// the video room nor the payment notice.
//
//   MyAppointments.cards   // QML: a list of myAppointmentCard
#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include "data/json_load.h"

class AppScope;

// `data`.`appointments` of a success reply (null or missing: an empty
// list); none for any other reply, shape, or a list holding a non-object.
std::optional<Json> readMyAppointments(const Json &body);

// One appointment's card on the patient's appointments screen.
struct MyAppointmentCard {
    Q_GADGET
    QML_VALUE_TYPE(myAppointmentCard)
    // "موعد #" and the id ("#" and the id isolated left to right), "—" without one.
    Q_PROPERTY(QString numberText MEMBER numberText)
    Q_PROPERTY(QString doctorLine MEMBER doctorLine)
    // The date and the time, each isolated left to right.
    Q_PROPERTY(QString dateLine MEMBER dateLine)
    Q_PROPERTY(QString status MEMBER status)
    // The video room, empty without an id that travels as one path segment.
    Q_PROPERTY(QString roomLocation MEMBER roomLocation)
    // The payment notice, empty without an integer id.
    Q_PROPERTY(QString paymentLocation MEMBER paymentLocation)
public:
    QString numberText;
    QString doctorLine;
    QString dateLine;
    QString status;
    QString roomLocation;
    QString paymentLocation;

    bool operator==(const MyAppointmentCard &) const = default;
};
MyAppointmentCard appointmentCard(const Json &appointment);

class MyAppointmentsProvider : public JsonLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MyAppointments)
    QML_SINGLETON
    Q_PROPERTY(QList<MyAppointmentCard> cards READ cards NOTIFY changed)
public:
    explicit MyAppointmentsProvider(AppScope &scope);
    static MyAppointmentsProvider *create(QQmlEngine *engine, QJSEngine *js);
    // Empty while loading or after a failure; reading it starts a dropped load.
    QList<MyAppointmentCard> cards();
};

MyAppointmentsProvider &myAppointmentsProvider();
