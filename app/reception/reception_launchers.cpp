/*
 * Turns a request for the walk-in registration into a coroutine that waits on a feature-pending
 * dialog. The QML wrapper first turns a callable JavaScript value into a std::function; undefined
 * or another non-callable value gives an empty one.
 */
#include "reception_launchers.h"

#include "core/app_scope.h"
#include "ui/feature_pending.h"

QCoro::Task<void> showQuickAddPatientDialog(std::function<void()>)
{
    co_await showFeaturePending(Overlays::Kind::Dialog, false, QString::fromUtf8("إضافة مريض جديد فوري"),
                                QString::fromUtf8("Quick Add Patient"));
}

ReceptionLaunchers *ReceptionLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ReceptionLaunchers>(engine, js);
}

QCoro::QmlTask ReceptionLaunchers::showQuickAddPatientDialog(const QJSValue &onCreated)
{
    std::function<void()> callback;
    if (onCreated.isCallable())
        callback = [onCreated]() mutable { onCreated.call(); };
    return ::showQuickAddPatientDialog(std::move(callback));
}
