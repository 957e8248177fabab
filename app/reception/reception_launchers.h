// The reception dialogs that other areas open. QML: `ReceptionLaunchers`.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QtQml/qqml.h>
#include <functional>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

class AppScope;

// The walk-in registration, in a dialog that a tap outside does not close;
// completes when the dialog closes. `onCreated` is for a successful
// registration, which the stand-in page shown until the dialog exists
// never makes.
QCoro::Task<void> showQuickAddPatientDialog(std::function<void()> onCreated = {});

class ReceptionLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ReceptionLaunchers(AppScope &) {}
    static ReceptionLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    // ReceptionLaunchers.showQuickAddPatientDialog(() => ...).then(() => ...)
    Q_INVOKABLE QCoro::QmlTask showQuickAddPatientDialog(const QJSValue &onCreated = QJSValue());
};
