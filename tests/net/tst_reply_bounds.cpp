// What a hostile service can send, through each road a reply takes (the
// shared client, the bare token refresh and the front desk's live queue): a
// reply without end stops at its size limit with no more than a chunk past it
// taken in, a reply that drips stops at its deadline, and a large reply is
// read on the reply reader's thread while a small one is read at once.
#include <QElapsedTimer>
#include <QNetworkReply>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <utility>

#include "front_desk_environment.h"
#include "net/error_messages.h"
#include "net/reply_reader.h"
#include "net/session_store.h"
#include "reception/hub/live_queue_reply.h"
#include "task_outcome.h"

using namespace std::chrono_literals;

namespace {
// The most bytes any network reply of the process took in while this watches:
// every reply is caught as its manager adopts it, and its count read at each
// report (the last one comes as it finishes or is aborted).
class ReceivedBytes : public QObject
{
public:
    ReceivedBytes() { QCoreApplication::instance()->installEventFilter(this); }
    qint64 most() const { return m_most; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ChildAdded)
            return false;
        // The child is still being built: its type shows once the loop turns,
        // before any byte can have arrived.
        QPointer<QObject> child = static_cast<QChildEvent *>(event)->child();
        QTimer::singleShot(0, this, [this, child] {
            if (auto *reply = qobject_cast<QNetworkReply *>(child.data()))
                connect(reply, &QNetworkReply::downloadProgress, this,
                        [this](qint64 received, qint64) { m_most = std::max(m_most, received); });
        });
        return false;
    }

private:
    qint64 m_most = 0;
};

// What one read off the socket may bring past the limit.
constexpr qint64 oneChunk = 1024 * 1024;

const char *const savedQueue = R"({"current":[],"waiting":[{"appointment_id":41}],"total":1})";

// A reply's settled outcome, or none when it has not settled within `ms`.
template <typename T>
std::optional<TaskOutcome<T>> settleWithin(QCoro::Task<T> task, int ms)
{
    auto settling = outcomeOf(std::move(task));
    if (!runUntil([&] { return settling.isReady(); }, ms))
        return std::nullopt;
    return QCoro::waitFor(std::move(settling));
}

enum class Road { sharedClient, refresh, liveQueue };
}

Q_DECLARE_METATYPE(Road)

class TestReplyBounds : public QObject
{
    Q_OBJECT
    FrontDeskEnvironment env;
    std::unique_ptr<ApiClient> client;
    std::shared_ptr<FrontDeskRepository> repository;
    QSemaphore readerGate;
    bool readerHeld = false;

    // A client and a desk on it with these limits.
    void useLimits(ApiTimeouts limits)
    {
        repository.reset();
        client = std::make_unique<ApiClient>(ApiClientConfig{env.backend->baseUrl().toString(), {}, limits});
        repository = env.makeRepository(*client);
    }

    // Streams `reply` on the road's request and sends that request.
    void streamOn(Road road, const StreamedReply &reply)
    {
        if (road == Road::sharedClient) {
            env.backend->stream("GET", "/api/profile/", reply);
        } else if (road == Road::refresh) {
            QVERIFY(settle(saveSession("access-old", "Dr Salem", "refresh-1", "DENTIST", "7")));
            env.backend->on("GET", "/api/profile/", ScriptedReply::json(401, R"({"message":"first"})"));
            env.backend->stream("POST", "/api/token/refresh/", reply);
        } else {
            env.cache->put(QStringLiteral("live_queue_cache"), Json::parse(savedQueue));
            env.backend->stream("GET", "/api/queue/live/", reply);
        }
    }

    // The road's request ended as a failure of the service should end it: the
    // shared client raises `kind`, the refresh leaves the caller the first
    // 401 with the session cleared, the desk shows its saved queue.
    void failedAsExpected(Road road, ApiError::Kind kind, int withinMs)
    {
        if (road == Road::liveQueue) {
            const auto outcome = settleWithin(repository->fetchLiveQueue(std::nullopt), withinMs);
            QVERIFY2(outcome, "the desk is still waiting");
            QVERIFY(outcome->value);
            QCOMPARE(outcome->value->source, LiveQueueSource::cache);
            QCOMPARE(outcome->value->waiting.size(), 1);
            return;
        }
        const auto outcome = settleWithin(client->get("api/profile/"), withinMs);
        QVERIFY2(outcome, "the request is still waiting");
        const ApiError failure = outcome->apiError();
        if (road == Road::refresh) {
            QCOMPARE(failure.status(), 401);
            QVERIFY(!hasAccessToken());
            QVERIFY(env.fakes.secureStorage->values.isEmpty());
            return;
        }
        QCOMPARE(failure.kind(), kind);
        QVERIFY(!failure.reply());
        if (kind == ApiError::Kind::badResponse)
            QCOMPARE(mapErrorToMessage(failure), QStringLiteral("حدث خطأ أثناء معالجة الطلب."));
    }

private slots:
    void init()
    {
        QVERIFY(env.start());
        useLimits({});
    }

    void cleanup()
    {
        if (std::exchange(readerHeld, false))
            readerGate.release();
        repository.reset();
        client.reset();
        env.stop();
    }

    void endlessReplyStopsAtItsLimit_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<qint64>("limit");
        QTest::newRow("shared client, chunked") << Road::sharedClient << true << defaultReplyLimit;
        QTest::newRow("shared client, a length beyond the limit") << Road::sharedClient << false << defaultReplyLimit;
        QTest::newRow("token refresh, chunked") << Road::refresh << true << defaultReplyLimit;
        QTest::newRow("live queue, chunked") << Road::liveQueue << true << liveQueueReplyLimit;
        QTest::newRow("live queue, a length beyond the limit") << Road::liveQueue << false << liveQueueReplyLimit;
    }

    void endlessReplyStopsAtItsLimit()
    {
        QFETCH(Road, road);
        QFETCH(bool, chunked);
        QFETCH(qint64, limit);
        StreamedReply endless;
        endless.head = R"({"status":"success","data":{"current":[],"waiting":[)";
        endless.chunk = QByteArray(R"({"appointment_id":1,"note":")") + QByteArray(64 * 1024, 'x') + "\"},";
        endless.chunked = chunked;
        // A chunk a millisecond: 64 MB a second, far beyond any clinic's
        // line, and paced so that the service cannot run ahead of the
        // client's UI thread, which it shares here.
        streamOn(road, endless);
        ReceivedBytes received;
        failedAsExpected(road, ApiError::Kind::badResponse, 20000);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(received.most() <= limit + oneChunk, qPrintable(QString::number(received.most())));
    }

    void drippingReplyStopsAtItsDeadline_data()
    {
        QTest::addColumn<Road>("road");
        QTest::newRow("shared client") << Road::sharedClient;
        QTest::newRow("token refresh") << Road::refresh;
        QTest::newRow("live queue") << Road::liveQueue;
    }

    // Each drop comes well within the receive limit, so only the deadline
    // ends a reply that would take 4 s.
    void drippingReplyStopsAtItsDeadline()
    {
        QFETCH(Road, road);
        useLimits({5s, 1s, 600ms});
        StreamedReply drip;
        drip.head = R"({"status":"success","access":"access-new","data":{"current":[],"waiting":[)";
        drip.chunk = R"({"appointment_id":7},)";
        drip.tail = R"({"appointment_id":8}]}})";
        drip.repeats = 40;
        drip.intervalMs = 100;
        streamOn(road, drip);
        QElapsedTimer clock;
        clock.start();
        failedAsExpected(road, ApiError::Kind::receiveTimeout, 3000);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(clock.elapsed() >= 500);
    }

    // The shared client's deadline is the standard one; the desk's live
    // queue asks for less and a longer one would be cut to the client's.
    void standardDeadlines()
    {
        QCOMPARE(createApiClient()->timeouts().deadline, std::chrono::milliseconds(90s));
        QVERIFY(liveQueueDeadline < ApiTimeouts{}.deadline);
    }

    void largeReplyIsReadOnTheReaderThread_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("large");
        QTest::newRow("shared client, small") << Road::sharedClient << 100 << false;
        QTest::newRow("shared client, large") << Road::sharedClient << 60000 << true;
        QTest::newRow("live queue, small") << Road::liveQueue << 100 << false;
        QTest::newRow("live queue, large") << Road::liveQueue << 60000 << true;
    }

    // With the reader's thread held, a large reply waits for it (the UI
    // thread goes on turning meanwhile) and a small one is read at once.
    void largeReplyIsReadOnTheReaderThread()
    {
        QFETCH(Road, road);
        QFETCH(int, rows);
        QFETCH(bool, large);
        QByteArray body = R"({"status":"success","data":{"current":[],"waiting":[)";
        for (int row = 0; row < rows; ++row)
            body += (row ? "," : "") + QByteArray(R"({"appointment_id":)") + QByteArray::number(row) + "}";
        body += "]}}";
        QCOMPARE(body.size() > largeReplyBytes, large);
        const QString path = road == Road::liveQueue ? "/api/queue/live/" : "/api/profile/";
        env.backend->on("GET", path, ScriptedReply::json(200, body));

        replyReaderPool().start([this] { readerGate.acquire(); });
        readerHeld = true;
        auto rowsRead = [](ApiClient &api, FrontDeskRepository &desk, Road road) -> QCoro::Task<qsizetype> {
            if (road == Road::liveQueue)
                co_return (co_await desk.fetchLiveQueue(std::nullopt)).waiting.size();
            const ApiResponse reply = co_await api.get("api/profile/");
            co_return qsizetype(reply.body["data"]["waiting"].size());
        };
        auto reading = rowsRead(*client, *repository, road);
        const bool readAtOnce = runUntil([&] { return reading.isReady(); }, large ? 1500 : 5000);
        QCOMPARE(readAtOnce, !large);
        readerHeld = false;
        readerGate.release();
        QVERIFY(runUntil([&] { return reading.isReady(); }, 10000));
        QCOMPARE(QCoro::waitFor(std::move(reading)), qsizetype(rows));
    }
};

QTEST_MAIN(TestReplyBounds)
#include "tst_reply_bounds.moc"
