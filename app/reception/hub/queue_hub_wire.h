// What the LAN queue hub and a discovering front desk say to each other: the
// discovery datagrams, the ports and the served path.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <optional>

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

}  // namespace queuehub
