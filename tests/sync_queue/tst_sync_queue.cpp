// The offline write queue against the fake backend and a switchable
// connectivity: what is stored, what a pass sends and in which order, what
// each reply does to a task, the wait for the box, which records a direct
// write waits behind, and that nothing is lost when connectivity flaps or the
// process is killed.
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include "failing_disk.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/sync_queue_manager.h"

using namespace std::chrono_literals;

namespace {
const QString checkInPath = QStringLiteral("api/check-in-patient-ajax/5/");

QStringList debugLines;
QtMessageHandler previousHandler = nullptr;

// The queue's diagnostics are debug lines: keep them for the assertions.
void recordDebugLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg)
        debugLines.append(message);
    else if (previousHandler)
        previousHandler(type, context, message);
}

QString droppingLine(const QString &id, const QString &reason)
{
    return QStringLiteral("SyncQueueManager: Dropping task %1 due to 4xx Fatal Error: %2").arg(id, reason);
}

SyncTask storedTask(SyncPriority priority, qint64 createdAt, int retries = 0)
{
    SyncTask task;
    task.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    task.url = checkInPath;
    task.payload = {{"appointment_id", 5}, {"is_paid", false}};
    task.priority = priority;
    task.createdAt = createdAt;
    task.retries = retries;
    return task;
}

QByteArray syncId(const RecordedRequest &request)
{
    return request.header("X-Sync-ID");
}

// Runs the event loop until `done` holds or the time is up, and gives
// `done()`. QTest::qWait sleeps between its rounds of events, which would
// add those sleeps to every exchange between the client and the fake backend
// that share this process.
bool runUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    if (done())
        return true;
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || clock.elapsed() >= timeoutMs)
            loop.quit();
    });
    poll.start(1);
    loop.exec();
    return done();
}

void spin(int ms)
{
    runUntil([] { return false; }, ms);
}
}

// The records a direct write waits behind, step by step against the box.
#define HELD_ARE(step, ...)                                                                                            \
    do {                                                                                                               \
        const QByteArray failure = heldAgainstBox(QSet<int>{__VA_ARGS__});                                             \
        QVERIFY2(failure.isEmpty(), (QByteArray(step) + ": " + failure).constData());                                  \
    } while (false)

class TestSyncQueue : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BoxStore> m_store;
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<ApiClient> m_client;
    std::unique_ptr<SyncQueueManager> m_queue;
    FakePlugins m_plugins;

    Box &box() { return SyncQueueManager::openBoxIn(*m_store); }
    // A box opener whose first open fails as a disk fault; `opens` counts
    // the opens.
    SyncQueueManager::BoxOpener failingFirstOpen(int &opens)
    {
        return [this, &opens]() -> QCoro::Task<Box *> {
            if (++opens == 1)
                throw BoxError(BoxError::Kind::open, "disk I/O error");
            co_return &box();
        };
    }

    SyncQueueManager &startQueue(SyncQueueManager::RetryPause pause = {})
    {
        m_queue = std::make_unique<SyncQueueManager>(
            *m_client, [this]() -> QCoro::Task<Box *> { co_return &box(); }, pause);
        return *m_queue;
    }

    void put(const SyncTask &task) { box().put(task.id, task.toStored()); }

    // A stored task that the start-up pass sends once.
    SyncTask sendOneStoredTask()
    {
        const SyncTask task = storedTask(SyncPriority::high, 1);
        put(task);
        startQueue();
        waitUntilIdle();
        return task;
    }

    void waitUntilIdle()
    {
        QVERIFY(runUntil([this] { return !m_queue->isProcessing(); }));
    }
    bool boxEmptied(int timeoutMs = 5000)
    {
        return runUntil([this] { return box().isEmpty(); }, timeoutMs);
    }

    // The id the enqueue of a check-in numbered `n` gives, none when it fails.
    std::optional<QString> tryEnqueue(int n)
    {
        auto enqueue = [this](int n) -> QCoro::Task<std::optional<QString>> {
            Json payload = Json::object();
            payload["n"] = n;
            try {
                co_return co_await m_queue->enqueueSyncTask(checkInPath, payload);
            } catch (const BoxError &) {
                co_return std::nullopt;
            }
        };
        return QCoro::waitFor(enqueue(n));
    }

    // The next start, online, on the files as the disk holds them now (after
    // `meanwhile`, what happens between the two runs): `replayed` gets the
    // ids of the tasks it sends, in their order, once its box is empty.
    void replayAtTheNextStart(QStringList &replayed, const std::function<void()> &meanwhile = {})
    {
        const QString next = FailingDisk::copyAsLeftByACrash(m_dir->path(), m_dir->filePath("next"));
        m_queue.reset();
        if (meanwhile)
            meanwhile();
        const int before = int(m_backend->requests().size());
        m_store = std::make_unique<BoxStore>(next);
        try {
            box();
        } catch (const BoxError &error) {
            QFAIL(error.what());
        }
        m_plugins.connectivity->setOnline(true);
        startQueue();
        QVERIFY(boxEmptied(30000));
        waitUntilIdle();
        const auto requests = m_backend->requests();
        for (qsizetype i = before; i < requests.size(); ++i)
            replayed.append(QString::fromUtf8(syncId(requests[i])));
    }

    // Empty when the records (1 to 9) that holdsWritesFor holds back, those
    // of the tasks the box holds and `expected` are one set; else the three.
    QByteArray heldAgainstBox(const QSet<int> &expected)
    {
        static const QRegularExpression number(QStringLiteral("/(\\d+)/"));
        QSet<int> inBox;
        for (const auto &[key, value] : box().readAll())
            inBox.insert(number.match(SyncTask::fromStored(value).url).captured(1).toInt());
        QSet<int> held;
        for (int record = 1; record <= 9; ++record)
            if (QCoro::waitFor(m_queue->holdsWritesFor(QStringLiteral("api/check-in-patient-ajax/%1/").arg(record))))
                held.insert(record);
        if (held == inBox && inBox == expected)
            return {};
        const auto text = [](const QSet<int> &records) {
            QList<int> sorted(records.begin(), records.end());
            std::sort(sorted.begin(), sorted.end());
            QByteArray out;
            for (int record : sorted)
                out += QByteArray::number(record) + ' ';
            return "{ " + out + '}';
        };
        return "held " + text(held) + ", in the box " + text(inBox) + ", expected " + text(expected);
    }

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(recordDebugLine); }

    void init()
    {
        debugLines.clear();
        m_plugins = installFakePlugins();
        m_dir = std::make_unique<QTemporaryDir>();
        m_store = std::make_unique<BoxStore>(m_dir->path());
        m_backend = std::make_unique<FakeBackend>();
        QVERIFY(m_backend->start());
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(200, R"({"status":"success"})"));
        m_client = std::make_unique<ApiClient>(ApiClientConfig{m_backend->baseUrl().toString(), {}, {}});
    }

    void cleanup()
    {
        FailingDisk::set(FailingDisk::Fault::none);
        FailingDisk::failOpensForWriting(0, 0);
        if (m_queue)
            waitUntilIdle();
        m_queue.reset();
        m_client.reset();
        m_backend.reset();
        m_store.reset();
        m_dir.reset();
    }

    void storedFormKeepsItsKeysInOrder()
    {
        SyncTask task = storedTask(SyncPriority::low, 1700000000123, 3);
        task.filePaths = SyncTask::FilePaths{{"xray", "/tmp/a.png"}, {"audio", "/tmp/b.wav"}};
        task.lastError = QStringLiteral("انتهت المهلة");
        const Json stored = task.toStored();
        std::vector<std::string> keys;
        for (const auto &item : stored.items())
            keys.push_back(item.key());
        QVERIFY((keys
                 == std::vector<std::string>{"id", "url", "method", "payload", "filePaths", "priority", "createdAt",
                                             "retries", "lastError"}));
        QCOMPARE(QString::fromStdString(stored["priority"].get<std::string>()), QStringLiteral("low"));
        QCOMPARE(syncPriorityText(SyncPriority::high), QStringLiteral("SyncPriority.high"));

        const SyncTask back = SyncTask::fromStored(stored);
        QCOMPARE(back.id, task.id);
        QCOMPARE(back.method, QStringLiteral("POST"));
        QVERIFY(back.payload == task.payload);
        QVERIFY(back.filePaths == task.filePaths);
        QCOMPARE(back.priority, SyncPriority::low);
        QCOMPARE(back.createdAt, task.createdAt);
        QCOMPARE(back.retries, 3);
        QCOMPARE(back.lastError, task.lastError);
    }

    void storedValuesAreReadLeniently_data()
    {
        // One key of a stored task changed; an empty value removes the key.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("retries");
        QTest::addColumn<bool>("hasFiles");
        const int high = int(SyncPriority::high);
        const int medium = int(SyncPriority::medium);
        QTest::newRow("unknown priority") << "priority" << QByteArray(R"("urgent")") << medium << 2 << false;
        QTest::newRow("priority as text form")
            << "priority" << QByteArray(R"("SyncPriority.high")") << medium << 2 << false;
        QTest::newRow("priority not a text") << "priority" << QByteArray("2") << medium << 2 << false;
        QTest::newRow("no priority") << "priority" << QByteArray() << medium << 2 << false;
        QTest::newRow("retries null") << "retries" << QByteArray("null") << high << 0 << false;
        QTest::newRow("no retries") << "retries" << QByteArray() << high << 0 << false;
        QTest::newRow("files listed") << "filePaths" << QByteArray(R"({"image":"/tmp/x.png"})") << high << 2 << true;
        QTest::newRow("no files") << "filePaths" << QByteArray() << high << 2 << false;
        QTest::newRow("no last error") << "lastError" << QByteArray() << high << 2 << false;
    }
    void storedValuesAreReadLeniently()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(int, priority);
        QFETCH(int, retries);
        QFETCH(bool, hasFiles);
        Json stored = storedTask(SyncPriority::high, 1, 2).toStored();
        if (value.isEmpty())
            stored.erase(key.toStdString());
        else
            stored[key.toStdString()] = Json::parse(value.toStdString());
        const SyncTask task = SyncTask::fromStored(stored);
        QCOMPARE(int(task.priority), priority);
        QCOMPARE(task.retries, retries);
        QCOMPARE(task.filePaths.has_value(), hasFiles);
        QVERIFY(!task.lastError);
    }

    void valuesThatAreNoTaskAreRefused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("a list") << QByteArray("[1,2]");
        QTest::newRow("no url") << QByteArray(R"({"id":"a","method":"POST","payload":{},"createdAt":1})");
        QTest::newRow("payload a list") << QByteArray(
            R"({"id":"a","url":"api/x/","method":"POST","payload":[],"createdAt":1})");
        QTest::newRow("createdAt text") << QByteArray(
            R"({"id":"a","url":"api/x/","method":"POST","payload":{},"createdAt":"now"})");
        QTest::newRow("file path a number") << QByteArray(
            R"({"id":"a","url":"api/x/","method":"POST","payload":{},"createdAt":1,"filePaths":{"f":3}})");
    }
    void valuesThatAreNoTaskAreRefused()
    {
        QFETCH(QByteArray, stored);
        QVERIFY_THROWS_EXCEPTION(SyncTaskFormatError, SyncTask::fromStored(Json::parse(stored.toStdString())));
    }

    void compareSendsHighFirstThenOldest()
    {
        std::vector<SyncTask> tasks = {storedTask(SyncPriority::low, 10), storedTask(SyncPriority::high, 30),
                                       storedTask(SyncPriority::medium, 5), storedTask(SyncPriority::high, 20)};
        std::sort(tasks.begin(), tasks.end(), compareSyncTasks);
        QList<qint64> order;
        for (const auto &task : tasks)
            order.append(task.createdAt);
        QCOMPARE(order, QList<qint64>({20, 30, 5, 10}));
    }

    void offlineEnqueueIsStoredAndWaits()
    {
        m_plugins.connectivity->setOnline(false);
        startQueue();
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString id =
            QCoro::waitFor(m_queue->enqueueSyncTask(checkInPath, {{"appointment_id", 5}, {"is_paid", false}}));
        QCOMPARE(QUuid(id).version(), QUuid::Random);
        waitUntilIdle();

        const SyncTask task = SyncTask::fromStored(box().get(id).value());
        QCOMPARE(task.url, checkInPath);
        QCOMPARE(task.method, QStringLiteral("POST"));
        QCOMPARE(task.priority, SyncPriority::high);
        QCOMPARE(task.retries, 0);
        QVERIFY(task.createdAt >= before && task.createdAt <= QDateTime::currentMSecsSinceEpoch());
        QVERIFY(!task.filePaths && !task.lastError);
        QVERIFY(m_backend->requests().isEmpty());
        QVERIFY(debugLines.isEmpty());
    }

    void reconnectSendsEveryTaskInOrderWithItsHeaders()
    {
        m_plugins.connectivity->setOnline(false);
        const SyncTask oldMedium = storedTask(SyncPriority::medium, 100);
        SyncTask newHigh = storedTask(SyncPriority::high, 300);
        newHigh.method = QStringLiteral("patch");
        newHigh.url = QStringLiteral("api/appointments/9/status/");
        newHigh.payload = {{"status", "completed"}, {"note", "تم"}};
        const SyncTask oldHigh = storedTask(SyncPriority::high, 200);
        for (const auto &task : {oldMedium, newHigh, oldHigh})
            put(task);
        m_backend->on("PATCH", "/api/appointments/9/status/", ScriptedReply::json(200, "{}"));
        startQueue();
        const QString enqueued = QCoro::waitFor(m_queue->enqueueSyncTask(checkInPath, {{"appointment_id", 5}}));
        waitUntilIdle();
        QVERIFY(m_backend->requests().isEmpty());

        m_plugins.connectivity->set({ConnectivityResult::ethernet, ConnectivityResult::wifi});
        QVERIFY(boxEmptied());
        const QList<RecordedRequest> sent = m_backend->requests();
        QCOMPARE(sent.size(), 4);
        const QList<QByteArray> expected = {oldHigh.id.toUtf8(), newHigh.id.toUtf8(), enqueued.toUtf8(),
                                            oldMedium.id.toUtf8()};
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(syncId(sent[i]), expected[i]);
            QCOMPARE(sent[i].header("X-Offline-Sync-Task"), QByteArray("true"));
            QVERIFY(sent[i].hasHeader("X-Request-Signature"));
        }
        QCOMPARE(sent[1].method, QByteArray("PATCH"));
        QCOMPARE(sent[1].body, QByteArray(R"({"status":"completed","note":"تم"})"));
        QCOMPARE(sent[2].body, QByteArray(R"({"appointment_id":5})"));
        QVERIFY(debugLines.isEmpty());
    }

    void eachReplyDecidesTheTask_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("dropped");
        const QByteArray refused = R"({"status":"error","message":"مرفوض"})";
        QTest::newRow("200") << 200 << QByteArray(R"({"status":"success"})") << false << false;
        QTest::newRow("201 own status") << 201 << QByteArray(R"({"status":"waiting"})") << false << false;
        QTest::newRow("204 no body") << 204 << QByteArray() << false << false;
        QTest::newRow("200 saying error") << 200 << refused << false << true;
        QTest::newRow("200 saying failed") << 200 << QByteArray(R"({"status":"failed"})") << false << true;
        QTest::newRow("400") << 400 << refused << false << true;
        QTest::newRow("403") << 403 << QByteArray(R"({"detail":"forbidden"})") << false << true;
        QTest::newRow("404") << 404 << QByteArray("not json") << false << true;
        QTest::newRow("409") << 409 << refused << false << true;
        QTest::newRow("401") << 401 << QByteArray(R"({"detail":"expired"})") << true << false;
        QTest::newRow("408") << 408 << QByteArray() << true << false;
        QTest::newRow("429") << 429 << QByteArray(R"({"detail":"slow down"})") << true << false;
        QTest::newRow("500") << 500 << refused << true << false;
        QTest::newRow("503") << 503 << QByteArray() << true << false;
    }
    void eachReplyDecidesTheTask()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, kept);
        QFETCH(bool, dropped);
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(status, body));
        const SyncTask task = sendOneStoredTask();

        QCOMPARE(m_backend->requests().size(), 1);
        QCOMPARE(box().containsKey(task.id), kept);
        if (kept) {
            const SyncTask after = SyncTask::fromStored(box().get(task.id).value());
            QCOMPARE(after.retries, 1);
            QVERIFY(after.lastError && !after.lastError->isEmpty());
        }
        // The reply's status and the task's path, never the reply's body.
        QCOMPARE(debugLines,
                 dropped ? QStringList{droppingLine(task.id, QStringLiteral("%1 %2").arg(status).arg(checkInPath))}
                         : QStringList());
    }

    void unauthorizedAfterAFailedRefreshIsKept()
    {
        m_plugins.secureStorage->values.insert("orvane_refresh_token", "old-refresh");
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(401, R"({"detail":"expired"})"));
        m_backend->on("POST", "/api/token/refresh/", ScriptedReply::json(401, R"({"detail":"invalid"})"));
        const SyncTask task = sendOneStoredTask();
        QCOMPARE(m_backend->requestsTo("/api/token/refresh/").size(), 1);
        QCOMPARE(SyncTask::fromStored(box().get(task.id).value()).retries, 1);
        QVERIFY(debugLines.isEmpty());
    }

    void lowerPrioritiesGiveUpAfterTheEleventhFailure_data()
    {
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("retriesBefore");
        QTest::addColumn<bool>("kept");
        QTest::newRow("medium, tenth failure") << int(SyncPriority::medium) << 9 << true;
        QTest::newRow("medium, eleventh failure") << int(SyncPriority::medium) << 10 << false;
        QTest::newRow("low, eleventh failure") << int(SyncPriority::low) << 10 << false;
        QTest::newRow("high, eleventh failure") << int(SyncPriority::high) << 10 << true;
        QTest::newRow("high, hundredth failure") << int(SyncPriority::high) << 99 << true;
    }
    void lowerPrioritiesGiveUpAfterTheEleventhFailure()
    {
        QFETCH(int, priority);
        QFETCH(int, retriesBefore);
        QFETCH(bool, kept);
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(500, "{}"));
        const SyncTask task = storedTask(SyncPriority(priority), 1, retriesBefore);
        put(task);
        startQueue();
        waitUntilIdle();
        QCOMPARE(m_backend->requests().size(), 1);
        QCOMPARE(box().containsKey(task.id), kept);
        if (kept)
            QCOMPARE(SyncTask::fromStored(box().get(task.id).value()).retries, retriesBefore + 1);
    }

    void storedUrlsOutsideTheServiceAreDropped_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("absolute") << QStringLiteral("https://elsewhere.example/api/x/");
        QTest::newRow("no scheme, a host") << QStringLiteral("//elsewhere.example/api/x/");
        QTest::newRow("leading slash") << QStringLiteral("/api/check-in-patient-ajax/5/");
        QTest::newRow("other scheme") << QStringLiteral("file:///etc/passwd");
        QTest::newRow("parent segment") << QStringLiteral("api/../admin/");
        QTest::newRow("leading current segment") << QStringLiteral("./x");
        QTest::newRow("inner current segment") << QStringLiteral("a/./b");
        QTest::newRow("parent segment encoded") << QStringLiteral("api/%2e%2e/admin/");
    }
    void storedUrlsOutsideTheServiceAreDropped()
    {
        QFETCH(QString, url);
        SyncTask task = storedTask(SyncPriority::high, 1);
        task.url = url;
        put(task);
        startQueue();
        waitUntilIdle();
        QVERIFY(box().isEmpty());
        QVERIFY(m_backend->requests().isEmpty());
        QCOMPARE(debugLines, QStringList{droppingLine(task.id, url)});
    }

    void unreadableValuesAreKeptAndSkipped()
    {
        box().put("broken", Json::array({1, 2}));
        const SyncTask task = storedTask(SyncPriority::high, 1);
        put(task);
        startQueue();
        waitUntilIdle();
        QCOMPARE(m_backend->requests().size(), 1);
        QCOMPARE(syncId(m_backend->requests()[0]), task.id.toUtf8());
        QCOMPARE(box().keys(), QStringList{"broken"});
        QCOMPARE(debugLines.size(), 1);
        QVERIFY(debugLines[0].startsWith("SyncQueueManager Fatal Error: stored task broken cannot be read"));
    }

    void filesGoAsAMultipartFormAndAreDeletedAfterSuccess()
    {
        const QString image = m_dir->filePath("xray-16.png");
        {
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PNGDATA");
        }
        SyncTask task = storedTask(SyncPriority::high, 1);
        task.payload = {{"note", "سن ١٦"}, {"tooth", 16}};
        task.filePaths = SyncTask::FilePaths{{"image", image}, {"audio", m_dir->filePath("gone.wav")}};
        put(task);
        m_backend->once("POST", "/" + checkInPath, ScriptedReply::json(500, "{}"));
        startQueue();
        waitUntilIdle();
        QVERIFY(QFile::exists(image));  // kept while the task is kept

        QCoro::waitFor(m_queue->processSyncQueue());
        QVERIFY(box().isEmpty());
        QVERIFY(!QFile::exists(image));
        const RecordedRequest sent = m_backend->requests().last();
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
        QCOMPARE(sent.header("X-Is-Multipart"), QByteArray("true"));
        QVERIFY(sent.body.contains(R"(name="note")"));
        QVERIFY(sent.body.contains("سن ١٦"));
        QVERIFY(sent.body.contains(R"(name="tooth")"));
        QVERIFY(sent.body.contains(R"(name="image"; filename="xray-16.png")"));
        QVERIFY(sent.body.contains("PNGDATA"));
        QVERIFY(!sent.body.contains(R"(name="audio")"));
    }

    void anEnqueueBeforeTheBoxIsOpenWaitsForIt()
    {
        m_queue = std::make_unique<SyncQueueManager>(*m_client, [this]() -> QCoro::Task<Box *> {
            co_await QCoro::sleepFor(100ms);
            co_return &box();
        });
        const QString id = QCoro::waitFor(m_queue->enqueueSyncTask(checkInPath, {{"appointment_id", 5}}));
        waitUntilIdle();
        QCOMPARE(m_backend->requests().size(), 1);
        QCOMPARE(syncId(m_backend->requests()[0]), id.toUtf8());
    }

    void aBoxThatCannotBeOpenedFailsEveryEnqueue()
    {
        m_queue = std::make_unique<SyncQueueManager>(*m_client, []() -> QCoro::Task<Box *> {
            co_await QCoro::sleepFor(50ms);
            throw BoxError(BoxError::Kind::corrupt, "box sync_queue_box is damaged");
        });
        auto enqueue = [this]() -> QCoro::Task<QString> {
            Json payload = Json::object();
            payload["appointment_id"] = 5;
            try {
                co_await m_queue->enqueueSyncTask(checkInPath, payload);
            } catch (const BoxError &error) {
                co_return QString::fromUtf8(error.what());
            }
            co_return QString();
        };
        auto waiting = enqueue();
        QCOMPARE(QCoro::waitFor(waiting), QStringLiteral("box sync_queue_box is damaged"));
        QCOMPARE(QCoro::waitFor(enqueue()), QStringLiteral("box sync_queue_box is damaged"));
    }

    void keptTasksAreTriedAgainAfterAPause()
    {
        for (int i = 0; i < 3; ++i)
            m_backend->once("POST", "/" + checkInPath, ScriptedReply::json(503, "{}"));
        const SyncTask task = storedTask(SyncPriority::high, 1);
        put(task);
        startQueue({20ms, 80ms});
        QVERIFY(boxEmptied());
        QCOMPARE(m_backend->requests().size(), 4);
        QVERIFY(debugLines.isEmpty());
    }

    void retryPauseStartsAtThirtySecondsAndDoublesUpToTenMinutes()
    {
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(503, "{}"));
        put(storedTask(SyncPriority::high, 1));
        startQueue();
        waitUntilIdle();
        QList<std::chrono::milliseconds> pauses{m_queue->plannedRetryPause().value_or(0ms)};
        for (int pass = 0; pass < 6; ++pass) {
            QCoro::waitFor(m_queue->processSyncQueue());
            pauses.append(m_queue->plannedRetryPause().value_or(0ms));
        }
        QCOMPARE(pauses, (QList<std::chrono::milliseconds>{30s, 60s, 120s, 240s, 480s, 10min, 10min}));

        // A pass that sends everything plans nothing and starts the next
        // outage again at 30 s.
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(200, "{}"));
        QCoro::waitFor(m_queue->processSyncQueue());
        QVERIFY(box().isEmpty());
        QVERIFY(!m_queue->plannedRetryPause());
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(503, "{}"));
        QCoro::waitFor(m_queue->enqueueSyncTask(checkInPath, {{"n", 1}}));
        waitUntilIdle();
        QCOMPARE(m_queue->plannedRetryPause(), std::optional<std::chrono::milliseconds>(30s));
    }

    // What asks for a pass while one is sending (here: while the fake
    // backend holds the pass's request) makes one more pass follow, without
    // waiting for the retry pause.
    void aPassAskedForDuringAPassFollowsIt_data()
    {
        QTest::addColumn<bool>("byEnqueue");  // else by a reconnection
        QTest::newRow("an enqueue") << true;
        QTest::newRow("a reconnection") << false;
    }
    void aPassAskedForDuringAPassFollowsIt()
    {
        QFETCH(bool, byEnqueue);
        const SyncTask first = storedTask(SyncPriority::high, 1);
        put(first);
        std::optional<QCoro::Task<QString>> enqueued;
        m_backend->handle("POST", "/" + checkInPath, [&](const RecordedRequest &) {
            if (m_backend->requests().size() > 1)
                return ScriptedReply::json(200, "{}");
            if (byEnqueue)
                enqueued = m_queue->enqueueSyncTask(checkInPath, {{"n", 2}});
            else
                m_plugins.connectivity->setOnline(true);
            // Kept: without another pass it would wait an hour.
            return byEnqueue ? ScriptedReply::json(200, "{}") : ScriptedReply::json(503, "{}");
        });
        startQueue({1h, 1h});
        QVERIFY(boxEmptied());
        waitUntilIdle();

        const QList<RecordedRequest> sent = m_backend->requests();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(syncId(sent[0]), first.id.toUtf8());
        if (byEnqueue)
            QCOMPARE(syncId(sent[1]), QCoro::waitFor(std::move(*enqueued)).toUtf8());
        else
            QCOMPARE(syncId(sent[1]), first.id.toUtf8());
        QVERIFY(!m_queue->plannedRetryPause());
    }

    // Enqueues and connectivity changes land between passes and, from inside
    // the fake backend, while a pass waits for a reply. No timing decides the
    // outcome: when a request arrives, the reply to the one before it must
    // already be written to the box (a second pass running beside the first
    // would send before that), and every write is sent successfully once.
    void flappingConnectivityNeverOverlapsPassesNorLosesTasks()
    {
        struct InFlight {
            QString id;
            int retriesStored;
            bool fails;
        };
        std::optional<InFlight> previous;
        int unsettled = 0;
        QHash<QString, int> successes;
        QSet<QString> ids;
        std::vector<QCoro::Task<QString>> enqueuedDuringPasses;
        int arrivals = 0;
        bool flapping = true;
        auto settledInBox = [&](const InFlight &request) {
            if (!request.fails)
                return !box().containsKey(request.id);
            const auto stored = box().get(request.id);
            return stored && SyncTask::fromStored(*stored).retries == request.retriesStored + 1;
        };
        m_backend->handle("POST", "/" + checkInPath, [&](const RecordedRequest &request) {
            if (previous && !settledInBox(*previous))
                ++unsettled;
            const QString id = QString::fromUtf8(syncId(request));
            const int n = Json::parse(request.body.toStdString()).at("n").get<int>();
            const std::optional<Json> stored = box().get(id);
            if (!stored) {
                ++unsettled;  // sent after another pass had deleted it
                return ScriptedReply::json(200, "{}");
            }
            const int retries = SyncTask::fromStored(*stored).retries;
            // Every fourth write fails its first attempt.
            const bool fails = n % 4 == 0 && retries == 0;
            previous = InFlight{id, retries, fails};
            if (!fails)
                ++successes[id];

            if (!flapping)
                return ScriptedReply::json(200, "{}");
            const int step = arrivals++;
            if (step % 2 == 0 && enqueuedDuringPasses.size() < 20)
                enqueuedDuringPasses.push_back(m_queue->enqueueSyncTask(checkInPath, {{"n", 100 + step}}));
            // Each flap here ends online, so the desk is online once the
            // flapping is over.
            if (step % 3 == 0)
                m_plugins.connectivity->setOnline(false);
            if (step % 3 != 2)
                m_plugins.connectivity->setOnline(true);
            if (step % 5 == 0)
                m_plugins.connectivity->set({});
            return fails ? ScriptedReply::json(500, "{}") : ScriptedReply::json(200, "{}");
        });
        m_plugins.connectivity->setOnline(false);
        // The retry pause never runs out here: only enqueues and
        // reconnections start passes.
        startQueue({1h, 1h});
        for (int i = 0; i < 20; ++i) {
            ids.insert(QCoro::waitFor(m_queue->enqueueSyncTask(checkInPath, {{"n", i}})));
            m_plugins.connectivity->setOnline(i % 2 == 0);
            if (i % 3 == 0)
                m_plugins.connectivity->set({});
        }
        waitUntilIdle();
        QCOMPARE(unsettled, 0);
        QVERIFY(arrivals > 20);
        // Online and idle: what is still stored failed its last attempt
        // (its retry is an hour away) or, being a later write to the same
        // appointment, waits behind the first of those.
        std::vector<SyncTask> left;
        for (const auto &[key, value] : box().readAll())
            left.push_back(SyncTask::fromStored(value));
        std::stable_sort(left.begin(), left.end(), compareSyncTasks);
        QVERIFY(left.empty() || left.front().retries > 0);

        flapping = false;
        m_plugins.connectivity->setOnline(true);
        waitUntilIdle();
        QVERIFY(box().isEmpty());
        QVERIFY(previous && settledInBox(*previous));
        QCOMPARE(unsettled, 0);

        QCOMPARE(enqueuedDuringPasses.size(), std::size_t(20));
        for (auto &enqueue : enqueuedDuringPasses)
            ids.insert(QCoro::waitFor(std::move(enqueue)));
        QCOMPARE(QSet<QString>(successes.keyBegin(), successes.keyEnd()), ids);
        for (auto it = successes.cbegin(); it != successes.cend(); ++it)
            QVERIFY2(it.value() == 1, qPrintable("sent successfully twice: " + it.key()));
        QVERIFY(debugLines.isEmpty());
    }

    // A 400 whose `message` nests 200,000 deep is read as text (not built
    // into a tree): the task is dropped (the line names the status and the
    // path), and the next start has nothing left.
    void aDeeplyNestedReplyDropsTheTaskAndTheNextStartIsClean()
    {
        const QByteArray deep = R"({"message":)" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}";
        m_backend->on("POST", "/" + checkInPath, ScriptedReply::json(400, deep));
        const SyncTask task = storedTask(SyncPriority::high, 1);
        put(task);
        startQueue();
        QVERIFY(boxEmptied());
        waitUntilIdle();
        QCOMPARE(debugLines, QStringList{droppingLine(task.id, "400 " + checkInPath)});

        m_queue.reset();
        startQueue();
        waitUntilIdle();
        QCOMPARE(m_backend->requests().size(), 1);
    }

    // One failed open is not final: the box is opened again at the next
    // enqueue, or after a short pause, and what it holds is sent.
    void aBoxThatFailedToOpenIsOpenedAgain_data()
    {
        QTest::addColumn<bool>("byEnqueue");
        QTest::newRow("at the next enqueue") << true;
        QTest::newRow("after a pause") << false;
    }

    void aBoxThatFailedToOpenIsOpenedAgain()
    {
        QFETCH(bool, byEnqueue);
        const SyncTask left = storedTask(SyncPriority::high, 1);
        put(left);
        int opens = 0;
        m_queue = std::make_unique<SyncQueueManager>(
            *m_client, failingFirstOpen(opens),
            SyncRetryPause{1h, 1h, byEnqueue ? std::chrono::milliseconds(1h) : 30ms});
        QCOMPARE(opens, 1);
        if (byEnqueue) {
            const QString id = QCoro::waitFor(m_queue->enqueueSyncTask(checkInPath, {{"appointment_id", 5}}));
            QVERIFY(boxEmptied());
            QCOMPARE(syncId(m_backend->requests().last()), id.toUtf8());
        }
        QVERIFY(boxEmptied());
        QCOMPARE(opens, 2);
        QCOMPARE(syncId(m_backend->requests().first()), left.id.toUtf8());
        waitUntilIdle();
        m_queue.reset();
    }

    // A write that fails is made once more on the box opened again; when it
    // fails again the enqueue fails and the write is never replayed, even
    // when the disk kept its bytes or failed every write after.
    void aFailedWriteIsMadeAgainOrLeavesNothing_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("failures");  // calls that fail, -1 for all
        QTest::addColumn<bool>("stored");
        QTest::newRow("one failure") << int(FailingDisk::Fault::logSync) << 1 << true;
        QTest::newRow("the disk keeps failing") << int(FailingDisk::Fault::logSync) << -1 << false;
        QTest::newRow("the log's fsync fails, then every write")
            << int(FailingDisk::Fault::logSyncThenEveryWrite) << -1 << false;
    }

    void aFailedWriteIsMadeAgainOrLeavesNothing()
    {
        QFETCH(int, fault);
        QFETCH(int, failures);
        QFETCH(bool, stored);
        FailingDisk::install();
        m_plugins.connectivity->setOnline(false);
        startQueue();
        const std::optional<QString> first = tryEnqueue(1);
        QVERIFY(first);
        FailingDisk::set(FailingDisk::Fault(fault), failures);
        const std::optional<QString> second = tryEnqueue(2);
        QCOMPARE(bool(second), stored);
        FailingDisk::set(FailingDisk::Fault::none);
        waitUntilIdle();

        QStringList replayed;
        replayAtTheNextStart(replayed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(replayed, second ? QStringList({*first, *second}) : QStringList({*first}));
    }

    // Tasks stored, then 30 enqueues while the first three fsyncs of the
    // journal fail and lose what was written since the last good one: the
    // connection's page cache then holds what the file lost, and a write
    // made through it damages the box or brings a failed write back
    // (whether it does depends on where the rows fall in the file's pages).
    // Every enqueue reported done is replayed at the next start, and no
    // other; new enqueues work.
    void failedSyncsThatLoseTheirBytesLeaveAWorkingBox_data()
    {
        QTest::addColumn<int>("stored");
        // A leaf page of the box holds 14 of these tasks: the new ones land
        // just past a page's split (15, 29) or between two (22).
        for (int stored : {15, 22, 29})
            QTest::addRow("%d stored", stored) << stored;
    }

    void failedSyncsThatLoseTheirBytesLeaveAWorkingBox()
    {
        QFETCH(int, stored);
        FailingDisk::install();
        m_plugins.connectivity->setOnline(false);
        std::vector<std::pair<QString, Json>> earlier;
        QSet<QString> acknowledged;
        for (int i = 0; i < stored; ++i) {
            const SyncTask task = storedTask(SyncPriority::high, 1700000000000 + i);
            earlier.emplace_back(task.id, task.toStored());
            acknowledged.insert(task.id);
        }
        box().putAll(earlier);
        startQueue();
        waitUntilIdle();

        FailingDisk::set(FailingDisk::Fault::logSync, 3);
        FailingDisk::loseUnsyncedWrites(true);
        // Enqueues `count` check-ins; gives how many failed.
        const auto enqueueSome = [&](int count) {
            int failed = 0;
            for (int n = 0; n < count; ++n) {
                if (const std::optional<QString> id = tryEnqueue(n))
                    acknowledged.insert(*id);
                else
                    ++failed;
            }
            return failed;
        };
        const int failed = enqueueSome(30);
        FailingDisk::set(FailingDisk::Fault::none);
        const int laterFailed = enqueueSome(3);
        waitUntilIdle();

        QStringList replayed;
        replayAtTheNextStart(replayed);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(replayed.size(), acknowledged.size());
        QCOMPARE(QSet<QString>(replayed.begin(), replayed.end()), acknowledged);
        QVERIFY(tryEnqueue(40));
        // The first enqueue meets two failed syncs, the second one; the
        // disk works again for the later ones.
        QCOMPARE(failed, 1);
        QCOMPARE(laterFailed, 0);
    }

    // The journal's third fsync of a commit fails (it follows the cut of the
    // journal, the commit point) and the disk keeps failing: whether the
    // write is stored then depends on what the disk did with the cut. The
    // enqueue answers by what the box holds when opened again: what it
    // reports queued is replayed at the next start, what it reports failed
    // is not, also when the box cannot be read until then.
    void anEnqueueAfterTheCommitPointAnswersByTheBox_data()
    {
        QTest::addColumn<bool>("cutIsLost");
        QTest::addColumn<bool>("queued");
        QTest::newRow("the cut journal stays") << false << true;
        QTest::newRow("the cut is lost: the journal undoes the write") << true << false;
    }

    void anEnqueueAfterTheCommitPointAnswersByTheBox()
    {
        QFETCH(bool, cutIsLost);
        QFETCH(bool, queued);
        FailingDisk::install();
        m_plugins.connectivity->setOnline(false);
        startQueue();
        const std::optional<QString> first = tryEnqueue(1);
        QVERIFY(first);
        FailingDisk::set(FailingDisk::Fault::logSyncThenEveryWrite, -1, 2);
        FailingDisk::loseUnsyncedWrites(cutIsLost);
        const std::optional<QString> second = tryEnqueue(2);
        QCOMPARE(bool(second), queued);
        // A later enqueue on the failing disk fails, and leaves nothing.
        QVERIFY(!tryEnqueue(3));
        waitUntilIdle();

        // The disk works again by the next start.
        QStringList replayed;
        replayAtTheNextStart(replayed, [] { FailingDisk::set(FailingDisk::Fault::none); });
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(replayed, second ? QStringList({*first, *second}) : QStringList({*first}));
    }

    // The commit of an enqueue passed its commit point and then reported a
    // fault, and the box cannot be opened again to read it (the disk fails
    // its open for writing): the enqueue fails, and the task it left is
    // removed before this run sends anything once the disk works again, so
    // neither this run nor the next one sends it.
    void aWriteReportedFailedWhileTheBoxCannotBeReadIsNeverSent()
    {
        FailingDisk::install();
        m_plugins.connectivity->setOnline(false);
        startQueue();
        const std::optional<QString> first = tryEnqueue(1);
        QVERIFY(first);
        FailingDisk::set(FailingDisk::Fault::logSync, 1, 2);
        FailingDisk::failOpensForWriting(EIO, 2);
        QVERIFY(!tryEnqueue(2));
        FailingDisk::failOpensForWriting(0, 0);
        FailingDisk::set(FailingDisk::Fault::none);

        m_plugins.connectivity->setOnline(true);
        QVERIFY(boxEmptied());
        waitUntilIdle();
        QCOMPARE(m_backend->requests().size(), 1);
        QCOMPARE(syncId(m_backend->requests()[0]), first->toUtf8());
        QStringList replayed;
        replayAtTheNextStart(replayed);
        QCOMPARE(replayed, QStringList());
    }

    // A disk that fails the open(2) of the box: SQLite opens the file for
    // reading only, which is no open at all. The box is opened again (at
    // once, or after the pause of a failed open) and every task goes, once.
    void aBoxOpenedForReadingOnlyIsOpenedAgain_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("failures");
        QTest::newRow("EIO once") << EIO << 1;
        QTest::newRow("ENOSPC once") << ENOSPC << 1;
        QTest::newRow("EROFS for a while") << EROFS << 4;
    }

    void aBoxOpenedForReadingOnlyIsOpenedAgain()
    {
        QFETCH(int, error);
        QFETCH(int, failures);
        FailingDisk::install();
        QSet<QString> left;
        for (int i = 0; i < 20; ++i) {
            const SyncTask task = storedTask(SyncPriority::high, i + 1);
            put(task);
            left.insert(task.id);
        }
        // The next start, on the failing disk.
        m_store = std::make_unique<BoxStore>(m_dir->path());
        FailingDisk::failOpensForWriting(error, failures);
        m_queue = std::make_unique<SyncQueueManager>(
            *m_client, [this]() -> QCoro::Task<Box *> { co_return &box(); }, SyncRetryPause{20ms, 20ms, 20ms});
        QVERIFY(runUntil([&] { return m_backend->requests().size() >= 20; }));
        waitUntilIdle();
        FailingDisk::failOpensForWriting(0, 0);
        QSet<QString> sent;
        for (const auto &request : m_backend->requests())
            sent.insert(QString::fromUtf8(syncId(request)));
        QCOMPARE(m_backend->requests().size(), 20);
        QCOMPARE(sent, left);
        QVERIFY(box().isEmpty());
    }

    // A day's writes for 120 appointments replayed while the service fails
    // at random: a write kept for a retry holds back the later writes to its
    // appointment, so the service gets each appointment's writes in the
    // order they were made, each once; other appointments go on meanwhile.
    void replayKeepsTheOrderOfEachRecord()
    {
        constexpr int appointments = 120;
        constexpr int firstId = 101;  // appointment 5 has a reply of its own
        QHash<int, QStringList> applied;
        QSet<QByteArray> appliedIds;
        int failures = 0;
        bool appliedTwice = false;
        QRandomGenerator random(38);
        m_backend->handleOthers([&](const RecordedRequest &request) {
            if (random.bounded(100) < 30) {
                ++failures;
                return ScriptedReply::json(random.bounded(2) ? 503 : 429, "{}");
            }
            const Json body = Json::parse(request.body.toStdString());
            const int appointment = int(body.at("appointment").get<int>());
            applied[appointment].append(QString::fromStdString(body.at("step").get<std::string>()));
            if (appliedIds.contains(syncId(request)))
                appliedTwice = true;
            appliedIds.insert(syncId(request));
            return ScriptedReply::json(200, R"({"status":"success"})");
        });
        m_plugins.connectivity->setOnline(false);
        startQueue({5ms, 20ms});
        const QStringList steps{"check-in", "in_progress", "completed"};
        QList<std::pair<QString, Json>> writes;
        for (const QString &step : steps)
            for (int appointment = firstId; appointment < firstId + appointments; ++appointment) {
                const QString url = step == u"check-in"
                    ? QStringLiteral("api/check-in-patient-ajax/%1/").arg(appointment)
                    : QStringLiteral("api/appointments/%1/status/").arg(appointment);
                writes.append({url, Json{{"appointment", appointment}, {"step", step.toStdString()}}});
            }
        for (auto &[url, body] : writes)
            QCoro::waitFor(m_queue->enqueueSyncTask(url, body));

        m_plugins.connectivity->setOnline(true);
        QVERIFY(boxEmptied(60000));
        waitUntilIdle();
        QVERIFY(failures > 30);
        QVERIFY2(debugLines.isEmpty(), qPrintable(debugLines.join('\n').left(2000)));
        QVERIFY(!appliedTwice);
        QCOMPARE(appliedIds.size(), appointments * 3);
        for (int appointment = firstId; appointment < firstId + appointments; ++appointment)
            QCOMPARE(applied.value(appointment), steps);
    }

    // holdsWritesFor answers from the records the queue keeps, not from a
    // read of the box at each write: they follow the box through the
    // queue's own writes, a remove that fails, a restart whose first open
    // fails, and writes the queue did not make (an emptying, another
    // connection).
    void theRecordsHeldBackFollowTheBox()
    {
        FailingDisk::install();
        const auto statusOf = [](int record) { return QStringLiteral("api/appointments/%1/status/").arg(record); };
        const auto replyTo = [&](int record, int status) {
            m_backend->on("POST", "/" + statusOf(record), ScriptedReply::json(status, "{}"));
        };
        m_plugins.connectivity->setOnline(false);
        SyncTask left = storedTask(SyncPriority::high, 1);
        left.url = statusOf(1);
        put(left);
        startQueue({1h, 1h});
        waitUntilIdle();
        HELD_ARE("a task left from an earlier run", 1);

        for (int record : {2, 3})
            QCoro::waitFor(m_queue->enqueueSyncTask(statusOf(record), {{"n", record}}));
        QCoro::waitFor(m_queue->enqueueSyncTask(QStringLiteral("api/check-in-patient-ajax/2/"), {{"n", 4}}));
        waitUntilIdle();
        HELD_ARE("three enqueues", 1, 2, 3);

        // Record 1's write is sent, record 2's first kept for a retry (its
        // second waits behind it), record 3's refused and dropped.
        replyTo(1, 200);
        replyTo(2, 503);
        replyTo(3, 400);
        m_plugins.connectivity->setOnline(true);
        waitUntilIdle();
        QCOMPARE(m_backend->requests().size(), 3);
        HELD_ARE("a pass that sends, keeps and drops", 2);

        // The next start; its first open fails, the check opens the box again.
        m_queue.reset();
        m_store = std::make_unique<BoxStore>(m_dir->path());
        m_plugins.connectivity->setOnline(false);
        int opens = 0;
        m_queue = std::make_unique<SyncQueueManager>(*m_client, failingFirstOpen(opens), SyncRetryPause{1h, 1h, 1h});
        HELD_ARE("a restart", 2);
        QCOMPARE(opens, 2);

        replyTo(2, 200);
        m_plugins.connectivity->setOnline(true);
        waitUntilIdle();
        HELD_ARE("a pass that sends all", );

        // The write is sent, the remove of its task fails: it stays stored.
        m_plugins.connectivity->setOnline(false);
        QCoro::waitFor(m_queue->enqueueSyncTask(statusOf(7), {{"n", 7}}));
        waitUntilIdle();
        replyTo(7, 200);
        FailingDisk::set(FailingDisk::Fault::logSync, 1);
        m_plugins.connectivity->setOnline(true);
        waitUntilIdle();
        FailingDisk::set(FailingDisk::Fault::none);
        QCOMPARE(m_backend->requestsTo("/" + statusOf(7)).size(), 1);
        HELD_ARE("a remove that failed", 7);
        // The next pass opens the box again first, and sends it again.
        QCoro::waitFor(m_queue->processSyncQueue());
        QCOMPARE(m_backend->requestsTo("/" + statusOf(7)).size(), 2);
        HELD_ARE("the pass after it", );

        m_plugins.connectivity->setOnline(false);
        QCoro::waitFor(m_queue->enqueueSyncTask(statusOf(4), {{"n", 4}}));
        waitUntilIdle();
        HELD_ARE("an enqueue", 4);
        box().clear();
        HELD_ARE("an emptying the queue did not make", );

        const std::unique_ptr<Box> other = box().openSecondConnection();
        const SyncTask another = storedTask(SyncPriority::high, 2);
        other->put(another.id, [&] {
            SyncTask task = another;
            task.url = statusOf(5);
            return task.toStored();
        }());
        HELD_ARE("a task stored through another connection", 5);
        other->remove(another.id);
        HELD_ARE("removed through it", );
        QCoro::waitFor(m_queue->enqueueSyncTask(statusOf(6), {{"n", 6}}));
        HELD_ARE("an enqueue after them", 6);
    }

    // Another process writing the same box (a second copy of the program):
    // a write it queued holds back this one's writes to the record too.
    void aWriteQueuedByAnotherProcessHoldsBackToo()
    {
        m_plugins.connectivity->setOnline(false);
        startQueue({1h, 1h});
        waitUntilIdle();
        QVERIFY(!QCoro::waitFor(m_queue->holdsWritesFor(checkInPath)));

        // Its passes cannot reach a service: what it enqueues stays.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(probe.serverPort());
        probe.close();
        QProcess child;
        child.setProgram(QStringLiteral(SYNC_QUEUE_CHILD));
        child.setArguments({m_dir->path(), refused, QStringLiteral("0")});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start();
        QVERIFY(child.waitForStarted());
        QVERIFY(runUntil([&] { return child.canReadLine() || child.state() != QProcess::Running; }, 20000));
        child.kill();
        QVERIFY(child.waitForFinished());
        QVERIFY(!box().isEmpty());
        QVERIFY(QCoro::waitFor(m_queue->holdsWritesFor(checkInPath)));
    }

    void nothingIsLostWhenTheProcessIsKilled()
    {
        // Each request is answered after a short, random delay, so kills land
        // during enqueues, during sends and between a reply and its delete.
        struct Send {
            QString id;
            int round;
            QByteArray body;
        };
        QList<Send> sends;
        int round = 0;
        m_backend->handle("POST", "/" + checkInPath, [&](const RecordedRequest &request) {
            sends.append({QString::fromUtf8(syncId(request)), round, request.body});
            return ScriptedReply::json(200, "{}", QRandomGenerator::global()->bounded(6));
        });

        constexpr int rounds = 20;
        QSet<QString> returned;
        for (round = 0; round < rounds; ++round) {
            QProcess child;
            child.setProgram(QStringLiteral(SYNC_QUEUE_CHILD));
            child.setArguments({m_dir->path(), m_backend->baseUrl().toString(), QString::number(round)});
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start();
            QVERIFY(child.waitForStarted());
            // Killed at a random moment once it has begun to enqueue.
            QVERIFY(runUntil([&] { return child.bytesAvailable() > 0 || child.state() != QProcess::Running; }, 20000));
            spin(QRandomGenerator::global()->bounded(10, 250));
            child.kill();
            QVERIFY(child.waitForFinished());
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            // Requests the child sent before it died are read now, so each is
            // counted in its own round.
            spin(100);
            // Only whole lines: a line cut by the kill was not returned yet.
            for (const QByteArray &line : child.readAllStandardOutput().split('\n'))
                if (line.size() == 36)
                    returned.insert(QString::fromLatin1(line));
        }
        QVERIFY(returned.size() > rounds);

        // This process takes over the same box: its start-up pass sends the rest.
        startQueue();
        QVERIFY(boxEmptied(30000));
        waitUntilIdle();

        QHash<QString, QList<int>> sendsOf;
        QHash<QString, QByteArray> bodyOf;
        QHash<int, QString> lastOfRound;
        for (const auto &send : sends) {
            sendsOf[send.id].append(send.round);
            lastOfRound[send.round] = send.id;
            if (bodyOf.contains(send.id))
                QCOMPARE(send.body, bodyOf[send.id]);  // a repeat is the same write, same X-Sync-ID
            bodyOf[send.id] = send.body;
        }
        for (const auto &id : returned)
            QVERIFY2(sendsOf.contains(id), qPrintable("never sent: " + id));
        // A write goes out again only when its process died between the reply
        // and the delete: then it was that process's last send.
        for (auto it = sendsOf.cbegin(); it != sendsOf.cend(); ++it) {
            const QList<int> &inRounds = it.value();
            for (int i = 0; i + 1 < inRounds.size(); ++i)
                QVERIFY2(inRounds[i] < rounds && lastOfRound[inRounds[i]] == it.key(),
                         qPrintable("sent again without a crash: " + it.key()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSyncQueue)
#include "tst_sync_queue.moc"
