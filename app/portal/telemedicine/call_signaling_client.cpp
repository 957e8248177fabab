#include "call_signaling_client.h"

#include <QJsonDocument>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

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
// Candidates kept for a description still to come, and our own kept for
// sending again: a session gathers a few dozen at most.
constexpr qsizetype maxPendingCandidates = 256;
// How long a closed signalling socket waits for the server's side of the close.
constexpr int closeGraceMs = 3000;

using ordered_json = nlohmann::ordered_json;

ordered_json textOrNull(const QString &text)
{
    return text.isNull() ? ordered_json(nullptr) : ordered_json(text.toStdString());
}
}  // namespace

CallSignalingClient::CallSignalingClient(QString roomId, QObject *parent) : QObject(parent), m_roomId(std::move(roomId))
{
}

CallSignalingClient::~CallSignalingClient()
{
    hangUpCall();
}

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
    case S::idle:
        return QStringLiteral("RTCPeerConnectionStateNew");
    case S::connecting:
        return QStringLiteral("RTCPeerConnectionStateConnecting");
    case S::connected:
        return QStringLiteral("RTCPeerConnectionStateConnected");
    case S::disconnected:
        return QStringLiteral("RTCPeerConnectionStateDisconnected");
    case S::failed:
        return QStringLiteral("RTCPeerConnectionStateFailed");
    case S::closed:
        return QStringLiteral("RTCPeerConnectionStateClosed");
    }
    return {};
}

// The shared client's base address: resolveBaseUrl() in the program, the
// fake backend under test.
void CallSignalingClient::connectSignaling()
{
    connectSignaling(apiClientProvider().baseUrl());
}

void CallSignalingClient::connectSignaling(const QString &baseUrl)
{
    if (m_hungUp || m_channel)
        return;
    const auto address = signalingAddress(baseUrl, m_roomId, AppScope::instance().get<SessionTokenHolder>().token());
    if (!address)
        return;
    m_channel = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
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
    if (!nestsWithinBound(utf8))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(utf8);
    if (!document.isObject())
        return;
    dispatch(document.object());
}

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
            queueNegotiation({type == QLatin1String("offer") ? Negotiation::remoteOffer : Negotiation::remoteAnswer,
                              sdp.toString()});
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
    // One call at a time: a second configuration ends the first call's media
    // (the room lets go of its video first).
    if (m_peerConnection)
        emit peerConnectionReplaced();
    releasePeerConnection();
    m_negotiations.clear();
    m_pendingCandidates.clear();
    m_lastRemoteOffer.clear();
    m_iceServers = iceServers;
    QPointer<CallSignalingClient> self(this);
    const bool mediaOpen = co_await openPeerConnection();
    if (!self || !mediaOpen)
        co_return;
    queueNegotiation({Negotiation::ownOffer, {}});
}

QCoro::Task<bool> CallSignalingClient::openPeerConnection()
{
    auto *webRtc = PluginRegistry::instance().get<WebRtc>();
    if (!webRtc || !webRtc->isAvailable())
        co_return false;
    m_peerConnection = webRtc->createPeerConnection(m_iceServers);
    WebRtcPeerConnection *connection = m_peerConnection.get();
    if (!connection)
        co_return false;
    m_mediaSettled = false;
    connect(connection, &WebRtcPeerConnection::stateChanged, this,
            [this](WebRtcPeerConnection::State state) { emit statusReported(stateName(state)); });
    connect(connection, &WebRtcPeerConnection::remoteTrackAdded, this, [this](const QString &) {
        m_remoteStream = true;
        emit remoteStreamReceived();
    });
    connect(connection, &WebRtcPeerConnection::iceCandidate, this, &CallSignalingClient::sendLocalCandidate);
    QPointer<CallSignalingClient> self(this);
    bool opened = false;
    try {
        co_await connection->addLocalMedia(true, true);
        opened = true;
    } catch (...) {
    }
    if (!self || m_peerConnection.get() != connection)
        co_return false;
    m_mediaSettled = true;
    if (opened) {
        m_localStream = m_localAudio = m_localVideo = true;
        // A switch turned off before the connection was replaced stays off.
        if (!m_microphoneEnabled)
            connection->setMicrophoneEnabled(false);
        if (!m_cameraEnabled)
            connection->setCameraEnabled(false);
        emit localStreamReady();
    } else {
        emit localMediaFailed();
    }
    // Offers of the other side that came meanwhile are answered now.
    if (!m_negotiating && !m_negotiations.empty())
        runNegotiations();
    co_return opened;
}

void CallSignalingClient::queueNegotiation(Negotiation step)
{
    if (!m_peerConnection)
        return;
    m_negotiations.push_back(std::move(step));
    if (!m_negotiating && m_mediaSettled)
        runNegotiations();
}

QCoro::Task<void> CallSignalingClient::runNegotiations()
{
    // One description at a time: webrtcbin refuses a description while
    // another is being set, and an answer must follow its own offer.
    m_negotiating = true;
    QPointer<CallSignalingClient> self(this);
    while (self && !m_hungUp && m_peerConnection && m_mediaSettled && !m_negotiations.empty()) {
        const Negotiation step = m_negotiations.front();
        m_negotiations.pop_front();
        try {
            switch (step.kind) {
            case Negotiation::ownOffer:
                co_await sendOffer();
                break;
            case Negotiation::remoteOffer:
                co_await handleRemoteOffer(step.sdp);
                break;
            case Negotiation::remoteAnswer:
                co_await handleRemoteAnswer(step.sdp);
                break;
            }
        } catch (...) {
            // A refused description ends its own step only.
        }
    }
    if (self)
        m_negotiating = false;
}

QCoro::Task<void> CallSignalingClient::sendOffer()
{
    WebRtcPeerConnection *connection = m_peerConnection.get();
    // An offer of the other side answered first makes ours needless.
    if (!connection || m_hasRemoteDescription || !m_localOffer.isEmpty())
        co_return;
    QPointer<CallSignalingClient> self(this);
    const QString offer = co_await connection->createOffer();
    if (!self || m_peerConnection.get() != connection)
        co_return;
    co_await connection->setLocalDescription(QStringLiteral("offer"), offer);
    if (!self || m_peerConnection.get() != connection)
        co_return;
    m_localOffer = offer;
    sendDescription("offer", offer);
}

QCoro::Task<void> CallSignalingClient::handleRemoteOffer(QString sdp)
{
    if (!m_peerConnection || sdp == m_lastRemoteOffer)
        co_return;
    QPointer<CallSignalingClient> self(this);
    if (!m_localOffer.isEmpty() && ourOfferStands(m_localOffer, sdp)) {
        // The other side gives its connection up; it may never have seen our
        // offer (sent while the room was empty), so it goes again. Its
        // candidates so far belong to the connection it gives up.
        m_pendingCandidates.clear();
        sendDescription("offer", m_localOffer);
        co_return;
    }
    if (!m_localOffer.isEmpty() || m_hasRemoteDescription) {
        // Our own offer yields, or the other side has started a new call:
        // a fresh connection answers it (webrtcbin cannot roll back).
        // The room lets go of the old connection's video before it goes.
        emit peerConnectionReplaced();
        releasePeerConnection();
        co_await openPeerConnection();
        if (!self || !m_peerConnection)
            co_return;
    }
    WebRtcPeerConnection *connection = m_peerConnection.get();
    m_lastRemoteOffer = sdp;
    co_await connection->setRemoteDescription(QStringLiteral("offer"), sdp);
    if (!self || m_peerConnection.get() != connection)
        co_return;
    m_hasRemoteDescription = true;
    applyPendingCandidates();
    const QString answer = co_await connection->createAnswer();
    if (!self || m_peerConnection.get() != connection)
        co_return;
    co_await connection->setLocalDescription(QStringLiteral("answer"), answer);
    if (!self || m_peerConnection.get() != connection)
        co_return;
    sendDescription("answer", answer);
}

QCoro::Task<void> CallSignalingClient::handleRemoteAnswer(QString sdp)
{
    WebRtcPeerConnection *connection = m_peerConnection.get();
    if (!connection)
        co_return;
    QPointer<CallSignalingClient> self(this);
    co_await connection->setRemoteDescription(QStringLiteral("answer"), sdp);
    if (!self || m_peerConnection.get() != connection)
        co_return;
    m_localOffer.clear();
    m_hasRemoteDescription = true;
    applyPendingCandidates();
}

void CallSignalingClient::addRemoteCandidate(const QJsonObject &candidate)
{
    if (!m_peerConnection)
        return;
    const QJsonValue line = candidate.value(QLatin1String("candidate"));
    const QJsonValue mid = candidate.value(QLatin1String("sdpMid"));
    const QJsonValue index = candidate.value(QLatin1String("sdpMLineIndex"));
    if (!(line.isString() || line.isNull()) || !(mid.isString() || mid.isNull() || mid.isUndefined())
        || !(index.isDouble() || index.isNull() || index.isUndefined()))
        return;
    RemoteCandidate remote{mid.toString(), index.isDouble() ? index.toInt(-1) : -1, line.toString()};
    // Before its description (also while that offer waits its turn) the
    // connection could not place it.
    const bool offerWaiting = std::any_of(m_negotiations.cbegin(), m_negotiations.cend(),
                                          [](const Negotiation &n) { return n.kind == Negotiation::remoteOffer; });
    if (!m_hasRemoteDescription || offerWaiting) {
        // A session's candidates are a few dozen at most.
        if (m_pendingCandidates.size() < maxPendingCandidates)
            m_pendingCandidates << remote;
        return;
    }
    m_peerConnection->addIceCandidate(remote.sdpMid, remote.sdpMLineIndex, remote.candidate);
}

void CallSignalingClient::applyPendingCandidates()
{
    const QList<RemoteCandidate> pending = std::exchange(m_pendingCandidates, {});
    for (const RemoteCandidate &c : pending)
        m_peerConnection->addIceCandidate(c.sdpMid, c.sdpMLineIndex, c.candidate);
}

void CallSignalingClient::sendLocalCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate)
{
    if (candidate.isEmpty())
        return;
    const ordered_json index = sdpMLineIndex >= 0 ? ordered_json(sdpMLineIndex) : ordered_json(nullptr);
    const std::string frame =
        ordered_json{
            {"type", "candidate"},
            {"candidate",
             {{"candidate", candidate.toStdString()}, {"sdpMid", textOrNull(sdpMid)}, {"sdpMLineIndex", index}}}}
            .dump();
    if (m_localCandidates.size() < maxPendingCandidates)
        m_localCandidates << frame;
    // A candidate ahead of its description would reach a peer that cannot
    // place it yet (a browser refuses it): it goes out right after.
    if (m_descriptionSent)
        send(frame);
}

void CallSignalingClient::sendDescription(const char *type, const QString &sdp)
{
    send(ordered_json{{"type", type}, {"sdp", sdp.toStdString()}}.dump());
    m_descriptionSent = true;
    for (const std::string &frame : std::as_const(m_localCandidates))
        send(frame);
}

void CallSignalingClient::send(const std::string &frame)
{
    if (m_channel && !m_hungUp)
        m_channel->sendTextMessage(QString::fromStdString(frame));
}

bool CallSignalingClient::setMicrophoneEnabled(bool enabled)
{
    if (!m_localStream || !m_localAudio || !m_peerConnection)
        return false;
    m_microphoneEnabled = enabled;
    m_peerConnection->setMicrophoneEnabled(enabled);
    return true;
}

bool CallSignalingClient::setCameraEnabled(bool enabled)
{
    if (!m_localStream || !m_localVideo || !m_peerConnection)
        return false;
    m_cameraEnabled = enabled;
    m_peerConnection->setCameraEnabled(enabled);
    return true;
}

QStringList CallSignalingClient::missingDevices() const
{
    return m_peerConnection && m_mediaSettled ? m_peerConnection->missingDevices() : QStringList();
}

bool CallSignalingClient::ourOfferStands(const QString &ours, const QString &theirs)
{
    // "o=<user> <session id> <version> ...": the id is a random number.
    const auto sessionId = [](const QString &sdp) {
        for (QStringView line : QStringView(sdp).split(u'\n')) {
            if (line.startsWith(u"o=")) {
                const auto fields = line.split(u' ');
                bool ok = false;
                const qulonglong id = fields.size() > 1 ? fields[1].trimmed().toULongLong(&ok) : 0;
                return ok ? std::optional<qulonglong>(id) : std::nullopt;
            }
        }
        return std::optional<qulonglong>();
    };
    const auto mine = sessionId(ours);
    const auto other = sessionId(theirs);
    if (mine && other && *mine != *other)
        return *mine > *other;
    return ours > theirs;
}

void CallSignalingClient::releasePeerConnection()
{
    m_localStream = m_localAudio = m_localVideo = false;
    m_remoteStream = false;
    m_mediaSettled = false;
    m_localOffer.clear();
    m_hasRemoteDescription = false;
    m_localCandidates.clear();
    m_descriptionSent = false;
    if (m_peerConnection) {
        m_peerConnection->disconnect(this);
        m_peerConnection->close();
        m_peerConnection.reset();
    }
}

void CallSignalingClient::hangUpCall()
{
    if (m_hungUp)
        return;
    m_hungUp = true;
    m_negotiations.clear();
    releasePeerConnection();
    closeChannel();
}

void CallSignalingClient::closeChannel()
{
    if (!m_channel)
        return;
    QWebSocket *channel = std::exchange(m_channel, nullptr);
    channel->disconnect(this);
    // The close frame (1000) is written out at once, and the socket lives on
    // without its client until the server has closed the connection (or a
    // little while), so that the frame is not lost with a client deleted
    // right after the hang-up.
    channel->setParent(nullptr);
    channel->close(QWebSocketProtocol::CloseCodeNormal);
    channel->flush();
    if (channel->state() == QAbstractSocket::UnconnectedState) {
        channel->deleteLater();
        return;
    }
    connect(channel, &QWebSocket::disconnected, channel, &QObject::deleteLater);
    QTimer::singleShot(closeGraceMs, channel, &QObject::deleteLater);
}
