/*
 * Opens dialogs and sheets by signal and suspends each caller until its overlay is reported
 * closed. open assigns an id and emits openRequested; notifyClosed stores the result under that id
 * and wakes the waiting tasks.
 */
#include "ui/overlays.h"

#include <QCoreApplication>
#include <QCoro/QCoroQml>
#include <QCoro/QCoroSignal>
#include <algorithm>

#include "core/app_scope.h"

namespace {
// Notifiers hand their tasks to QML; QCoro's QML types are registered once
// when the module is loaded.
void registerQmlTasks()
{
    QCoro::Qml::registerTypes();
}
}
Q_COREAPP_STARTUP_FUNCTION(registerQmlTasks)

Overlays *Overlays::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<Overlays>(engine, js);
}

QCoro::Task<QVariant> Overlays::open(QVariant component, QVariantMap properties, Kind kind, bool barrierDismissible)
{
    const int id = m_nextId++;
    m_open.push_back(id);
    emit openCountChanged();
    emit openRequested(id, component, properties, kind, barrierDismissible);
    // The host may close it at once (a component that cannot be built).
    while (!m_results.contains(id))
        co_await qCoro(this, &Overlays::closed);
    co_return m_results.take(id);
}

QCoro::QmlTask Overlays::openDialog(const QVariant &component, const QVariantMap &properties, bool barrierDismissible)
{
    return open(component, properties, Kind::Dialog, barrierDismissible);
}

QCoro::QmlTask Overlays::openSheet(const QVariant &component, const QVariantMap &properties, bool barrierDismissible)
{
    return open(component, properties, Kind::Sheet, barrierDismissible);
}

void Overlays::closeCurrentRoute(const QVariant &result)
{
    if (!m_open.empty())
        emit closeRequested(m_open.back(), result);
}

void Overlays::notifyClosed(int id, const QVariant &result)
{
    const auto it = std::find(m_open.begin(), m_open.end(), id);
    // A second report for the same id stops here; its result would otherwise stay in m_results
    // with no task to take it.
    if (it == m_open.end())
        return;
    m_open.erase(it);
    // Stored before closed is emitted, because the resumed task looks for it at once.
    m_results.insert(id, result);
    emit openCountChanged();
    emit closed(id, result);
}
