// The stand-in's signalling of video consultations: websockets on the HTTP
// port at ws/telemedicine/<room>/?token=<access token>. A connection whose
// token the service accepts for that room (the room of a patient's own
// appointment; any room for the centre's staff) gets the ICE configuration
// (no servers: both programs run on this machine) and joins its room; each
// text frame is
// relayed to the other connection of the room. At most two connections a
// room; frames are capped, a silent connection is closed, and the token is
// never logged (nor the query that carries it).
//
//   DemoSignaling signaling(backend, [&](const QByteArray &token, const QString &room) {
//       return service.roomSeat(token, room); });
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAbstractHttpServer;
class QWebSocket;

class DemoSignaling : public QObject
{
public:
    // 200 when the holder of `token` may take a seat in `room` (still
    // percent-encoded), else the refusal's status (401, 403) for the log.
    using SeatCheck = std::function<int(const QByteArray &token, const QString &room)>;
    using Log = std::function<void(const QString &line)>;

    static constexpr int connectionsPerRoom = 2;
    // Rooms open at once, so that a peer cannot grow the service's memory.
    static constexpr int maxConnections = 64;
    // A session description with its candidates is a few kilobytes.
    static constexpr qint64 maxFrameBytes = 64 * 1024;
    // The programs send nothing once a call is set up: the service pings
    // every `pingMs`, and a connection that answers nothing for `idleMs`
    // is closed.
    static constexpr int defaultPingMs = 20 * 1000;
    static constexpr int defaultIdleMs = 60 * 1000;

    DemoSignaling(QAbstractHttpServer &server, SeatCheck seat, Log log = {}, QObject *parent = nullptr);
    ~DemoSignaling() override;
    void setTimeouts(int pingMs, int idleMs);

    // The connections of a room now open.
    int connectionsIn(const QString &room) const;

private:
    void accept(std::unique_ptr<QWebSocket> socket);
    void leave(QWebSocket *socket);
    void refuse(QWebSocket *socket, const QString &reason);

    QAbstractHttpServer &m_server;
    SeatCheck m_seat;
    Log m_log;
    int m_pingMs = defaultPingMs;
    int m_idleMs = defaultIdleMs;
    // By room, in the order they joined.
    QHash<QString, QList<QWebSocket *>> m_rooms;
    int m_open = 0;
};
