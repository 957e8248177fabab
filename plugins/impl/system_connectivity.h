// Network connectivity from the toolkit's network information backend.
#pragma once

#include "network_connectivity.h"

class SystemConnectivity : public NetworkConnectivity
{
    Q_OBJECT
public:
    explicit SystemConnectivity(QObject *parent = nullptr);
    QList<ConnectivityResult> checkConnectivity() const override;
};
