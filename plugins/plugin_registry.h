// The registry through which the application reaches native services. The host
// registers the real plugins by registrar name at start-up; tests register fakes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

#include "orvane_plugins_export.h"

class ORVANE_PLUGINS_EXPORT PluginRegistry
{
public:
    static PluginRegistry &instance();

    // Takes ownership; a later registration under the same name replaces the
    // earlier one (tests swap fakes in this way).
    void add(const QString &registrarName, std::unique_ptr<QObject> plugin);
    void remove(const QString &registrarName);
    void clear();

    QObject *find(const QString &registrarName) const;
    // Names in registration order.
    QStringList registrarNames() const { return m_order; }

    // Each interface names its registrar in `registrarName`.
    template <typename Interface>
    Interface *get() const
    {
        return qobject_cast<Interface *>(find(QString::fromLatin1(Interface::registrarName)));
    }

private:
    PluginRegistry() = default;
    std::map<QString, std::unique_ptr<QObject>> m_plugins;
    QStringList m_order;
};
