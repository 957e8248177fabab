// In-memory stand-ins for the seven native plugins, registered in place of
// the real ones so tests run without a keyring, a network or a microphone.
#pragma once

#include <QList>
#include <QMap>
#include <QUrl>

#include "audio_playback.h"
#include "audio_recorder.h"
#include "network_connectivity.h"
#include "permissions.h"
#include "secure_storage.h"
#include "url_launcher.h"
#include <QPointer>

#include "webrtc.h"

class FakeSecureStorage : public SecureStorage
{
    Q_OBJECT
    Q_PROPERTY(bool failDeletes MEMBER failDeletes)
public:
    QMap<QString, QString> values;
    // Each throws as a locked keyring does, touching nothing.
    bool failReads = false;
    bool failWrites = false;
    bool failDeletes = false;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> removeAll() override;
};

class FakeConnectivity : public NetworkConnectivity
{
    Q_OBJECT
public:
    QList<ConnectivityResult> kinds{ConnectivityResult::wifi};
    QList<ConnectivityResult> checkConnectivity() const override { return kinds; }
    // Switches the state and tells the listeners, as a real change would.
    void set(QList<ConnectivityResult> next)
    {
        kinds = std::move(next);
        emit connectivityChanged(kinds);
    }
    void setOnline(bool online) { set({online ? ConnectivityResult::wifi : ConnectivityResult::none}); }
};

class RecordingUrlLauncher : public UrlLauncher
{
    Q_OBJECT
public:
    QList<QUrl> launched;
    bool result = true;
    bool launch(const QUrl &url) override
    {
        launched.append(url);
        return result;
    }
};

// Writes a small fixture WAV (0.1 s of silence) at the path given to start().
class FakeAudioRecorder : public AudioRecorder
{
    Q_OBJECT
public:
    bool permission = true;
    bool failStart = false;
    QCoro::Task<bool> hasPermission() override { co_return permission; }
    QCoro::Task<void> start(QString path) override;
    bool isRecording() const override { return !m_path.isEmpty(); }
    QCoro::Task<std::optional<QString>> stop() override;
    // The file of the running recording (empty when none runs).
    QString recordingPath() const { return m_path; }

private:
    QString m_path;
};

class FakePermissions : public Permissions
{
    Q_OBJECT
public:
    Status status = Status::granted;
    Status microphoneStatus() const override { return status; }
};

class FakeAudioPlayback : public AudioPlayback
{
    Q_OBJECT
public:
    QStringList played;
    void play(const QString &filePath) override { played.append(filePath); }
    void stop() override {}
    bool isPlaying() const override { return false; }
};

// Records every call made on it; offers and answers are "offer-N" and
// "answer-N"; a description "reject" is refused.
class FakePeerConnection : public WebRtcPeerConnection
{
    Q_OBJECT
public:
    QStringList calls;
    bool closed = false;
    // addLocalMedia fails as with no camera: "media refused" is recorded.
    bool refuseMedia = false;
    // setLocalDescription finds a candidate ("gathered <type>") before it
    // completes, as webrtcbin does.
    bool gathersOnLocalDescription = false;
    QCoro::Task<void> addLocalMedia(bool audio, bool video) override;
    QCoro::Task<QString> createOffer() override;
    QCoro::Task<QString> createAnswer() override;
    QCoro::Task<void> setLocalDescription(QString type, QString sdp) override;
    QCoro::Task<void> setRemoteDescription(QString type, QString sdp) override;
    void addIceCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate) override;
    void setMicrophoneEnabled(bool enabled) override { calls << QStringLiteral("mic %1").arg(enabled); }
    void setCameraEnabled(bool enabled) override { calls << QStringLiteral("camera %1").arg(enabled); }
    void close() override;
    QObject *localVideo() const override { return nullptr; }
    QObject *remoteVideo() const override { return nullptr; }
    Q_INVOKABLE void reportState(int state) { emit stateChanged(State(state)); }
    Q_INVOKABLE void reportTrack(const QString &kind) { emit remoteTrackAdded(kind); }
    Q_INVOKABLE void findCandidate(const QString &mid, int line, const QString &candidate)
    {
        emit iceCandidate(mid, line, candidate);
    }
};

class FakeWebRtc : public WebRtc
{
    Q_OBJECT
    Q_PROPERTY(QObject *lastConnection READ lastConnection)
    Q_PROPERTY(int created MEMBER created)
    Q_PROPERTY(bool refuseMedia MEMBER refuseMedia)
public:
    bool available = true;
    // Connections made from now on find no camera or microphone.
    bool refuseMedia = false;
    // Connections made from now on find candidates as descriptions are set.
    bool gathersOnLocalDescription = false;
    // Connections made and not yet destroyed, the newest last.
    QList<QPointer<FakePeerConnection>> connections;
    int created = 0;
    bool isAvailable() const override { return available; }
    std::unique_ptr<WebRtcPeerConnection> createPeerConnection(const QJsonArray &) override;
    QObject *lastConnection() const { return connections.isEmpty() ? nullptr : connections.last().data(); }
    Q_INVOKABLE QStringList lastCalls() const;
};

struct FakePlugins {
    FakeSecureStorage *secureStorage = nullptr;
    FakeConnectivity *connectivity = nullptr;
    RecordingUrlLauncher *urlLauncher = nullptr;
    FakeAudioRecorder *audioRecorder = nullptr;
    FakePermissions *permissions = nullptr;
    FakeAudioPlayback *audioPlayback = nullptr;
    FakeWebRtc *webRtc = nullptr;
};

// Replaces every registered plugin with a fresh fake and returns them.
FakePlugins installFakePlugins();
