// The kinds of network connection the machine has right now, and a signal
// when they change. `none` alone means offline.
#pragma once

#include <QList>
#include <QObject>

#include "orvane_plugins_export.h"

enum class ConnectivityResult { none, wifi, ethernet, mobile, bluetooth, vpn, other };

class ORVANE_PLUGINS_EXPORT NetworkConnectivity : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *registrarName = "network_connectivity";
    using QObject::QObject;

    virtual QList<ConnectivityResult> checkConnectivity() const = 0;

    static bool isConnected(const QList<ConnectivityResult> &kinds)
    {
        for (auto kind : kinds)
            if (kind != ConnectivityResult::none)
                return true;
        return false;
    }

signals:
    void connectivityChanged(const QList<ConnectivityResult> &kinds);
};
