#include "core/app_scope.h"

#include <QCoreApplication>

AppScope::AppScope()
{
    // Providers hold sockets and timers: release them while the event loop's
    // world still exists, not in static destruction.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &AppScope::clear);
}

AppScope &AppScope::instance()
{
    static AppScope scope;
    return scope;
}

void AppScope::clear()
{
    while (!m_creationOrder.empty()) {
        const auto key = m_creationOrder.back();
        m_creationOrder.pop_back();
        m_providers.erase(key);
    }
    m_providers.clear();
    m_leased.clear();
}
