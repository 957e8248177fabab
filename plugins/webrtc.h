// Real-time audio and video: a peer connection with local media, remote
// tracks and ICE events. The video consultation room is its only user.
#pragma once

#include <QJsonArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include <QCoro/QCoroTask>

#include "orvane_plugins_export.h"

class ORVANE_PLUGINS_EXPORT WebRtcPeerConnection : public QObject
{
    Q_OBJECT
public:
    enum class State { idle, connecting, connected, disconnected, failed, closed };
    Q_ENUM(State)
    using QObject::QObject;

    // Opens the camera and microphone and adds their tracks to the
    // connection; throws, with nothing opened, when either is missing.
    virtual QCoro::Task<void> addLocalMedia(bool audio, bool video) = 0;
    virtual QCoro::Task<QString> createOffer() = 0;
    virtual QCoro::Task<QString> createAnswer() = 0;
    virtual QCoro::Task<void> setLocalDescription(QString type, QString sdp) = 0;
    virtual QCoro::Task<void> setRemoteDescription(QString type, QString sdp) = 0;
    virtual void addIceCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate) = 0;
    virtual void setMicrophoneEnabled(bool enabled) = 0;
    virtual void setCameraEnabled(bool enabled) = 0;
    virtual void close() = 0;
    // "camera" and "microphone" when addLocalMedia found no such device.
    virtual QStringList missingDevices() const { return {}; }
    // Whether a test picture and tone are sent instead of camera and
    // microphone (ORVANE_TEST_MEDIA=1).
    virtual bool usesTestMedia() const { return false; }
    // An object the UI draws video through (a sink item); null without video.
    virtual QObject *localVideo() const = 0;
    virtual QObject *remoteVideo() const = 0;

signals:
    void iceCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate);
    void remoteTrackAdded(const QString &kind);
    void stateChanged(WebRtcPeerConnection::State state);
};

class ORVANE_PLUGINS_EXPORT WebRtc : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *registrarName = "webrtc";
    using QObject::QObject;

    // Whether this build can open peer connections at all.
    virtual bool isAvailable() const = 0;
    // iceServers: the signalling service's list of {urls, username, credential}.
    virtual std::unique_ptr<WebRtcPeerConnection> createPeerConnection(const QJsonArray &iceServers) = 0;
};
