// What the LAN queue hub and a discovering front desk say to each other: the
// discovery datagrams, the ports and the served path; and how each side reads
// the datagrams a peer sends it.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <functional>
#include <optional>

class QNetworkDatagram;
class QUdpSocket;

namespace queuehub {

inline constexpr quint16 discoveryPort = 4545;
inline constexpr quint16 httpPort = 4040;
inline constexpr char discoverRequest[] = "CALVERA_HUB_DISCOVER";
inline constexpr char discoverAnswer[] = "CALVERA_HUB_HERE";
inline constexpr char liveQueuePath[] = "/api/queue/live";

// A datagram's payload decoded as UTF-8 and trimmed; none when it is not
// valid UTF-8 (QString::fromUtf8 would silently replace the bad bytes).
inline std::optional<QString> datagramText(const QByteArray &payload)
{
    // Stateless: a sequence cut off at the end is an error, not state kept for
    // a next chunk that never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(payload);
    if (decoder.hasError())
        return std::nullopt;
    return text.trimmed();
}

inline bool saysText(const QByteArray &payload, const char *expected)
{
    const auto text = datagramText(payload);
    return text && *text == QLatin1String(expected);
}

// Datagrams taken from a socket in one turn of the event loop at most.
inline constexpr int datagramsPerTurn = 16;

// Hands a socket's datagrams to `handler` a few at a time: at most
// `datagramsPerTurn` in one turn of the event loop, the rest in the next turns
// (a zero timer), so that a flood of datagrams cannot hold the event loop and
// the window, the hub's replies and the timers keep their turns. The handler
// may close the socket.
class DatagramTurns
{
public:
    using Handler = std::function<void(const QNetworkDatagram &)>;
    DatagramTurns(QUdpSocket &socket, Handler handler);

private:
    void takeTurn();

    QUdpSocket &m_socket;
    Handler m_handler;
    QTimer m_nextTurn;
};

}  // namespace queuehub
