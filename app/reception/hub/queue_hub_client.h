// The desk side of the LAN queue hub: finding another front desk's hub by a
// broadcast datagram, and reading its anonymised live queue with short
// limits. The read bypasses the shared client: it carries no token and is not
// refreshed, but is signed as the shared client signs (the hub refuses any
// other read).
#pragma once

#include "queue_entry.h"
#include "queue_hub_wire.h"

#include <QHostAddress>
#include <QList>
#include <QNetworkInterface>
#include <QString>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

struct HubDiscoveryOptions {
    QHostAddress broadcastAddress = QHostAddress(QHostAddress::Broadcast);
    quint16 port = queuehub::discoveryPort;
    // Answers from these addresses come from this machine's own hub, whose
    // queue is the one this desk could not load: they are skipped.
    QList<QHostAddress> ownAddresses = QNetworkInterface::allAddresses();
};

inline constexpr std::chrono::milliseconds hubDiscoveryWait{3000};
inline constexpr std::chrono::milliseconds hubReadLimit{2000};
// A hub that keeps sending, however slowly, is cut off after this long or
// this many bytes: an offline reload ends within a few seconds whatever the
// other machine does.
inline constexpr std::chrono::milliseconds hubReadWholeLimit{4000};
inline constexpr qint64 hubReplyMaxBytes = 4 * 1024 * 1024;

// The IPv4 address of the first other hub that answers within 3 seconds, as
// dotted text; none otherwise. Never fails.
QCoro::Task<std::optional<QString>> discoverQueueHub(HubDiscoveryOptions options = {});

// GET http://<address>:<port>/api/queue/live, signed (X-Timestamp,
// X-Request-Signature over an empty body), with 2 s to connect and 2 s
// between bytes, 4 s and 4 MB in all. The queue when the hub answers 200 with
// `status` "success" and a readable `data` object (a missing `total` is 0);
// none otherwise.
QCoro::Task<std::optional<LiveQueueResult>> readHubLiveQueue(QString address, quint16 port = queuehub::httpPort);
