// The media plugins (sound playback, the microphone, its permission and the
// WebRTC engine) stand in a library of their own, which is loaded when one of
// them is first used: the toolkit's multimedia, the sound server's client and
// GStreamer are then not loaded, mapped and relocated at every start, before
// the first frame, by a program that seldom records or calls.
//
// Each proxy below answers for its plugin: it asks the shared MediaLibrary
// for the real plugin on first use and forwards to it. A library that cannot
// be loaded is said once in the log, and every proxy then answers as a
// machine without the device does (no WebRTC, the microphone denied,
// recording refused, nothing played).
#pragma once

#include <QLibrary>
#include <QString>
#include <memory>

#include "audio_playback.h"
#include "audio_recorder.h"
#include "permissions.h"
#include "webrtc.h"

class PluginRegistry;

class MediaLibrary
{
public:
    explicit MediaLibrary(QString path);

    // A new real plugin of the library for `registrarName`; null when the
    // library cannot be loaded or does not make that plugin.
    std::unique_ptr<QObject> make(const char *registrarName);

private:
    enum class State { notTried, loaded, failed };
    using Make = QObject *(*)(const char *);
    QLibrary m_library;
    State m_state = State::notTried;
    Make m_make = nullptr;
};

// The function the media library exports for MediaLibrary::make.
inline constexpr const char *mediaPluginFactoryName = "orvane_make_media_plugin";

// The real plugin of a proxy, made on first use; null when it cannot be made.
template <typename Interface>
class LazyMediaPlugin
{
public:
    explicit LazyMediaPlugin(std::shared_ptr<MediaLibrary> library) : m_library(std::move(library)) {}

    Interface *get()
    {
        if (!m_tried) {
            m_tried = true;
            std::unique_ptr<QObject> made = m_library->make(Interface::registrarName);
            if (auto *plugin = qobject_cast<Interface *>(made.get())) {
                made.release();
                m_plugin.reset(plugin);
            }
        }
        return m_plugin.get();
    }
    Interface *ifMade() const { return m_plugin.get(); }

private:
    std::shared_ptr<MediaLibrary> m_library;
    std::unique_ptr<Interface> m_plugin;
    bool m_tried = false;
};

class LazyAudioPlayback : public AudioPlayback
{
    Q_OBJECT
public:
    explicit LazyAudioPlayback(std::shared_ptr<MediaLibrary> library, QObject *parent = nullptr);
    void play(const QString &filePath) override;
    void stop() override;
    bool isPlaying() const override;

private:
    AudioPlayback *real();
    LazyMediaPlugin<AudioPlayback> m_real;
};

class LazyAudioRecorder : public AudioRecorder
{
    Q_OBJECT
public:
    explicit LazyAudioRecorder(std::shared_ptr<MediaLibrary> library, QObject *parent = nullptr);
    QCoro::Task<bool> hasPermission() override;
    QCoro::Task<void> start(QString path) override;
    bool isRecording() const override;
    QCoro::Task<std::optional<QString>> stop() override;

private:
    LazyMediaPlugin<AudioRecorder> m_real;
};

class LazyPermissions : public Permissions
{
    Q_OBJECT
public:
    explicit LazyPermissions(std::shared_ptr<MediaLibrary> library, QObject *parent = nullptr);
    Status microphoneStatus() const override;

private:
    mutable LazyMediaPlugin<Permissions> m_real;
};

class LazyWebRtc : public WebRtc
{
    Q_OBJECT
public:
    explicit LazyWebRtc(std::shared_ptr<MediaLibrary> library, QObject *parent = nullptr);
    bool isAvailable() const override;
    std::unique_ptr<WebRtcPeerConnection> createPeerConnection(const QJsonArray &iceServers) override;

private:
    mutable LazyMediaPlugin<WebRtc> m_real;
};

// The four media plugins, real ones or proxies.
struct MediaPlugins {
    std::unique_ptr<AudioPlayback> playback;
    std::unique_ptr<WebRtc> webRtc;
    std::unique_ptr<Permissions> permissions;
    std::unique_ptr<AudioRecorder> recorder;
};

// Registers the seven native plugins in the host's order: the secure
// storage, the connectivity and the URL launcher made here, the media
// plugins as given.
void registerInHostOrder(PluginRegistry &registry, MediaPlugins media);

// The program's registration: the media plugins as proxies of the library at
// `mediaLibraryPath`.
void registerPluginsWithLazyMedia(PluginRegistry &registry, const QString &mediaLibraryPath);
