// The registration screen's submit: the account is created through
// AuthNotifier; on success, while the screen is still shown, the green
// confirmation and `registered`, on which the screen goes to /home (signed in
// or told to sign in).
#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include <QCoro/QCoroTask>

#include "account/auth/auth_notifier.h"

class RegistrationController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
public:
    using QObject::QObject;

    // False without sending while a submission runs.
    QCoro::Task<bool> submitTask(Registration registration);
    // `form`: email, full_name, organization_name, password, phone, role,
    // specialty (null for none), as the screen checked them.
    Q_INVOKABLE void submit(const QVariantMap &form);

signals:
    void registered();
};
