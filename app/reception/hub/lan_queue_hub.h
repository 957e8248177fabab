// The LAN queue hub: while a front desk is open, this machine answers
// discovery datagrams and serves an anonymised copy of its cached live queue
// over plain HTTP to reads signed with the build's request-signing key that
// name this machine by address and come from no web page (hub_request_head.h),
// so that a front desk on another machine that lost its connection can still
// show the chair queue. It never contacts the backend.
#pragma once

#include "hub_http_server.h"
#include "live_queue_cache.h"
#include "net/box_store.h"
#include "queue_hub_wire.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QNetworkDatagram;
class QUdpSocket;

// Where the hub listens; tests use loopback and ephemeral ports (0).
struct QueueHubEndpoints {
    QHostAddress bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    quint16 httpPort = queuehub::httpPort;
    quint16 discoveryPort = queuehub::discoveryPort;
};

class LanQueueHub : public QObject
{
    Q_OBJECT
public:
    // Reads `live_queue_cache` of the cache box, behind its revision.
    using LiveQueueCacheReader = std::function<LiveQueueCacheView()>;

    explicit LanQueueHub(QueueHubEndpoints endpoints = {}, HubServerLimits limits = {});
    ~LanQueueHub() override;

    void setLiveQueueCacheReader(LiveQueueCacheReader reader);

    // Binds the HTTP server, then the discovery socket. Failures are silent:
    // without the HTTP port the hub stays stopped (the next start tries
    // again); without the UDP port it serves HTTP without answering discovery.
    void startQueueHub();
    // Closes both at once, open connections included. Stopping a stopped hub
    // does nothing.
    void stopQueueHub();

    bool isRunning() const { return m_isRunning; }
    // The ports actually bound (0 when not bound).
    quint16 httpPort() const;
    quint16 discoveryPort() const;

private:
    // Answers "CALVERA_HUB_DISCOVER" once a second at most per sender address.
    void answerHubDiscovery(const QNetworkDatagram &datagram);
    bool mayAnswer(const QHostAddress &sender);
    // 401 for a live-queue read that is not signed, or signed too far from
    // this machine's clock.
    HubHttpReply handleQueueHubRequest(const HubHttpRequest &request);

    QueueHubEndpoints m_endpoints;
    HubServerLimits m_limits;
    QByteArray m_signingKey;
    LiveQueueCacheReader m_readLiveQueueCache;
    // The live-queue body built for one revision of the cache, served as it
    // is until the revision changes.
    std::optional<quint64> m_servedRevision;
    QByteArray m_servedBody;
    std::unique_ptr<HubHttpServer> m_hubServer;
    std::unique_ptr<QUdpSocket> m_discoverySocket;
    std::unique_ptr<queuehub::DatagramTurns> m_discoveryTurns;
    // When each sender was last answered.
    QHash<QHostAddress, std::chrono::steady_clock::time_point> m_lastAnswered;
    bool m_isRunning = false;
};

// A served row keeps only what a front desk needs to show the queue: names
// shortened, phones masked, every other identifying key left out, and no
// value other than a number, a text, a boolean or null. The row must be an
// object (std::invalid_argument otherwise); the cached row is untouched.
Json anonymizeQueueEntry(const Json &row);
// "Ahmed Ali Saleh" gives "Ahmed S."; none or "" gives "مريض".
QString shortenPatientName(const std::optional<QString> &name);
// The 200 body for the cached live queue (null: nothing cached yet). Rows that
// are not objects are left out of the lists and of `total`.
Json buildHubLiveQueueBody(const Json *liveQueueCache);
