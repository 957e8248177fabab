/*
 * Stands in for the media plugins with proxies that share one library and load it only when a call
 * needs the real plugin. Such a call goes through the proxy's holder, which asks the library once
 * for its plugin and keeps the answer, null included; the proxy then forwards the call or gives a
 * fallback. Stops and state queries on playback and recording look only at a plugin already made,
 * so they never cause a load. Registration puts these proxies and the other native plugins into
 * the registry.
 */
#include "lazy_media_plugins.h"

#include <QDebug>
#include <stdexcept>

#include "desktop_url_launcher.h"
#include "keychain_secure_storage.h"
#include "plugin_registry.h"
#include "system_connectivity.h"

MediaLibrary::MediaLibrary(QString path) : m_library(std::move(path)) {}

std::unique_ptr<QObject> MediaLibrary::make(const char *registrarName)
{
    // The state becomes failed before the attempt and loaded only once the factory is resolved. A
    // missing library or missing function is therefore tried and logged once, and later calls for
    // other plugins return null at once.
    if (m_state == State::notTried) {
        m_state = State::failed;
        if (!m_library.load())
            qWarning().noquote() << "the media plugins cannot be loaded:" << m_library.errorString();
        else if (!(m_make = reinterpret_cast<Make>(m_library.resolve(mediaPluginFactoryName))))
            qWarning().noquote() << "the media plugins' library makes no plugins:" << m_library.errorString();
        else
            m_state = State::loaded;
        // Loaded for the rest of the process: the plugins' code and the
        // connections they make live in it.
    }
    if (m_state != State::loaded)
        return nullptr;
    // Takes ownership of the factory's raw pointer; a null from it passes through as an empty
    // result.
    return std::unique_ptr<QObject>(m_make(registrarName));
}

LazyAudioPlayback::LazyAudioPlayback(std::shared_ptr<MediaLibrary> library, QObject *parent)
    : AudioPlayback(parent), m_real(std::move(library))
{
}

AudioPlayback *LazyAudioPlayback::real()
{
    // Must be read before get(), which makes the plugin. The signal is thus forwarded by a single
    // connection: with one more per play, the third play would report each finish three times.
    const bool first = !m_real.ifMade();
    AudioPlayback *playback = m_real.get();
    if (first && playback)
        connect(playback, &AudioPlayback::finished, this, &AudioPlayback::finished);
    return playback;
}

void LazyAudioPlayback::play(const QString &filePath)
{
    if (AudioPlayback *playback = real())
        playback->play(filePath);
}

void LazyAudioPlayback::stop()
{
    // Nothing plays before the first play.
    if (AudioPlayback *playback = m_real.ifMade())
        playback->stop();
}

bool LazyAudioPlayback::isPlaying() const
{
    // A query before the first play answers false without loading the library.
    const AudioPlayback *playback = m_real.ifMade();
    return playback && playback->isPlaying();
}

LazyAudioRecorder::LazyAudioRecorder(std::shared_ptr<MediaLibrary> library, QObject *parent)
    : AudioRecorder(parent), m_real(std::move(library))
{
}

QCoro::Task<bool> LazyAudioRecorder::hasPermission()
{
    AudioRecorder *recorder = m_real.get();
    if (!recorder)
        co_return false;
    co_return co_await recorder->hasPermission();
}

QCoro::Task<void> LazyAudioRecorder::start(QString path)
{
    AudioRecorder *recorder = m_real.get();
    // Thrown inside the coroutine, so the caller meets it when awaiting the task.
    if (!recorder)
        throw std::runtime_error("the microphone cannot be used on this machine");
    co_await recorder->start(std::move(path));
}

bool LazyAudioRecorder::isRecording() const
{
    const AudioRecorder *recorder = m_real.ifMade();
    return recorder && recorder->isRecording();
}

QCoro::Task<std::optional<QString>> LazyAudioRecorder::stop()
{
    // Nothing records before the first start.
    AudioRecorder *recorder = m_real.ifMade();
    // The same empty result covers a recorder that was never asked for and one that could not be
    // made.
    if (!recorder)
        co_return std::nullopt;
    co_return co_await recorder->stop();
}

LazyPermissions::LazyPermissions(std::shared_ptr<MediaLibrary> library, QObject *parent)
    : Permissions(parent), m_real(std::move(library))
{
}

Permissions::Status LazyPermissions::microphoneStatus() const
{
    // Even this const query may load the library, which is why the holder is mutable.
    const Permissions *permissions = m_real.get();
    return permissions ? permissions->microphoneStatus() : Status::denied;
}

LazyWebRtc::LazyWebRtc(std::shared_ptr<MediaLibrary> library, QObject *parent)
    : WebRtc(parent), m_real(std::move(library))
{
}

bool LazyWebRtc::isAvailable() const
{
    const WebRtc *webRtc = m_real.get();
    return webRtc && webRtc->isAvailable();
}

std::unique_ptr<WebRtcPeerConnection> LazyWebRtc::createPeerConnection(const QJsonArray &iceServers)
{
    // Callers must be ready for a null connection.
    WebRtc *webRtc = m_real.get();
    if (!webRtc)
        return nullptr;
    return webRtc->createPeerConnection(iceServers);
}

void registerInHostOrder(PluginRegistry &registry, MediaPlugins media)
{
    registry.add(QString::fromLatin1(AudioPlayback::registrarName), std::move(media.playback));
    registry.add(QString::fromLatin1(NetworkConnectivity::registrarName), std::make_unique<SystemConnectivity>());
    registry.add(QString::fromLatin1(SecureStorage::registrarName), std::make_unique<KeychainSecureStorage>());
    registry.add(QString::fromLatin1(WebRtc::registrarName), std::move(media.webRtc));
    registry.add(QString::fromLatin1(Permissions::registrarName), std::move(media.permissions));
    registry.add(QString::fromLatin1(AudioRecorder::registrarName), std::move(media.recorder));
    registry.add(QString::fromLatin1(UrlLauncher::registrarName), std::make_unique<DesktopUrlLauncher>());
}

void registerPluginsWithLazyMedia(PluginRegistry &registry, const QString &mediaLibraryPath)
{
    // One instance for all four proxies, so the load attempt and its outcome are shared; nothing
    // is loaded here.
    auto library = std::make_shared<MediaLibrary>(mediaLibraryPath);
    // The initialisers follow the field order of MediaPlugins, which differs from the order of
    // registration.
    registerInHostOrder(registry,
                        {std::make_unique<LazyAudioPlayback>(library), std::make_unique<LazyWebRtc>(library),
                         std::make_unique<LazyPermissions>(library), std::make_unique<LazyAudioRecorder>(library)});
}
