// The call of one video consultation room: the room's signalling websocket
// on the backend, one WebRTC peer connection with camera and microphone, and
// the trickle-ICE exchange with the other participant. Every client of a
// room offers when the server's ICE configuration arrives and answers any
// offer that reaches it once it has a peer connection. Descriptions are set
// one at a time, in the order their frames came. Offers that cross (each
// side's offer unanswered when the other's arrives, or ours lost in a room
// that was still empty) are settled the same way on both sides: the offer
// whose session id is higher stands and is sent again with its candidates;
// the other side gives its connection up for a fresh one that answers it.
// Remote candidates that come before their description are kept until it
// is set; our own go out after the description they were gathered for.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include "webrtc.h"

class QWebSocket;

class CallSignalingClient : public QObject
{
    Q_OBJECT
public:
    explicit CallSignalingClient(QString roomId, QObject *parent = nullptr);
    ~CallSignalingClient() override;

    // The signalling address under `baseUrl` (ending in "/"): http becomes
    // ws, https wss, the room id one encoded path segment and the token (or
    // "null") the encoded query value. None when the room id cannot be a
    // segment. Never to be logged: it carries the token.
    static std::optional<QString> signalingAddress(const QString &baseUrl, const QString &roomId,
                                                   const std::optional<QString> &token);
    // The text reported for a connection state.
    static QString stateName(WebRtcPeerConnection::State state);

    const QString &roomId() const { return m_roomId; }
    // Opens the websocket and returns; the call starts when the server's
    // ICE configuration arrives.
    void connectSignaling();
    void connectSignaling(const QString &baseUrl);
    // Switches camera and microphone off, closes the peer connection and the
    // websocket. The client is not used again.
    void hangUpCall();

    // One incoming text frame; a frame that is not understood is ignored.
    void handleSignalingMessage(const QString &text);

    bool hasLocalStream() const { return m_localStream; }
    bool hasRemoteStream() const { return m_remoteStream; }
    WebRtcPeerConnection *peerConnection() const { return m_peerConnection.get(); }
    // Whether the first audio or video track exists and was switched.
    bool setMicrophoneEnabled(bool enabled);
    bool setCameraEnabled(bool enabled);
    // "camera" / "microphone" for devices this machine lacks.
    QStringList missingDevices() const;
    // Whether `ours` stands when it crosses `theirs`: the higher session id
    // (the whole text when the ids are equal or missing).
    static bool ourOfferStands(const QString &ours, const QString &theirs);

signals:
    void remoteStreamReceived();
    void statusReported(const QString &status);
    void localStreamReady();
    // Camera and microphone could not be opened: no offer goes out.
    void localMediaFailed();
    // The peer connection was given up for a fresh one: its streams and
    // video outputs are gone.
    void peerConnectionReplaced();

private:
    // A description step: our own offer, or the other side's offer or answer.
    struct Negotiation {
        enum Kind { ownOffer, remoteOffer, remoteAnswer } kind;
        QString sdp;
    };
    struct RemoteCandidate {
        QString sdpMid;
        int sdpMLineIndex;
        QString candidate;
    };

    QCoro::Task<void> dispatch(QJsonObject message);
    QCoro::Task<void> setUpPeerConnection(QJsonArray iceServers);
    // A new peer connection with camera and microphone; false when they
    // could not be opened (the connection stays, without local tracks).
    QCoro::Task<bool> openPeerConnection();
    void queueNegotiation(Negotiation step);
    QCoro::Task<void> runNegotiations();
    QCoro::Task<void> sendOffer();
    QCoro::Task<void> handleRemoteOffer(QString sdp);
    QCoro::Task<void> handleRemoteAnswer(QString sdp);
    void addRemoteCandidate(const QJsonObject &candidate);
    void applyPendingCandidates();
    void sendLocalCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate);
    // Sends our offer or answer, then this connection's candidates so far.
    void sendDescription(const char *type, const QString &sdp);
    void send(const std::string &frame);
    void releasePeerConnection();
    void closeChannel();

    QString m_roomId;
    QWebSocket *m_channel = nullptr;
    std::unique_ptr<WebRtcPeerConnection> m_peerConnection;
    QJsonArray m_iceServers;
    std::deque<Negotiation> m_negotiations;
    bool m_negotiating = false;
    // Camera and microphone are open, or failed to open, on this connection.
    bool m_mediaSettled = false;
    // Our offer, set and not yet answered.
    QString m_localOffer;
    // The connection holds the other side's description.
    bool m_hasRemoteDescription = false;
    QString m_lastRemoteOffer;
    QList<RemoteCandidate> m_pendingCandidates;
    // This connection's candidate frames, for sending them after its
    // description and again with a repeated offer.
    QList<std::string> m_localCandidates;
    // This connection's offer or answer has gone out.
    bool m_descriptionSent = false;
    bool m_localStream = false;
    bool m_localAudio = false;
    bool m_localVideo = false;
    bool m_remoteStream = false;
    bool m_microphoneEnabled = true;
    bool m_cameraEnabled = true;
    bool m_hungUp = false;
};
