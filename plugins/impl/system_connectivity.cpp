/*
 * Translates the process-wide QNetworkInformation into ConnectivityResult values. A direct check
 * and a listener connecting to the signal both go through loadBackend(), which does its work once.
 * From then on each backend change runs a fresh check and emits its result.
 */
#include "system_connectivity.h"

#include <QMetaMethod>
#include <QNetworkInformation>

SystemConnectivity::SystemConnectivity(QObject *parent) : NetworkConnectivity(parent) {}

void SystemConnectivity::loadBackend() const
{
    if (m_backendLoaded)
        return;
    // Set before the attempt, so a failed load is not tried again and the handlers below are
    // connected at most once.
    m_backendLoaded = true;
    // A headless Linux has no default backend; the glib one still answers.
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        QNetworkInformation::loadBackendByName(QStringLiteral("glib"));
    if (auto *info = QNetworkInformation::instance()) {
        // The method is const for the sake of checkConnectivity(), but connecting and emitting
        // need a non-const object.
        auto *self = const_cast<SystemConnectivity *>(this);
        const auto emitChange = [self] { emit self->connectivityChanged(self->checkConnectivity()); };
        connect(info, &QNetworkInformation::reachabilityChanged, self, emitChange);
        connect(info, &QNetworkInformation::transportMediumChanged, self, emitChange);
    }
}

void SystemConnectivity::connectNotify(const QMetaMethod &signal)
{
    if (signal == QMetaMethod::fromSignal(&NetworkConnectivity::connectivityChanged))
        loadBackend();
}

QList<ConnectivityResult> SystemConnectivity::checkConnectivity() const
{
    loadBackend();
    auto *info = QNetworkInformation::instance();
    // Without any backend nothing says we are offline: requests will tell.
    if (!info)
        return {ConnectivityResult::other};
    // Offline needs a definite Disconnected; an unknown reachability goes on to the medium.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
        return {ConnectivityResult::none};
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return {ConnectivityResult::ethernet};
    case QNetworkInformation::TransportMedium::WiFi:
        return {ConnectivityResult::wifi};
    case QNetworkInformation::TransportMedium::Cellular:
        return {ConnectivityResult::mobile};
    case QNetworkInformation::TransportMedium::Bluetooth:
        return {ConnectivityResult::bluetooth};
    default:
        return {ConnectivityResult::other};
    }
}
