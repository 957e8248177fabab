/*
 * Implements the fakes whose outcome a test steers through public fields and then reads back from
 * them. The coroutines never wait for anything, so their effects are in place when the call
 * returns, and a failure they throw reaches the caller at co_await. FakeWebRtc hands its settings
 * to each connection it creates, and every connection logs its calls in one ordered list.
 * installFakePlugins puts a fresh set into the shared registry and gives the test plain pointers
 * to it.
 */
#include "fake_plugins.h"

#include <QFile>

#include "plugin_registry.h"
#include "wav_header.h"

QCoro::Task<std::optional<QString>> FakeSecureStorage::read(QString key)
{
    if (failReads)
        throw SecureStorageError(QStringLiteral("secure storage is locked"));
    // A missing key gives nullopt, which keeps it apart from a key stored with an empty value.
    if (!values.contains(key))
        co_return std::nullopt;
    co_return values.value(key);
}

QCoro::Task<void> FakeSecureStorage::write(QString key, QString value)
{
    if (failWrites)
        throw SecureStorageError(QStringLiteral("secure storage is locked"));
    values.insert(key, value);
    co_return;
}

QCoro::Task<void> FakeSecureStorage::remove(QString key)
{
    if (failDeletes)
        throw SecureStorageError(QStringLiteral("secure storage is locked"));
    values.remove(key);
    co_return;
}

QCoro::Task<void> FakeSecureStorage::removeAll()
{
    if (failDeletes)
        throw SecureStorageError(QStringLiteral("secure storage is locked"));
    values.clear();
    co_return;
}

QCoro::Task<void> FakeAudioRecorder::start(QString path)
{
    if (failStart)
        throw std::runtime_error("microphone busy");
    m_path = path;
    co_return;
}

QCoro::Task<std::optional<QString>> FakeAudioRecorder::stop()
{
    if (m_path.isEmpty())
        co_return std::nullopt;
    // Clearing the path is what ends the recording: isRecording() turns false and a second stop()
    // gives nullopt.
    const QString path = std::exchange(m_path, QString());
    // A tenth of a second of samples at two bytes each; a rate of 16000 would give 3200 bytes.
    const QByteArray silence(wav::sampleRate / 10 * 2, '\0');
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(wav::header(static_cast<quint32>(silence.size())));
        file.write(silence);
    }
    // The path is returned even when the file could not be opened.
    co_return path;
}

QCoro::Task<void> FakePeerConnection::addLocalMedia(bool audio, bool video)
{
    if (refuseMedia) {
        calls << QStringLiteral("media refused");
        throw std::runtime_error("no camera");
    }
    calls << QStringLiteral("media %1 %2").arg(audio).arg(video);
    co_return;
}

QCoro::Task<QString> FakePeerConnection::createOffer()
{
    calls << QStringLiteral("createOffer");
    // The number is the length of the call log, not a count of offers: after one addLocalMedia
    // call the first offer is "offer-2".
    co_return QStringLiteral("offer-%1").arg(calls.size());
}

QCoro::Task<QString> FakePeerConnection::createAnswer()
{
    calls << QStringLiteral("createAnswer");
    co_return QStringLiteral("answer-%1").arg(calls.size());
}

QCoro::Task<void> FakePeerConnection::setLocalDescription(QString type, QString sdp)
{
    calls << QStringLiteral("local %1 %2").arg(type, sdp);
    // The call is logged first, so a slot receiving the candidate already finds it in `calls`.
    if (gathersOnLocalDescription)
        emit iceCandidate(QStringLiteral("0"), 0, QStringLiteral("gathered ") + type);
    co_return;
}

QCoro::Task<void> FakePeerConnection::setRemoteDescription(QString type, QString sdp)
{
    calls << QStringLiteral("remote %1 %2").arg(type, sdp);
    // A refused description stays in the log, as the check comes after the entry.
    if (sdp == QLatin1String("reject"))
        throw std::runtime_error("refused");
    co_return;
}

void FakePeerConnection::addIceCandidate(const QString &sdpMid, int sdpMLineIndex, const QString &candidate)
{
    calls << QStringLiteral("candidate %1 %2 %3")
                 .arg(sdpMid.isNull() ? QStringLiteral("null") : sdpMid)
                 .arg(sdpMLineIndex)
                 .arg(candidate);
}

void FakePeerConnection::close()
{
    calls << QStringLiteral("close");
    closed = true;
}

std::unique_ptr<WebRtcPeerConnection> FakeWebRtc::createPeerConnection(const QJsonArray &)
{
    auto connection = std::make_unique<FakePeerConnection>();
    connection->refuseMedia = refuseMedia;
    connection->gathersOnLocalDescription = gathersOnLocalDescription;
    // The caller owns the connections, and the guarded pointers turn null as these are destroyed;
    // such entries are dropped here, while `created` keeps counting them.
    connections.removeAll(nullptr);
    connections << connection.get();
    ++created;
    return connection;
}

QStringList FakeWebRtc::lastCalls() const
{
    // The log goes away with its connection, so read it before the connection is destroyed.
    return connections.isEmpty() || !connections.last() ? QStringList() : connections.last()->calls;
}

FakePlugins installFakePlugins()
{
    auto &registry = PluginRegistry::instance();
    FakePlugins fakes;
    auto add = [&registry](auto plugin, auto *&out) {
        // Taken before the move, which hands ownership to the registry and leaves `plugin` null.
        // The name comes from the plugin interface each fake inherits.
        out = plugin.get();
        registry.add(QString::fromLatin1(std::remove_pointer_t<decltype(plugin.get())>::registrarName),
                     std::move(plugin));
    };
    registry.clear();
    add(std::make_unique<FakeAudioPlayback>(), fakes.audioPlayback);
    add(std::make_unique<FakeConnectivity>(), fakes.connectivity);
    add(std::make_unique<FakeSecureStorage>(), fakes.secureStorage);
    add(std::make_unique<FakeWebRtc>(), fakes.webRtc);
    add(std::make_unique<FakePermissions>(), fakes.permissions);
    add(std::make_unique<FakeAudioRecorder>(), fakes.audioRecorder);
    add(std::make_unique<RecordingUrlLauncher>(), fakes.urlLauncher);
    return fakes;
}
