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

class FakeWebRtc : public WebRtc
{
    Q_OBJECT
public:
    bool isAvailable() const override { return false; }
    std::unique_ptr<WebRtcPeerConnection> createPeerConnection(const QJsonArray &) override { return nullptr; }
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
