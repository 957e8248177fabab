// Network connectivity from the toolkit's network information backend.
#pragma once

#include "network_connectivity.h"

class SystemConnectivity : public NetworkConnectivity
{
    Q_OBJECT
public:
    explicit SystemConnectivity(QObject *parent = nullptr);
    QList<ConnectivityResult> checkConnectivity() const override;

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    // The backend (and the system libraries it brings) loads when first
    // asked or listened to, not while the program starts.
    void loadBackend() const;
    mutable bool m_backendLoaded = false;
};
