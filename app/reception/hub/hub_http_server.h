// The LAN queue hub's HTTP/1.1 server. Any machine of the local network may
// connect, so it holds every connection to hard limits: the request head and
// body are capped (a body is never read), a connection must finish each
// request within a few seconds, the open connections are capped with the
// oldest idle ones dropped first, one reply at a time is buffered per
// connection, and a failing accept pauses instead of spinning.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

struct HubServerLimits {
    // Request line and headers together.
    qsizetype maxHeadBytes = 8 * 1024;
    int maxHeaderLines = 64;
    // A request announcing a longer body is refused with 413; a shorter one
    // is answered and its connection closed, the body unread.
    qint64 maxBodyBytes = 16 * 1024;
    // Each request must arrive and its reply be taken by the peer within this
    // time, counted from the connection or from the previous reply.
    std::chrono::milliseconds requestTimeout{5000};
    // After the last reply of a connection, what the peer still sends is
    // discarded for at most this long and this much, so that it reads the
    // reply before the connection is closed.
    std::chrono::milliseconds lingerTime{1000};
    qint64 maxLingerBytes = 64 * 1024;
    // 0: a quarter of the process's open-file limit, at most 512.
    int maxConnections = 0;
    // Accepting pauses this long after accept failed with nothing to free.
    std::chrono::milliseconds acceptPause{500};
};

struct HubHttpRequest {
    QByteArray method;
    QByteArray path;  // percent-decoded, without the query
    // The read's signature headers as sent, empty when absent.
    QByteArray timestamp;
    QByteArray signature;
};

struct HubHttpReply {
    int status = 200;
    QByteArray body;
};

// {"status":"error","message":<message>}
QByteArray hubErrorBody(const QByteArray &message);

class HubHttpServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<HubHttpReply(const HubHttpRequest &)>;

    HubHttpServer(Handler handler, HubServerLimits limits = {});
    ~HubHttpServer() override;

    bool listen(const QHostAddress &address, quint16 port, int backlog);
    quint16 serverPort() const;
    int openConnections() const { return int(m_connections.size()); }
    int connectionCap() const { return m_cap; }

private:
    struct Connection;

    void acceptConnections();
    void pauseAccepting(bool outOfFiles);
    void add(QTcpSocket *socket);
    void readRequests(Connection &connection);
    // True when a request was answered at once and the connection reads on;
    // false when it waits for more of a head, for its reply to go out, or
    // closes (and may be gone).
    bool answerNextRequest(Connection &connection);
    bool answer(Connection &connection, const HubHttpReply &reply, bool headOnly, bool closeAfter);
    void replyWritten(Connection &connection);
    void readNext(Connection &connection);
    void startClosing(Connection &connection);
    void drop(Connection &connection);
    void dropOne();
    void dropExpired();

    // The last message sent and what it was built from.
    struct PreparedMessage {
        int status = 0;
        QByteArray body;
        bool headOnly = false;
        bool closeAfter = false;
        QByteArray message;
    };

    Handler m_handler;
    HubServerLimits m_limits;
    PreparedMessage m_prepared;
    int m_configuredCap = 0;
    int m_cap = 0;
    std::unique_ptr<QTcpServer> m_listener;
    std::unique_ptr<QSocketNotifier> m_acceptNotifier;
    std::vector<std::unique_ptr<Connection>> m_connections;
    QTimer m_sweep;
    QTimer m_resumeAccepting;
    QTimer m_restoreCap;
};
