// The signed-in patient's own appointments, read from their health record:
// loaded on first use, kept for the process and dropped at a change of user
// (the next read loads the new user's). A card without an id offers neither
// the video room nor the payment notice.
//
//   MyAppointments.cards   // QML: [{ numberText, doctorLine, dateLine, status, roomLocation, paymentLocation }]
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
QVariantMap appointmentCard(const Json &appointment);

class MyAppointmentsProvider : public JsonLoad
{
    Q_OBJECT
    QML_NAMED_ELEMENT(MyAppointments)
    QML_SINGLETON
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
public:
    explicit MyAppointmentsProvider(AppScope &scope);
    static MyAppointmentsProvider *create(QQmlEngine *engine, QJSEngine *js);
    // Empty while loading or after a failure; reading it starts a dropped load.
    QVariantList cards();
};

MyAppointmentsProvider &myAppointmentsProvider();
