// The voice scribe's client: analysis and commit against the fake backend,
// the recording file's fate, the channel's address and messages, and what the
// sheet makes of the proposals.
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QDirIterator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebSocket>
#include <QWebSocketServer>
#include <QtTest>
#include <chrono>

#include "clinical/scribe/voice_assistant_client.h"
#include "clinical/scribe/voice_scribe_sections.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/session_token_holder.h"
#include "plugin_registry.h"
#include "task_outcome.h"

namespace {
// What the four callbacks received, in order.
struct Heard {
    // Holds one element per call, so an empty transcript shows up as a list with one empty string,
    // which is not the same as an empty list.
    QStringList transcripts;
    QList<Json> proposals;
    QStringList statuses;
    QList<bool> connection;

    // The four functions capture this object's address, so a Heard has to outlive every client
    // built on it. The tests declare it before the client, which makes it the later one to be
    // destroyed.
    VoiceAssistantCallbacks callbacks()
    {
        // The order here is fixed by position: transcript, proposals, status, connection. The
        // first and third take the same argument type, so swapping them would still compile and
        // fill the wrong lists.
        return {[this](QString t) { transcripts << t; }, [this](Json p) { proposals << p; },
                [this](QString s) { statuses << s; }, [this](bool c) { connection << c; }};
    }
};

// Writes an empty file where a recording should be.
class SilentRecorder : public FakeAudioRecorder
{
public:
    // Lets the base class finish the recording, then cuts the file at the returned path down to
    // zero bytes. The caller gets a valid path to a file that exists but holds no sound.
    QCoro::Task<std::optional<QString>> stop() override
    {
        auto path = co_await FakeAudioRecorder::stop();
        // Without a path there was no recording, and no file may be made for it.
        if (path) {
            QFile file(*path);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        co_return path;
    }
};

// Asks for the microphone the way a platform prompt does: the answer comes
// later, from the event loop.
class SlowRecorder : public FakeAudioRecorder
{
public:
    // Suspends for 50 ms before granting, so a start that asks for permission is still pending
    // when the test makes its next call.
    QCoro::Task<bool> hasPermission() override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(50));
        co_return true;
    }
};

// Every recording left in the folder or in a folder inside it.
QStringList recordingsIn(const QString &folder)
{
    // Searches below the folder as well, because a client keeps its recording in a subfolder of
    // the temporary folder and a flat listing would miss it.
    QStringList found;
    QDirIterator files(folder, {QStringLiteral("voice_*.wav")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext())
        found.append(files.next());
    return found;
}
}

// Each test builds a real client on a local HTTP backend and fake plugins, drives its coroutines
// to the end with settle(), then compares what the callbacks heard with what the backend received.
// The backend and the temporary folder serve the whole class, while plugins, recorded requests and
// the session token are set afresh before every test and data row.
class TestVoiceAssistant : public QObject
{
    Q_OBJECT
private:
    FakeBackend m_backend;
    QTemporaryDir m_temp;
    // Refers to the fakes of the latest installFakePlugins() call. A test that registers its own
    // recorder must fetch it from the registry, since audioRecorder here still means the one it
    // replaced.
    FakePlugins m_plugins;

    // The default id 7 is the one written into analyzePath() and commitPath(). A client with
    // another id would miss the replies scripted for those paths.
    std::shared_ptr<VoiceAssistantClient> client(Heard &heard, int recordId = 7)
    {
        return std::make_shared<VoiceAssistantClient>(recordId, m_backend.baseUrl().toString(), heard.callbacks());
    }
    QString analyzePath() const { return QStringLiteral("/api/dental/voice-assistant/7/analyze/"); }
    QString commitPath() const { return QStringLiteral("/api/dental/voice-assistant/7/commit/"); }

private slots:
    void initTestCase()
    {
        // TMPDIR decides where Qt puts temporary files on Unix, so it must be set before the first
        // client records. From then on recordingsIn() on this folder finds what the clients leave
        // behind.
        QVERIFY(m_temp.isValid());
        qputenv("TMPDIR", m_temp.path().toLocal8Bit());
        QVERIFY(m_backend.start());
    }
    void init()
    {
        // Qt Test runs init() before each data row too, so request counts start from zero in every
        // row, and a recorder registered by one test does not reach the next.
        m_plugins = installFakePlugins();
        m_backend.clearRequests();
        // Set every time because withoutTokenNoAuthorization() clears the shared holder.
        AppScope::instance().get<SessionTokenHolder>().setToken(QStringLiteral("tok-123"));
    }

    // After a usable reply the working text stays the last status, as the result travels through
    // the other two callbacks. After an unusable one the review text follows it and neither of
    // those callbacks is called.
    void analysisReadsTheReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("transcripts");
        QTest::addColumn<int>("proposalCalls");
        QTest::addColumn<QString>("lastStatus");

        const QString working = QStringLiteral("جاري استخراج وتحليل الأوامر السريرية...");
        const QString review = QStringLiteral("تم التقاط التسجيل، يرجى المراجعة.");
        QTest::newRow("under data")
            << 200
            << QByteArray(R"({"status":"success","data":{"transcript":"حشوة للسن 16","proposals":{"procedures":[]}}})")
            << QStringList{QStringLiteral("حشوة للسن 16")} << 1 << working;
        QTest::newRow("top level") << 200
                                   << QByteArray(R"({"transcript":"حشوة للسن 16","proposals":{"procedures":[]}})")
                                   << QStringList{QStringLiteral("حشوة للسن 16")} << 1 << working;
        // A missing transcript is still reported, as one empty string, so the expected list has
        // one element.
        QTest::newRow("no transcript") << 200 << QByteArray(R"({"proposals":{}})") << QStringList{QString()} << 1
                                       << working;
        // A success code is not enough for an analysis: with no body there is nothing to show, and
        // the row expects the same outcome as a 500.
        QTest::newRow("201 without a usable body") << 201 << QByteArray() << QStringList{} << 0 << review;
        // The HTTP code says success but the envelope says error, and the envelope wins.
        QTest::newRow("failure envelope")
            << 200 << QByteArray(R"({"status":"error","message":"x"})") << QStringList{} << 0 << review;
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"boom"})") << QStringList{} << 0 << review;
    }
    // Records and analyses once per row. The request and the removal of the file are checked for
    // failing replies as well, since neither may depend on the answer.
    void analysisReadsTheReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_backend.on("POST", analyzePath(), ScriptedReply::json(status, body));
        Heard heard;
        auto voice = client(heard);
        settle(voice->startVoiceRecording());
        settle(voice->stopAndAnalyzeRecording());

        QFETCH(QStringList, transcripts);
        QFETCH(int, proposalCalls);
        QFETCH(QString, lastStatus);
        QCOMPARE(heard.transcripts, transcripts);
        QCOMPARE(heard.proposals.size(), proposalCalls);
        if (proposalCalls)
            QCOMPARE(proposalsOf(heard.proposals.first()).has_value(), true);
        QCOMPARE(heard.statuses.last(), lastStatus);

        const auto sent = m_backend.requestsTo(analyzePath());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().header("Authorization"), QByteArray("Bearer tok-123"));
        QCOMPARE(sent.first().header("Content-Type"), QByteArray("application/json"));
        const Json sentBody = Json::parse(sent.first().body.toStdString());
        QCOMPARE(QString::fromStdString(sentBody["format"].get<std::string>()), QStringLiteral("wav"));
        // With this option a bad character makes the whole result empty instead of being skipped,
        // so damaged base64 fails the RIFF check below.
        const QByteArray audio = QByteArray::fromBase64(QByteArray::fromStdString(sentBody["data"].get<std::string>()),
                                                        QByteArray::AbortOnBase64DecodingErrors);
        QVERIFY(audio.startsWith("RIFF"));
        // The fake's recording is 44100 / 10 = 4410 samples of two bytes, 8820 bytes, behind a
        // 44-byte WAV header: 8864 bytes in all.
        QCOMPARE(audio.size(), 44 + 44100 / 10 * 2);
        QVERIFY(recordingsIn(m_temp.path()).isEmpty());
    }

    void recordingFileGoesOnEveryPath()
    {
        // Covers two ways a recording ends without being sent: it is empty, or the client is
        // disposed of while recording. No analyze reply is scripted, because no request may be
        // made.
        Heard heard;
        // An empty recording: the Part's text, no request, no file left.
        PluginRegistry::instance().add(QString::fromLatin1(AudioRecorder::registrarName),
                                       std::make_unique<SilentRecorder>());
        auto voice = client(heard);
        settle(voice->startVoiceRecording());
        settle(voice->stopAndAnalyzeRecording());
        QCOMPARE(heard.statuses.last(), QStringLiteral("لم يتم التقاط أي صوت، يرجى المحاولة مرة أخرى."));
        QVERIFY(m_backend.requestsTo(analyzePath()).isEmpty());
        QVERIFY(recordingsIn(m_temp.path()).isEmpty());

        // Closing the sheet while recording.
        m_plugins = installFakePlugins();
        // The client dates from before the plugins were installed again, yet the new recorder must
        // be the one that runs. This holds only if the client looks the recorder up when it is
        // needed and keeps no pointer from its construction.
        settle(voice->startVoiceRecording());
        QVERIFY(m_plugins.audioRecorder->isRecording());
        // Disposal has to do three things here: stop the recorder, remove the file and send
        // nothing.
        settle(voice->disposeVoiceAssistant());
        QVERIFY(!m_plugins.audioRecorder->isRecording());
        QVERIFY(recordingsIn(m_temp.path()).isEmpty());
        QVERIFY(m_backend.requestsTo(analyzePath()).isEmpty());
    }

    // The recording goes into a folder of the client's own, not the shared
    // temporary folder, and only the user may read either.
    // One recording at a time, and a release that comes while the recorder
    // still starts ends that recording once it runs: it is analysed and its
    // file removed, nothing keeps recording.
    void oneRecordingAtATimeEachStopped()
    {
        m_backend.on("POST", analyzePath(), ScriptedReply::json(200, R"({"proposals":{}})"));
        PluginRegistry::instance().add(QString::fromLatin1(AudioRecorder::registrarName),
                                       std::make_unique<SlowRecorder>());
        // Fetched from the registry because m_plugins still refers to the replaced fake. The casts
        // below are valid since SlowRecorder derives from FakeAudioRecorder.
        auto *audio = PluginRegistry::instance().get<AudioRecorder>();
        Heard heard;
        auto voice = client(heard);
        // A QCoro task runs at once up to its first suspension, so this start is now waiting for
        // the permission. Keeping the task unsettled lets the next two calls arrive in the middle
        // of it.
        auto starting = voice->startVoiceRecording();
        settle(voice->startVoiceRecording());
        settle(voice->stopAndAnalyzeRecording());
        // Waits for the first start to end as well. Checking earlier could miss a recorder that
        // begins to run only after the stop was asked for.
        settle(std::move(starting));
        QVERIFY(!audio->isRecording());
        QCOMPARE(m_backend.requestsTo(analyzePath()).size(), 1);
        QVERIFY(recordingsIn(m_temp.path()).isEmpty());

        // A start while one records is none: the first file is the one sent.
        settle(voice->startVoiceRecording());
        const QString first = static_cast<FakeAudioRecorder *>(audio)->recordingPath();
        settle(voice->startVoiceRecording());
        QCOMPARE(static_cast<FakeAudioRecorder *>(audio)->recordingPath(), first);
        settle(voice->stopAndAnalyzeRecording());
        // The count includes the request from the first half of the test, so 2 means one more was
        // sent.
        QCOMPARE(m_backend.requestsTo(analyzePath()).size(), 2);
        QVERIFY(recordingsIn(m_temp.path()).isEmpty());
    }

    void recordingIsReadableByTheUserAlone()
    {
        m_backend.on("POST", analyzePath(), ScriptedReply::json(200, R"({"proposals":{}})"));
        Heard heard;
        auto voice = client(heard);
        settle(voice->startVoiceRecording());
        // The path has to be read while recording, before the stop removes the file.
        const QFileInfo recording(m_plugins.audioRecorder->recordingPath());
        QVERIFY(recording.exists());
        const QFileInfo folder(recording.absolutePath());
        // For a recording at temp/x/voice_1.wav the folder is temp/x: its parent must be the
        // temporary folder, and it must not be that folder itself.
        QCOMPARE(folder.absolutePath(), QFileInfo(m_temp.path()).absoluteFilePath());
        QVERIFY(folder.absoluteFilePath() != QFileInfo(m_temp.path()).absoluteFilePath());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // An empty set after masking means none of these bits is set. The owner's execute bit is
        // included for the file but left out for the folder below, because a directory needs it to
        // be entered.
        QCOMPARE(recording.permissions() & (others | QFileDevice::ExeOwner), QFileDevice::Permissions());
        // Masking also drops the separate bits Qt reports for the current user, which would
        // otherwise make an exact comparison fail.
        QCOMPARE(recording.permissions() & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(folder.permissions() & others, QFileDevice::Permissions());

        settle(voice->stopAndAnalyzeRecording());
        QCOMPARE(m_backend.requestsTo(analyzePath()).size(), 1);
        // The static function asks the file system again, while the QFileInfo object may answer
        // from what it cached when the file existed.
        QVERIFY(!QFileInfo::exists(recording.absoluteFilePath()));
        // The folder lasts as long as the client, not the recording, so it is checked only after
        // the test's reference is dropped.
        voice.reset();
        QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
    }

    // A refused permission and a recorder that fails to start give different texts, so the user
    // can tell which one to act on.
    void recordingThatCannotStart_data()
    {
        QTest::addColumn<bool>("permission");
        QTest::addColumn<bool>("failStart");
        QTest::addColumn<QString>("status");
        QTest::newRow("no microphone") << false << false
                                       << QStringLiteral("يرجى منح إذن الميكروفون لاستخدام المساعد الصوتي.");
        QTest::newRow("start fails") << true << true << QStringLiteral("تعذر بدء التسجيل.");
    }
    void recordingThatCannotStart()
    {
        QFETCH(bool, permission);
        QFETCH(bool, failStart);
        // init() installs new fakes for each row, so these switches need no resetting.
        m_plugins.audioRecorder->permission = permission;
        m_plugins.audioRecorder->failStart = failStart;
        Heard heard;
        auto voice = client(heard);
        settle(voice->startVoiceRecording());
        QFETCH(QString, status);
        QCOMPARE(heard.statuses.last(), status);
        // The release that follows changes nothing and sends nothing.
        const int statuses = heard.statuses.size();
        settle(voice->stopAndAnalyzeRecording());
        QCOMPARE(heard.statuses.size(), statuses);
        // Looks at requests to all paths, not just the analyze path.
        QVERIFY(m_backend.requests().isEmpty());
    }

    void onlyTheLatestRecordingIsAnswered()
    {
        // The first reply arrives after the second recording was sent.
        m_backend.once("POST", analyzePath(), ScriptedReply::json(200, R"({"transcript":"old","proposals":{}})", 400));
        // Replies given with once() are used up in order: the first request gets "old" after 400
        // ms, the second gets "new" at once.
        m_backend.once("POST", analyzePath(), ScriptedReply::json(200, R"({"transcript":"new","proposals":{}})"));
        Heard heard;
        auto voice = client(heard);
        settle(voice->startVoiceRecording());
        // Left unsettled, so the first analysis is still waiting for its reply when the second
        // recording starts.
        auto first = voice->stopAndAnalyzeRecording();
        // The first request must have reached the backend before the second is made, or the two
        // could swap replies and the test would prove nothing.
        QTRY_COMPARE(m_backend.requestsTo(analyzePath()).size(), 1);
        settle(voice->startVoiceRecording());
        settle(voice->stopAndAnalyzeRecording());
        // Lets the late reply arrive before the check. Without this wait "old" would be absent
        // simply because it had not come yet.
        settle(std::move(first));
        QCOMPARE(heard.transcripts, QStringList{QStringLiteral("new")});
    }

    // A commit needs no content in return, so an empty 201 counts as accepted here although the
    // same reply is useless to an analysis. A failure envelope under a 200 still counts as
    // refused.
    void commitCountsEverySuccess_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("200") << 200 << QByteArray(R"({"status":"success"})") << true;
        QTest::newRow("201") << 201 << QByteArray() << true;
        QTest::newRow("failure envelope") << 200 << QByteArray(R"({"status":"failed"})") << false;
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"boom"})") << false;
    }
    void commitCountsEverySuccess()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_backend.on("POST", commitPath(), ScriptedReply::json(status, body));
        Heard heard;
        auto voice = client(heard);
        const Json proposals = Json::parse(R"({"tooth_updates":[{"tooth_fdi":16,"fee":12.0}]})");
        QFETCH(bool, accepted);
        // The value is optional, so a commit that gave no answer at all matches neither true nor
        // false.
        QCOMPARE(settle(voice->commitVoiceProposals(proposals)).value, std::optional<bool>(accepted));
        const auto sent = m_backend.requestsTo(commitPath());
        QCOMPARE(sent.size(), 1);
        // Compares exact bytes: the proposals are wrapped in one member, tooth_fdi stays ahead of
        // fee as in the input, and 12.0 is not shortened to 12.
        QCOMPARE(sent.first().body, QByteArray(R"({"proposals":{"tooth_updates":[{"tooth_fdi":16,"fee":12.0}]}})"));
    }

    void withoutTokenNoAuthorization()
    {
        AppScope::instance().get<SessionTokenHolder>().clear();
        m_backend.on("POST", analyzePath(), ScriptedReply::json(200, "{}"));
        m_backend.on("POST", commitPath(), ScriptedReply::json(200, "{}"));
        Heard heard;
        auto voice = client(heard);
        settle(voice->startVoiceRecording());
        settle(voice->stopAndAnalyzeRecording());
        settle(voice->commitVoiceProposals(Json::object()));
        // Proves that both requests were made, since the loop below would pass on an empty list.
        QCOMPARE(m_backend.requests().size(), 2);
        for (const auto &request : m_backend.requests())
            QVERIFY(!request.hasHeader("Authorization"));
        // The token parameter stays in the address with an empty value when there is no token.
        QCOMPARE(voiceChannelUrl(QStringLiteral("http://h/"), 3, std::nullopt).toString(),
                 QStringLiteral("ws://h/ws/dental/voice-assistant/3/?token="));
    }

    void channelUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << "https://clinic.example.com//"
                               << "wss://clinic.example.com/ws/dental/voice-assistant/12/?token=abc.def";
        QTest::newRow("http") << "http://127.0.0.1:8000/"
                              << "ws://127.0.0.1:8000/ws/dental/voice-assistant/12/?token=abc.def";
        QTest::newRow("no scheme") << "clinic.example.com/"
                                   << "wss://clinic.example.com/ws/dental/voice-assistant/12/?token=abc.def";
    }
    void channelUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QCOMPARE(voiceChannelUrl(base, 12, QStringLiteral("abc.def")).toString(), url);
    }

    void channelMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("statuses");
        QTest::addColumn<QStringList>("transcripts");
        QTest::addColumn<int>("proposalCalls");
        QTest::newRow("ready") << R"({"type":"ready"})" << QStringList{QStringLiteral("جاهز للاستماع للأمر السريري...")}
                               << QStringList{} << 0;
        // A text that is not a string is converted, 16 to "16", and null becomes an empty string
        // that is still reported.
        QTest::newRow("transcript number")
            << R"({"type":"transcript","text":16})" << QStringList{} << QStringList{"16"} << 0;
        QTest::newRow("transcript null") << R"({"type":"transcript","text":null})" << QStringList{} << QStringList{""}
                                         << 0;
        QTest::newRow("proposals") << R"({"type":"proposals_ready","proposals":{}})" << QStringList{} << QStringList{}
                                   << 1;
        // Handled like proposals_ready: either type leads to one call of the proposals callback.
        QTest::newRow("executed") << R"({"type":"execution_complete","data":{}})" << QStringList{} << QStringList{}
                                  << 1;
        // A missing message gives an empty status here, whereas an error without one gets a
        // default word after the warning sign.
        QTest::newRow("processing without message")
            << R"({"type":"processing"})" << QStringList{""} << QStringList{} << 0;
        QTest::newRow("error without message")
            << R"({"type":"error"})" << QStringList{QStringLiteral("⚠️ خطأ")} << QStringList{} << 0;
        QTest::newRow("error") << R"({"type":"error","message":"انقطع"})"
                               << QStringList{QStringLiteral("⚠️ انقطع")} << QStringList{} << 0;
        // From here on the messages must be ignored without any callback: text that is not JSON, a
        // list even if it holds a valid message, and a type the client does not know.
        QTest::newRow("not json") << "ready" << QStringList{} << QStringList{} << 0;
        QTest::newRow("a list") << R"([{"type":"ready"}])" << QStringList{} << QStringList{} << 0;
        QTest::newRow("unknown type") << R"({"type":"hello"})" << QStringList{} << QStringList{} << 0;
    }
    void channelMessages()
    {
        QFETCH(QString, message);
        Heard heard;
        auto voice = client(heard);
        // Passes the text straight to the handler, so no socket is opened and the result is there
        // when the call returns.
        voice->handleVoiceChannelMessage(message);
        QFETCH(QStringList, statuses);
        QFETCH(QStringList, transcripts);
        QFETCH(int, proposalCalls);
        QCOMPARE(heard.statuses, statuses);
        QCOMPARE(heard.transcripts, transcripts);
        QCOMPARE(heard.proposals.size(), proposalCalls);
    }

    void channelOverALocalServer()
    {
        QWebSocketServer server(QStringLiteral("voice"), QWebSocketServer::NonSecureMode);
        // Port 0 lets the system pick a free port, which the client's address then takes from
        // serverPort().
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        Heard heard;
        auto voice = std::make_shared<VoiceAssistantClient>(
            5, QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()), heard.callbacks());
        voice->connectVoiceChannel();
        // The first true is reported during the call itself, before the event loop has run and the
        // handshake could finish.
        QCOMPARE(heard.connection, QList<bool>{true});
        QTRY_VERIFY(server.hasPendingConnections());
        QWebSocket *peer = server.nextPendingConnection();
        QCOMPARE(peer->requestUrl().path(), QStringLiteral("/ws/dental/voice-assistant/5/"));
        QCOMPARE(peer->requestUrl().query(), QStringLiteral("token=tok-123"));
        peer->sendTextMessage(QStringLiteral(R"({"type":"ready"})"));
        QTRY_COMPARE(heard.statuses, QStringList{QStringLiteral("جاهز للاستماع للأمر السريري...")});
        // By the time a message has arrived a second true has been reported, so a listener must
        // accept the same state twice in a row.
        QCOMPARE(heard.connection, (QList<bool>{true, true}));
        peer->close();
        QTRY_COMPARE(heard.connection.last(), false);
        delete peer;

        // A refused connection arrives as a stream error.
        const quint16 port = server.serverPort();
        // The port was read first because a closed server reports 0. With nobody listening there
        // any more, the next connection is refused.
        server.close();
        // A second Heard keeps late events of the first client out of these checks.
        Heard refused;
        auto offline = std::make_shared<VoiceAssistantClient>(5, QStringLiteral("http://127.0.0.1:%1/").arg(port),
                                                              refused.callbacks());
        offline->connectVoiceChannel();
        QTRY_COMPARE(refused.statuses, QStringList{QStringLiteral("جاهز للتسجيل عبر المسار السحابي المباشر...")});
        QCOMPARE(refused.connection.last(), false);
    }

    void proposalSections_data()
    {
        QTest::addColumn<QByteArray>("proposals");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("every card") << QByteArray(R"({
            "tooth_updates":[{"tooth_fdi":16,"surface":"M","state":"caries"}],
            "procedures":[{"name":"حشوة","cdt_code":"D2392","fee_yer":20000}],
            "prescriptions":[{"drug_name":"Amoxicillin","strength":"500mg","dose":"1","frequency":"8h","duration":"7"}],
            "next_recall":{"action":"مراجعة","weeks":6}})")
                                    << QStringList{"tooth", "procedures", "prescriptions", "recall"}
                                    << QStringList{QStringLiteral("السن \u2066#16\u2069 • سطح [M] ➔ caries"),
                                                   QStringLiteral("حشوة (D2392) ➔ 20000 YER"),
                                                   QStringLiteral("Amoxicillin 500mg • 1 • 8h (7)"),
                                                   QStringLiteral("مراجعة • بعد 6 أسابيع")};
        // An absent member and an explicit null both show as a dash. A tooth or recall card still
        // appears as long as its object is there.
        QTest::newRow("missing members read as a dash")
            << QByteArray(R"({"tooth_updates":[{"tooth_fdi":26}],
            "next_recall":{"weeks":null}})")
            << QStringList{"tooth", "recall"}
            << QStringList{QStringLiteral("السن \u2066#26\u2069 • سطح [—] ➔ —"), QStringLiteral("— • بعد — أسابيع")};
        // A member of the wrong JSON type gives no section at all, and so does a list without a
        // single object, so no empty card is shown.
        QTest::newRow("wrong kinds show nothing") << QByteArray(R"({"tooth_updates":{"tooth_fdi":16},
            "procedures":["x", 3],"next_recall":"soon"})")
                                                  << QStringList{} << QStringList{};
        QTest::newRow("only object elements")
            << QByteArray(R"({"procedures":["x",{"name":"قلع"}]})") << QStringList{"procedures"}
            << QStringList{QStringLiteral("قلع (—) ➔ — YER")};
    }
    void proposalSections()
    {
        QFETCH(QByteArray, proposals);
        QStringList shownKinds, shownLines;
        for (const auto &section : buildProposalSections(Json::parse(proposals.toStdString()), false)) {
            shownKinds << section.kind;
            // Appends each section's lines to one flat list, so the expected lines run through all
            // sections in display order.
            shownLines << section.lines;
        }
        QFETCH(QStringList, kinds);
        QFETCH(QStringList, lines);
        QCOMPARE(shownKinds, kinds);
        QCOMPARE(shownLines, lines);
    }

    void proposalSource()
    {
        // A null under "proposals" does not end the search: the object under "data" is taken
        // instead. A list, or neither member, gives no value.
        QVERIFY(proposalsOf(Json::parse(R"({"proposals":null,"data":{"a":1}})")).has_value());
        QVERIFY(!proposalsOf(Json::parse(R"({"proposals":[1]})")).has_value());
        QVERIFY(!proposalsOf(Json::parse(R"({"transcript":"x"})")).has_value());
    }

    // The listening and ready texts end in the same words but must give opposite answers, so the
    // rule has to rest on how they begin. An empty status is never processing.
    void processingRule_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("processing");
        QTest::newRow("listening") << QStringLiteral("جاري الاستماع للأمر السريري...") << true;
        QTest::newRow("extracting") << QStringLiteral("تم استخراج النص") << true;
        QTest::newRow("ready") << QStringLiteral("جاهز للاستماع للأمر السريري...") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void processingRule()
    {
        QFETCH(QString, status);
        QFETCH(bool, processing);
        QCOMPARE(isProcessingStatus(status), processing);
    }
};

// Timers, sockets and coroutines need only a core application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestVoiceAssistant)
#include "tst_voice_assistant.moc"
