/*
 * Plugins live in a map sorted by name, so a separate list keeps the order of registration; add,
 * remove and clear change both together.
 */
#include "plugin_registry.h"

PluginRegistry &PluginRegistry::instance()
{
    static PluginRegistry registry;
    return registry;
}

void PluginRegistry::add(const QString &registrarName, std::unique_ptr<QObject> plugin)
{
    // A replaced name moves to the end: adding a, b, a leaves b, a.
    m_order.removeAll(registrarName);
    m_order.append(registrarName);
    m_plugins[registrarName] = std::move(plugin);
}

void PluginRegistry::remove(const QString &registrarName)
{
    m_order.removeAll(registrarName);
    m_plugins.erase(registrarName);
}

void PluginRegistry::clear()
{
    m_order.clear();
    m_plugins.clear();
}

QObject *PluginRegistry::find(const QString &registrarName) const
{
    const auto it = m_plugins.find(registrarName);
    return it == m_plugins.end() ? nullptr : it->second.get();
}
