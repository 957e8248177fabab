/*
 * Carries a spoken order to the backend and its result back: a recording goes to a WAV file, is
 * read into memory and posted as Base64 inside JSON, and the reply's transcript and proposals
 * reach the callbacks, as do those sent over the websocket. The coroutines hold a shared pointer
 * to their client, so it must be owned by a std::shared_ptr before one of them is called. After a
 * wait, the disposed flag and the recording generation decide whether a result still counts, while
 * two more flags put a stop that comes too early after its start.
 */
#include "voice_assistant_client.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <stdexcept>
#include <utility>

#include "audio_recorder.h"
#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/http_exchange.h"
#include "net/reply_envelope.h"
#include "net/session_token_holder.h"
#include "plugin_registry.h"

namespace {
// Frames larger than this are dropped by the socket: status messages and
// proposals are small.
constexpr qint64 maxChannelMessageBytes = 1 << 20;

AudioRecorder *recorder()
{
    return PluginRegistry::instance().get<AudioRecorder>();
}

// Asked for again by each request and by the socket, so the client keeps no token of its own that
// could grow old.
const std::optional<QString> &accessToken()
{
    return AppScope::instance().get<SessionTokenHolder>().token();
}

// The text of a member, "" when it is missing or null.
QString memberText(const Json &object, const char *key)
{
    return textOf(object, {key}).value_or(QString());
}

void removeFile(const QString &path)
{
    QFile::remove(path);
}

// Any failure as its text.
QString failureText(const std::exception_ptr &failure)
{
    // Rethrowing is how the type inside an exception_ptr is reached. ApiError is tried before the
    // general case, so its own message is the one used.
    try {
        std::rethrow_exception(failure);
    } catch (const ApiError &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}
}

Json toStringKeyedMap(const Json &value)
{
    return value.is_object() ? value : Json::object();
}

QUrl voiceChannelUrl(const QString &baseUrl, int recordId, const std::optional<QString> &token)
{
    QString address = baseUrl;
    // Removes every trailing slash, since the path added below brings its own.
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    // 8 and 7 are the lengths of the two prefixes, so only the scheme is swapped and the rest of
    // the address stays.
    if (address.startsWith(QLatin1String("https://")))
        address.replace(0, 8, QStringLiteral("wss://"));
    else if (address.startsWith(QLatin1String("http://")))
        address.replace(0, 7, QStringLiteral("ws://"));
    else
        address.prepend(QStringLiteral("wss://"));
    return QUrl(address + QStringLiteral("/ws/dental/voice-assistant/") + QString::number(recordId)
                    + QStringLiteral("/?token=") + token.value_or(QString()),
                QUrl::TolerantMode);
}

VoiceAssistantClient::VoiceAssistantClient(int recordId, QString baseUrl, VoiceAssistantCallbacks callbacks)
    : m_callbacks(std::move(callbacks)), m_recordId(recordId), m_baseUrl(std::move(baseUrl))
{
    // Qt follows no redirect by itself under this policy, so the bearer header is not carried on
    // to another address by the network layer.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

// The client's status texts all leave through here, so this one check silences them after disposal
// and allows for a callback that was not set.
void VoiceAssistantClient::status(const QString &text)
{
    if (!m_disposed && m_callbacks.onStatus)
        m_callbacks.onStatus(text);
}

HeaderList VoiceAssistantClient::bearerHeader() const
{
    const auto &token = accessToken();
    // Without a token the header is left out rather than sent empty; the request still goes out.
    if (!token || token->isEmpty())
        return {};
    return {{QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token->toUtf8()}};
}

QString VoiceAssistantClient::endpoint(const char *action) const
{
    // No slash is put after the base URL, which is why it must end in one. For record 12 and
    // "commit" the address ends in 12/commit/.
    return m_baseUrl + QStringLiteral("api/dental/voice-assistant/") + QString::number(m_recordId) + QLatin1Char('/')
        + QLatin1String(action) + QLatin1Char('/');
}

void VoiceAssistantClient::connectVoiceChannel()
{
    // The socket stays in m_channel after a disconnect, so a second call does not open another.
    if (m_channel || m_disposed)
        return;
    auto connectionChange = [this](bool connected) {
        if (!m_disposed && m_callbacks.onConnectionChange)
            m_callbacks.onConnectionChange(connected);
    };
    try {
        m_channel = std::make_unique<QWebSocket>();
        // Both limits are needed: a message may be spread over several frames, each of them small
        // enough.
        m_channel->setMaxAllowedIncomingMessageSize(maxChannelMessageBytes);
        m_channel->setMaxAllowedIncomingFrameSize(maxChannelMessageBytes);
        connect(m_channel.get(), &QWebSocket::textMessageReceived, this, [this, connectionChange](const QString &text) {
            connectionChange(true);
            handleVoiceChannelMessage(text);
        });
        connect(m_channel.get(), &QWebSocket::binaryMessageReceived, this,
                [connectionChange](const QByteArray &) { connectionChange(true); });
        // The signal shares its name with the getter error(), so the overload has to be picked by
        // its argument.
        connect(m_channel.get(), QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                [this, connectionChange](QAbstractSocket::SocketError) {
                    connectionChange(false);
                    status(QStringLiteral("جاهز للتسجيل عبر المسار السحابي المباشر..."));
                });
        connect(m_channel.get(), &QWebSocket::disconnected, this, [connectionChange] { connectionChange(false); });
        m_channel->open(voiceChannelUrl(m_baseUrl, m_recordId, accessToken()));
        // open() only begins the handshake, so true here means that connecting is under way. If it
        // fails, the error handler above reports false later.
        connectionChange(true);
    } catch (...) {
        connectionChange(false);
        status(QStringLiteral("جاهز للتسجيل السريري..."));
    }
}

void VoiceAssistantClient::handleVoiceChannelMessage(const QString &text)
{
    if (m_disposed)
        return;
    try {
        const Json decoded = readJson(text.toUtf8());
        // Text that is not JSON is ignored without a status.
        if (decoded.is_discarded())
            return;
        // Makes the lookups below run on an object whatever was sent: a frame holding a list or a
        // number becomes {}, its type reads as "" and no branch takes it.
        const Json message = toStringKeyedMap(decoded);
        const QString type = memberText(message, "type");
        if (type == QLatin1String("ready")) {
            status(QStringLiteral("جاهز للاستماع للأمر السريري..."));
        } else if (type == QLatin1String("transcript")) {
            if (m_callbacks.onTranscript)
                m_callbacks.onTranscript(memberText(message, "text"));
        } else if (type == QLatin1String("proposals_ready") || type == QLatin1String("execution_complete")) {
            // The whole message is passed on, its type included, because the receiver tells
            // executed orders from proposed ones by that type.
            if (m_callbacks.onProposals)
                m_callbacks.onProposals(message);
        } else if (type == QLatin1String("processing")) {
            status(memberText(message, "message"));
        } else if (type == QLatin1String("error")) {
            status(QStringLiteral("⚠️ ") + serverTextOf(message, {"message"}).value_or(QStringLiteral("خطأ")));
        }
    } catch (...) {
        // One bad message never stops the channel.
    }
}

QString VoiceAssistantClient::newRecordingFile()
{
    // The dictation is patient data: nobody but the user may read it, and its
    // name in a shared folder could be guessed. QTemporaryDir makes its
    // folder readable by the user alone.
    if (!m_recordings || !m_recordings->isValid())
        m_recordings = std::make_unique<QTemporaryDir>();
    if (!m_recordings->isValid())
        throw std::runtime_error(m_recordings->errorString().toStdString());
    // The time in milliseconds keeps the names of successive recordings apart inside the folder.
    const QString path = m_recordings->filePath(
        QStringLiteral("voice_") + QString::number(QDateTime::currentMSecsSinceEpoch()) + QStringLiteral(".wav"));
    // Created here and not left to the recorder, so that the file exists with owner-only
    // permissions before any sound is written to it. The handle closes when this function returns.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw std::runtime_error(file.errorString().toStdString());
    return path;
}

QCoro::Task<void> VoiceAssistantClient::startVoiceRecording()
{
    // A caller may drop both the returned task and its own pointer. This copy lives in the
    // coroutine's frame and keeps the client until the coroutine ends.
    const auto keep = shared_from_this();
    AudioRecorder *audio = recorder();
    // One recording at a time: a start while one starts or runs is none.
    if (m_starting || (audio && audio->isRecording()))
        co_return;
    // Set before the first co_await, so that a second start or a release arriving during the
    // permission question sees it. Each way out of the start must clear it again: left set, it
    // would refuse every later recording and turn every stop into a mere note.
    m_starting = true;
    m_stopWhenStarted = false;
    QString path;
    try {
        if (!audio)
            throw std::runtime_error("no audio recorder is available");
        if (!co_await audio->hasPermission()) {
            // A release noted during the question is forgotten on this path; the next start resets
            // that flag.
            m_starting = false;
            status(QStringLiteral("يرجى منح إذن الميكروفون لاستخدام المساعد الصوتي."));
            co_return;
        }
        status(QStringLiteral("جاري الاستماع للأمر السريري..."));
        path = newRecordingFile();
        // The plugin records WAV, 44100 Hz, one channel, 16 bits, with no
        // gain control, echo cancellation or noise suppression.
        co_await audio->start(path);
        m_starting = false;
        if (m_disposed && audio->isRecording()) {
            // The sheet closed while the recorder was starting.
            const auto finished = co_await audio->stop();
            removeFile(finished.value_or(path));
        }
    } catch (...) {
        m_starting = false;
        const QString error = failureText(std::current_exception());
        qDebug().noquote() << QStringLiteral("Audio start error: ") + error;
        // The path is still empty when the failure came before the file was made.
        if (!path.isEmpty())
            removeFile(path);
        status(QStringLiteral("تعذر بدء التسجيل."));
    }
    // Released while the recorder was starting: the recording ends now.
    if (std::exchange(m_stopWhenStarted, false) && !m_disposed)
        co_await stopAndAnalyzeRecording();
}

QCoro::Task<void> VoiceAssistantClient::stopAndAnalyzeRecording()
{
    const auto keep = shared_from_this();
    // The recorder may not report a recording yet, so the stop is only noted here;
    // startVoiceRecording() calls this method again at its end.
    if (m_starting) {
        m_stopWhenStarted = true;
        co_return;
    }
    try {
        AudioRecorder *audio = recorder();
        if (!audio || !audio->isRecording())
            co_return;
        // Numbers this recording before the wait. If it gets 1 and another recording is stopped
        // before its reply arrives, the count is 2 and the reply to 1 is dropped. Disposal raises
        // the count too.
        const quint64 generation = ++m_recordingGeneration;
        const std::optional<QString> path = co_await audio->stop();
        status(QStringLiteral("جاري استخراج وتحليل الأوامر السريرية..."));
        QByteArray audioBytes;
        if (path && QFile::exists(*path)) {
            QFile file(*path);
            // The outcome is kept and the exception thrown only further down, so that the file is
            // deleted even when it could not be opened.
            const bool opened = file.open(QIODevice::ReadOnly);
            if (opened)
                audioBytes = file.readAll();
            file.close();
            removeFile(*path);
            if (!opened)
                throw std::runtime_error(file.errorString().toStdString());
        }
        // A missing path, a missing file and an empty file all end here, and nothing is sent.
        if (audioBytes.isEmpty()) {
            status(QStringLiteral("لم يتم التقاط أي صوت، يرجى المحاولة مرة أخرى."));
            co_return;
        }
        // Tested only after the file has been read and deleted, so an outdated recording leaves
        // nothing on disk.
        if (generation != m_recordingGeneration)
            co_return;
        co_await analyzeVoiceRecording(QString::fromLatin1(audioBytes.toBase64()), QStringLiteral("wav"));
    } catch (...) {
        const QString error = failureText(std::current_exception());
        qDebug().noquote() << QStringLiteral("Audio stop/send error: ") + error;
        status(QStringLiteral("خطأ في معالجة الصوت: ") + error);
    }
}

QCoro::Task<void> VoiceAssistantClient::analyzeVoiceRecording(QString base64Audio, QString format)
{
    const auto keep = shared_from_this();
    // Read but not raised: the request belongs to the recording whose stop raised the count last.
    const quint64 generation = m_recordingGeneration;
    try {
        Json body = Json::object();
        body["format"] = format.toStdString();
        body["data"] = base64Audio.toStdString();
        HeaderList headers = bearerHeader();
        headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        HttpExchange request{
            QUrl(endpoint("analyze")), QByteArrayLiteral("POST"), headers, compactJson(body), std::nullopt,
            ReplyForm::decoded};
        const ApiResponse reply = co_await exchange(m_network, std::move(request), std::nullopt);
        if (generation != m_recordingGeneration || m_disposed)
            co_return;
        // A body that is no object or holds a failure envelope takes the same way as a thrown
        // failure, through the catch below.
        if (!reply.body.is_object() || isFailureEnvelope(reply.body))
            throw std::runtime_error("the analysis reply holds no result");
        const Json payload = toStringKeyedMap(replyPayload(reply.body));
        if (m_callbacks.onTranscript)
            m_callbacks.onTranscript(memberText(payload, "transcript"));
        if (m_callbacks.onProposals)
            m_callbacks.onProposals(payload);
    } catch (...) {
        const QString error = failureText(std::current_exception());
        qDebug().noquote() << QStringLiteral("Voice Analyze Exception: ") + error;
        // The failure of an outdated request stays silent, since its text would replace the status
        // of the newer recording.
        if (generation == m_recordingGeneration)
            status(QStringLiteral("تم التقاط التسجيل، يرجى المراجعة."));
    }
}

// Checks neither the disposed flag nor the generation: a commit under way when the sheet closes
// runs to its end and still gives its caller the true result. A failure, thrown or told by the
// envelope, comes out as false.
QCoro::Task<bool> VoiceAssistantClient::commitVoiceProposals(Json proposals)
{
    const auto keep = shared_from_this();
    try {
        Json body = Json::object();
        body["proposals"] = std::move(proposals);
        HeaderList headers = bearerHeader();
        headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json")});
        HttpExchange request{
            QUrl(endpoint("commit")), QByteArrayLiteral("POST"), headers, compactJson(body), std::nullopt,
            ReplyForm::decoded};
        const ApiResponse reply = co_await exchange(m_network, std::move(request), std::nullopt);
        co_return !isFailureEnvelope(reply.body);
    } catch (...) {
        const QString error = failureText(std::current_exception());
        qDebug().noquote() << QStringLiteral("Commit API Exception: ") + error;
        co_return false;
    }
}

QCoro::Task<void> VoiceAssistantClient::disposeVoiceAssistant()
{
    const auto keep = shared_from_this();
    // Comes before the socket is closed, so that the signals caused by closing reach no callback.
    m_disposed = true;
    ++m_recordingGeneration;
    if (m_channel)
        m_channel->close();
    try {
        AudioRecorder *audio = recorder();
        // A recorder that is still starting may not count as recording yet. startVoiceRecording()
        // then finds the flag after its wait, stops the recorder and deletes the file.
        if (audio && audio->isRecording()) {
            const auto path = co_await audio->stop();
            if (path)
                removeFile(*path);
        }
    } catch (...) {
        // Closing the sheet never fails.
    }
}

VoiceAssistantClients::VoiceAssistantClients()
    : create([](int recordId, VoiceAssistantCallbacks callbacks) {
          auto *client = new VoiceAssistantClient(recordId, apiClientProvider().baseUrl(), std::move(callbacks));
          // The last pointer can go while the client's own code is still on the stack, for
          // instance at the end of one of its coroutines. deleteLater() puts the destruction off
          // to the event loop, where a plain delete would destroy the object under that code.
          return std::shared_ptr<VoiceAssistantClient>(client, [](VoiceAssistantClient *c) { c->deleteLater(); });
      })
{
}

std::shared_ptr<VoiceAssistantClient> createVoiceAssistantClient(int recordId, VoiceAssistantCallbacks callbacks)
{
    // The factory is looked up at each call, so one installed later serves the next client.
    return AppScope::instance().get<VoiceAssistantClients>().create(recordId, std::move(callbacks));
}
