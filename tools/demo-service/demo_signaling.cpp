/*
 * Takes over each websocket the HTTP server hands out, decides once whether it may join, and from
 * then on reacts only to its signals. A socket passes the path, seat and capacity checks in
 * accept, or is closed by refuse without being counted. The room list and the open count change
 * together, up in accept and down in leave. The room's name travels with the socket as a property,
 * so the later handlers need no lookup by socket.
 */
#include "demo_signaling.h"

#include <QAbstractHttpServer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

namespace {
const char *roomProperty = "demoRoom";

// The room of ws/telemedicine/<room>/, still percent-encoded; empty for
// any other path.
QString roomOf(const QUrl &url)
{
    static const QRegularExpression path(QStringLiteral("^/ws/telemedicine/([^/]+)/$"));
    // Matching the encoded path keeps an escaped slash inside one segment: /ws/telemedicine/a%2Fb/
    // gives the room a%2Fb.
    const QRegularExpressionMatch match = path.match(url.path(QUrl::FullyEncoded));
    return match.hasMatch() ? match.captured(1) : QString();
}

QByteArray tokenOf(const QUrl &url)
{
    // The program puts the token in percent-encoded: read it back exactly.
    for (const QString &pair : url.query(QUrl::FullyEncoded).split(u'&')) {
        // The first match wins, and 6 is the length of "token=". A plus sign stays a plus, since
        // only percent escapes are decoded.
        if (pair.startsWith(QLatin1String("token=")))
            return QByteArray::fromPercentEncoding(pair.mid(6).toLatin1());
    }
    return {};
}
}

DemoSignaling::DemoSignaling(QAbstractHttpServer &server, SeatCheck seat, Log log, QObject *parent)
    : QObject(parent), m_server(server), m_seat(std::move(seat)), m_log(std::move(log))
{
    connect(&m_server, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        while (m_server.hasPendingWebSocketConnections())
            accept(m_server.nextPendingWebSocketConnection());
    });
}

DemoSignaling::~DemoSignaling()
{
    // The sockets are children, destroyed by the QObject base after m_rooms is gone. Cutting their
    // signals first keeps a late disconnected from reaching leave.
    for (const QList<QWebSocket *> &room : std::as_const(m_rooms))
        for (QWebSocket *socket : room)
            socket->disconnect(this);
}

void DemoSignaling::setTimeouts(int pingMs, int idleMs)
{
    m_pingMs = pingMs;
    m_idleMs = idleMs;
}

int DemoSignaling::connectionsIn(const QString &room) const
{
    return int(m_rooms.value(room).size());
}

void DemoSignaling::accept(std::unique_ptr<QWebSocket> owned)
{
    QWebSocket *socket = owned.release();
    socket->setParent(this);
    // Connected before any check, because a refused socket too relies on it to be freed.
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    socket->setMaxAllowedIncomingFrameSize(maxFrameBytes);
    socket->setMaxAllowedIncomingMessageSize(maxFrameBytes);
    const QUrl url = socket->requestUrl();
    const QString room = roomOf(url);
    // Logged without the query: it carries the token.
    const QString where = QStringLiteral("WS /ws/telemedicine/%1/").arg(room);
    if (room.isEmpty())
        return refuse(socket, QStringLiteral("WS %1 unknown path").arg(url.path(QUrl::FullyEncoded)));
    if (const int seat = m_seat(tokenOf(url), room); seat != 200)
        return refuse(socket, where + u' ' + QString::number(seat));
    // value() makes no entry for an unknown room, so a refusal leaves m_rooms as it was.
    if (m_rooms.value(room).size() >= connectionsPerRoom || m_open >= maxConnections)
        return refuse(socket, where + QStringLiteral(" full"));

    ++m_open;
    m_rooms[room] << socket;
    socket->setProperty(roomProperty, room);
    if (m_log)
        m_log(where + QStringLiteral(" joined (%1 in the room)").arg(m_rooms[room].size()));

    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_idleMs);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->close(QWebSocketProtocol::CloseCodeGoingAway); });
    auto *ping = new QTimer(socket);
    ping->setInterval(m_pingMs);
    connect(ping, &QTimer::timeout, socket, [socket] { socket->ping(); });
    // Any sign of life restarts the countdown. With the defaults, a peer that goes silent leaves
    // about two pings unanswered before it is closed at 60 seconds.
    const auto heard = [idle] { idle->start(); };
    connect(socket, &QWebSocket::pong, idle, heard);
    // Binary frames count as activity but are not relayed.
    connect(socket, &QWebSocket::binaryMessageReceived, idle, heard);
    connect(socket, &QWebSocket::textMessageReceived, this, [this, socket, idle](const QString &text) {
        idle->start();
        const QString room = socket->property(roomProperty).toString();
        // With nobody else in the room the text is dropped, not kept for a later joiner.
        for (QWebSocket *other : std::as_const(m_rooms[room]))
            if (other != socket)
                other->sendTextMessage(text);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { leave(socket); });
    idle->start();
    ping->start();
    socket->sendTextMessage(QStringLiteral(R"({"type": "ice_servers_config", "ice_servers": []})"));
}

void DemoSignaling::leave(QWebSocket *socket)
{
    const QString room = socket->property(roomProperty).toString();
    auto it = m_rooms.find(room);
    // Only a socket still listed is counted down, so a repeated call cannot lower m_open twice.
    if (it == m_rooms.end() || !it->removeOne(socket))
        return;
    --m_open;
    if (m_log)
        m_log(QStringLiteral("WS /ws/telemedicine/%1/ left (%2 in the room, close code %3)")
                  .arg(room)
                  .arg(it->size())
                  .arg(int(socket->closeCode())));
    // Erased last, as the log line above still reads the size through the iterator.
    if (it->isEmpty())
        m_rooms.erase(it);
}

void DemoSignaling::refuse(QWebSocket *socket, const QString &reason)
{
    if (m_log)
        m_log(reason);
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
}
