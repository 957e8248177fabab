// The call of one video consultation room: the room's signalling websocket
// on the backend, one WebRTC peer connection with camera and microphone, and
// the trickle-ICE exchange with the other participant. Every client of a
// room offers when the server's ICE configuration arrives and answers any
// offer that reaches it once it has a peer connection.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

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

signals:
    void remoteStreamReceived();
    void statusReported(const QString &status);
    void localStreamReady();

private:
    QCoro::Task<void> dispatch(QJsonObject message);
    QCoro::Task<void> setUpPeerConnection(QJsonArray iceServers);
    QCoro::Task<void> sendOffer();
    QCoro::Task<void> handleRemoteOffer(QString sdp);
    QCoro::Task<void> handleRemoteAnswer(QString sdp);
    void addRemoteCandidate(const QJsonObject &candidate);
    void sendLocalCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate);
    void send(const std::string &frame);
    void releasePeerConnection();

    QString m_roomId;
    QWebSocket *m_channel = nullptr;
    std::unique_ptr<WebRtcPeerConnection> m_peerConnection;
    bool m_localStream = false;
    bool m_localAudio = false;
    bool m_localVideo = false;
    bool m_remoteStream = false;
    bool m_hungUp = false;
};
