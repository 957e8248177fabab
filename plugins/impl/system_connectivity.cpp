#include "system_connectivity.h"

#include <QNetworkInformation>

SystemConnectivity::SystemConnectivity(QObject *parent) : NetworkConnectivity(parent)
{
    // A headless Linux has no default backend; the glib one still answers.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        QNetworkInformation::loadBackendByName(QStringLiteral("glib"));
    if (auto *info = QNetworkInformation::instance()) {
        const auto emitChange = [this] { emit connectivityChanged(checkConnectivity()); };
        connect(info, &QNetworkInformation::reachabilityChanged, this, emitChange);
        connect(info, &QNetworkInformation::transportMediumChanged, this, emitChange);
    }
}

QList<ConnectivityResult> SystemConnectivity::checkConnectivity() const
{
    auto *info = QNetworkInformation::instance();
    // Without any backend nothing says we are offline: requests will tell.
    if (!info)
        return {ConnectivityResult::other};
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {ConnectivityResult::none};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet: return {ConnectivityResult::ethernet};
    case QNetworkInformation::TransportMedium::WiFi: return {ConnectivityResult::wifi};
    case QNetworkInformation::TransportMedium::Cellular: return {ConnectivityResult::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth: return {ConnectivityResult::bluetooth};
    default: return {ConnectivityResult::other};
    }
}
