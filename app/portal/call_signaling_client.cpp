/*
 * Runs one call from incoming websocket text to WebRTC and back. connectSignaling opens the
 * socket, each text frame is parsed and dispatched by its type, and the ICE configuration frame
 * creates the peer connection, adds local media and sends an offer. Later frames feed the remote
 * description and candidates into that connection, while its own candidates go out through send.
 * The steps are coroutines, so after a wait they check that the client and the same connection
 * still exist. Hanging up is final: m_hungUp is never cleared.
 */
#include "call_signaling_client.h"

#include <QJsonDocument>
#include <QUrl>
#include <QWebSocket>
#include <nlohmann/json.hpp>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/json_read.h"
#include "net/session_token_holder.h"
#include "net/url_paths.h"
#include "plugin_registry.h"

namespace {
// Session descriptions and candidates are a few kilobytes; nothing larger is
// read from the server.
constexpr qint64 maxFrameBytes = 256 * 1024;

using ordered_json = nlohmann::ordered_json;

// A null QString becomes JSON null, while an empty one stays "", so an absent sdpMid is told apart
// from an empty one.
ordered_json textOrNull(const QString &text)
{
    return text.isNull() ? ordered_json(nullptr) : ordered_json(text.toStdString());
}
} // namespace

CallSignalingClient::CallSignalingClient(QString roomId, QObject *parent) : QObject(parent), m_roomId(std::move(roomId))
{
}

// Hanging up here closes the media and the socket of a client deleted in mid-call; after an
// earlier hangUpCall it does nothing.
CallSignalingClient::~CallSignalingClient() { hangUpCall(); }

// The scheme changes and the rest of the base stays, so room 42 without a token adds
// "ws/telemedicine/42/?token=null". Percent-encoding keeps the token one query value: "a+b"
// travels as "a%2Bb", where a bare plus could be read as a space.
std::optional<QString> CallSignalingClient::signalingAddress(const QString &baseUrl, const QString &roomId,
                                                             const std::optional<QString> &token)
{
    const auto room = encodePathSegment(roomId);
    if (!room)
        return std::nullopt;
    QString base = baseUrl;
    base.replace(QLatin1String("http://"), QLatin1String("ws://"));
    base.replace(QLatin1String("https://"), QLatin1String("wss://"));
    const QString tokenText = token ? QString::fromLatin1(QUrl::toPercentEncoding(*token)) : QStringLiteral("null");
    return base + QStringLiteral("ws/telemedicine/") + *room + QStringLiteral("/?token=") + tokenText;
}

QString CallSignalingClient::stateName(WebRtcPeerConnection::State state)
{
    using S = WebRtcPeerConnection::State;
    switch (state) {
    case S::idle: return QStringLiteral("RTCPeerConnectionStateNew");
    case S::connecting: return QStringLiteral("RTCPeerConnectionStateConnecting");
    case S::connected: return QStringLiteral("RTCPeerConnectionStateConnected");
    case S::disconnected: return QStringLiteral("RTCPeerConnectionStateDisconnected");
    case S::failed: return QStringLiteral("RTCPeerConnectionStateFailed");
    case S::closed: return QStringLiteral("RTCPeerConnectionStateClosed");
    }
    return {};
}

// The shared client's base address: resolveBaseUrl() in the program, the
// fake backend under test.
void CallSignalingClient::connectSignaling() { connectSignaling(apiClientProvider().baseUrl()); }

void CallSignalingClient::connectSignaling(const QString &baseUrl)
{
    // A second call while a channel exists is ignored, so one client never holds two sockets. When
    // no address can be built, m_channel stays null and a later call may try again.
    if (m_hungUp || m_channel)
        return;
    const auto address =
        signalingAddress(baseUrl, m_roomId, AppScope::instance().get<SessionTokenHolder>().token());
    if (!address)
        return;
    m_channel = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // Both limits are needed, because a websocket message may be split over several frames that
    // are each small enough.
    m_channel->setMaxAllowedIncomingFrameSize(maxFrameBytes);
    m_channel->setMaxAllowedIncomingMessageSize(maxFrameBytes);
    connect(m_channel, &QWebSocket::textMessageReceived, this, &CallSignalingClient::handleSignalingMessage);
    m_channel->open(QUrl(*address));
}

void CallSignalingClient::handleSignalingMessage(const QString &text)
{
    if (m_hungUp)
        return;
    const QByteArray utf8 = text.toUtf8();
    // The nesting is checked on the raw bytes, so text beyond the bound never reaches the parser.
    if (!nestsWithinBound(utf8))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    if (!document.isObject())
        return;
    dispatch(document.object());
}

// The message is taken by value because the coroutine can still be waiting after
// handleSignalingMessage has returned and its document is gone. Frames are not queued: while one
// waits, a later one may start. A missing or unknown type matches no branch and is dropped.
QCoro::Task<void> CallSignalingClient::dispatch(QJsonObject message)
{
    // Each frame runs on its own; a failing step ends only this frame.
    QPointer<CallSignalingClient> self(this);
    try {
        const QString type = message.value(QLatin1String("type")).toString();
        if (type == QLatin1String("ice_servers_config")) {
            const QJsonValue servers = message.value(QLatin1String("ice_servers"));
            if (servers.isArray())
                co_await setUpPeerConnection(servers.toArray());
        } else if (type == QLatin1String("offer") || type == QLatin1String("answer")) {
            const QJsonValue sdp = message.value(QLatin1String("sdp"));
            if (!sdp.isString())
                co_return;
            if (type == QLatin1String("offer"))
                co_await handleRemoteOffer(sdp.toString());
            else
                co_await handleRemoteAnswer(sdp.toString());
        } else if (type == QLatin1String("candidate")) {
            const QJsonValue candidate = message.value(QLatin1String("candidate"));
            if (candidate.isObject())
                addRemoteCandidate(candidate.toObject());
        }
    } catch (...) {
    }
}

QCoro::Task<void> CallSignalingClient::setUpPeerConnection(QJsonArray iceServers)
{
    // One call at a time: a second configuration ends the first call's media.
    releasePeerConnection();
    auto *webRtc = PluginRegistry::instance().get<WebRtc>();
    // Without a usable WebRTC plugin the call has no peer connection, and later offers, answers
    // and candidates are ignored.
    if (!webRtc || !webRtc->isAvailable())
        co_return;
    m_peerConnection = webRtc->createPeerConnection(iceServers);
    // The raw pointer serves as the identity of this call: after a wait it is compared with
    // m_peerConnection to see whether the connection was released or replaced.
    WebRtcPeerConnection *connection = m_peerConnection.get();
    if (!connection)
        co_return;
    // The signals are connected before the first wait, so states, tracks and candidates reported
    // while the media opens are not lost.
    connect(connection, &WebRtcPeerConnection::stateChanged, this,
            [this](WebRtcPeerConnection::State state) { emit statusReported(stateName(state)); });
    connect(connection, &WebRtcPeerConnection::remoteTrackAdded, this, [this](const QString &) {
        m_remoteStream = true;
        emit remoteStreamReceived();
    });
    connect(connection, &WebRtcPeerConnection::iceCandidate, this, &CallSignalingClient::sendLocalCandidate);
    QPointer<CallSignalingClient> self(this);
    co_await connection->addLocalMedia(true, true);
    // The client is tested first because m_peerConnection is its member and cannot be read once it
    // is destroyed.
    if (!self || m_peerConnection.get() != connection)
        co_return;
    m_localStream = m_localAudio = m_localVideo = true;
    emit localStreamReady();
    // The offer comes after the local media so that its description includes the tracks.
    co_await sendOffer();
}

QCoro::Task<void> CallSignalingClient::sendOffer()
{
    WebRtcPeerConnection *connection = m_peerConnection.get();
    if (!connection)
        co_return;
    QPointer<CallSignalingClient> self(this);
    const QString offer = co_await connection->createOffer();
    if (!self || m_peerConnection.get() != connection)
        co_return;
    // The offer is applied locally before it is sent. In WebRTC this also starts candidate
    // gathering, whose results reach sendLocalCandidate.
    co_await connection->setLocalDescription(QStringLiteral("offer"), offer);
    if (!self || m_peerConnection.get() != connection)
        co_return;
    send(ordered_json{{"type", "offer"}, {"sdp", offer.toStdString()}}.dump());
}

// The order is fixed by WebRTC: an answer can be created only once the remote offer is set, and it
// becomes the local description before it is sent. An offer that arrives before the ICE
// configuration finds no connection and is dropped.
QCoro::Task<void> CallSignalingClient::handleRemoteOffer(QString sdp)
{
    WebRtcPeerConnection *connection = m_peerConnection.get();
    if (!connection)
        co_return;
    QPointer<CallSignalingClient> self(this);
    co_await connection->setRemoteDescription(QStringLiteral("offer"), sdp);
    if (!self || m_peerConnection.get() != connection)
        co_return;
    const QString answer = co_await connection->createAnswer();
    if (!self || m_peerConnection.get() != connection)
        co_return;
    co_await connection->setLocalDescription(QStringLiteral("answer"), answer);
    if (!self || m_peerConnection.get() != connection)
        co_return;
    send(ordered_json{{"type", "answer"}, {"sdp", answer.toStdString()}}.dump());
}

QCoro::Task<void> CallSignalingClient::handleRemoteAnswer(QString sdp)
{
    // Nothing of the client is touched after this wait, so no check is needed behind it.
    if (WebRtcPeerConnection *connection = m_peerConnection.get())
        co_await connection->setRemoteDescription(QStringLiteral("answer"), sdp);
}

void CallSignalingClient::addRemoteCandidate(const QJsonObject &candidate)
{
    if (!m_peerConnection)
        return;
    const QJsonValue line = candidate.value(QLatin1String("candidate"));
    const QJsonValue mid = candidate.value(QLatin1String("sdpMid"));
    const QJsonValue index = candidate.value(QLatin1String("sdpMLineIndex"));
    // The "candidate" key must be there, as text or null, while sdpMid and sdpMLineIndex may also
    // be absent. Any other type drops the whole candidate.
    if (!(line.isString() || line.isNull()) || !(mid.isString() || mid.isNull() || mid.isUndefined())
        || !(index.isDouble() || index.isNull() || index.isUndefined()))
        return;
    // An index of 1 is passed as 1; null, absent or fractional ones such as 0.5 become -1, the
    // mark for no index.
    m_peerConnection->addIceCandidate(mid.toString(), index.isDouble() ? index.toInt(-1) : -1, line.toString());
}

void CallSignalingClient::sendLocalCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate)
{
    // WebRTC reports an empty candidate when gathering ends; that mark is not forwarded.
    if (candidate.isEmpty())
        return;
    // The reverse of addRemoteCandidate's mapping: -1 goes out as null, while 0 is a real index,
    // the first media section.
    const ordered_json index = sdpMLineIndex >= 0 ? ordered_json(sdpMLineIndex) : ordered_json(nullptr);
    send(ordered_json{{"type", "candidate"},
                      {"candidate",
                       {{"candidate", candidate.toStdString()}, {"sdpMid", textOrNull(sdpMid)}, {"sdpMLineIndex", index}}}}
             .dump());
}

// Without a channel, or after hanging up, the frame is dropped and the caller is not told.
void CallSignalingClient::send(const std::string &frame)
{
    if (m_channel && !m_hungUp)
        m_channel->sendTextMessage(QString::fromStdString(frame));
}

// False means that nothing was switched, as before the local media is ready or after the
// connection was released.
bool CallSignalingClient::setMicrophoneEnabled(bool enabled)
{
    if (!m_localStream || !m_localAudio || !m_peerConnection)
        return false;
    m_peerConnection->setMicrophoneEnabled(enabled);
    return true;
}

bool CallSignalingClient::setCameraEnabled(bool enabled)
{
    if (!m_localStream || !m_localVideo || !m_peerConnection)
        return false;
    m_peerConnection->setCameraEnabled(enabled);
    return true;
}

// The list is also empty until the local media is ready, so it tells something only once
// hasLocalStream is true.
QStringList CallSignalingClient::missingDevices() const
{
    return m_peerConnection && m_localStream ? m_peerConnection->missingDevices() : QStringList();
}

void CallSignalingClient::releasePeerConnection()
{
    m_localStream = m_localAudio = m_localVideo = false;
    m_remoteStream = false;
    if (m_peerConnection) {
        // Disconnecting before closing keeps the closing connection from reporting a last state to
        // this client. The reset then makes the identity check fail in any step still waiting on
        // the old connection.
        m_peerConnection->disconnect(this);
        m_peerConnection->close();
        m_peerConnection.reset();
    }
}

void CallSignalingClient::hangUpCall()
{
    if (m_hungUp)
        return;
    // Set before anything is closed, so that send and handleSignalingMessage already refuse work
    // during the teardown.
    m_hungUp = true;
    releasePeerConnection();
    if (m_channel) {
        // The socket is not deleted here; it is a child of this object and goes with it.
        m_channel->disconnect(this);
        m_channel->close();
    }
}
