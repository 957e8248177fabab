// The front desk repository against the fake backend, a switchable
// connectivity and a fake hub discovery: where the live queue comes from and
// what is cached, the reads' lenient rules, which writes go to the offline
// queue and that none overtakes a queued one, and what the boxes keep on disk
// after sign-out or a sign-in of another user.
#include <QDir>
#include <QTest>
#include <sys/stat.h>

#include "failing_disk.h"
#include "front_desk_environment.h"
#include "net/session_store.h"
#include "reception/front_desk/front_desk_repository.h"
#include "task_outcome.h"

namespace {
// Used to pick the live queue reads out of everything the fake backend recorded. The backend's
// path ends in a slash; the hub is asked for the same path without one.
const char *const liveQueuePath = "/api/queue/live/";

// Two rows waiting, one in a chair; a backend reply carrying `data`.
const char *const backendQueue =
    R"({"status":"success","data":{"current":[{"appointment_id":1,"status":"with_doctor","patient":{"full_name":"Ahmed Ali","phone":"+967711000111"}}],
        "waiting":[{"appointment_id":2,"status":"waiting"},{"appointment_id":3,"status":"scheduled"}],"total":9,"kpi":{"served":4}}})";
// With no total sent, the load counts the rows itself: one current and two waiting give 3.
const char *const backendQueueWithoutTotal =
    R"({"status":"success","data":{"current":[{"appointment_id":1,"status":"with_doctor"}],"waiting":[{"appointment_id":2},{"appointment_id":3}]}})";
// The ids start at 40 here and at 50 in the hub's reply, so that a result shows by its ids alone
// which source it came from. The total of 4 differs from the single row, which proves that a saved
// total is read and not counted.
const char *const cachedQueue = R"({"current":[{"appointment_id":40,"status":"with_doctor"}],"waiting":[],"total":4})";
// A saved copy without a total is not counted as a backend reply is: the load reports 0 for these
// two rows.
const char *const cachedQueueWithoutTotal = R"({"current":[],"waiting":[{"appointment_id":41},{"appointment_id":42}]})";
// The raw string needs a delimiter of its own, since the message contains a closing bracket
// followed by a quote, which would end a plain raw string too early. The reply has no total, and
// the load then reports 0.
const char *const hubQueue =
    R"json({"status":"success","message":"Local LAN Queue State (Anonymized)","data":{"current":[],"waiting":[{"appointment_id":50,"status":"waiting","patient":{"full_name":"Mona H.","phone":"MASKED"}}]}})json";

// A day's queue with the patients' names and phones, as the service sends it.
const char *const patientsQueue =
    R"({"status":"success","data":{"current":[{"appointment_id":1,"status":"with_doctor","patient":{"full_name":"Ahmed Ali","phone":"+967711000111"}}],
        "waiting":[{"appointment_id":2,"status":"waiting","patient":{"full_name":"منى حسن","phone_number":"+967733222444","allergies":"Penicillin"}},
                   {"appointment_id":3,"status":"scheduled","patient_name":"Salem Saeed","mobile":"777888999"}]}})";
// Each of these values stands in patientsQueue above and is searched for as raw bytes in the box
// files. A value added here must be added there too, or its search would find nothing whatever the
// code under test does.
const QList<QByteArray> patientsData{"Ahmed Ali",   "+967711000111", QByteArray("منى حسن"), "+967733222444",
                                     "Salem Saeed", "777888999",     "Penicillin"};

// The permission bits of a file or folder.
int modeOf(const QString &path)
{
    // The word struct is needed because a function named stat exists beside the type and would
    // hide it.
    struct stat info {
    };
    // The mask drops the file type and keeps the permission bits with the set-id and sticky bits,
    // so a comparison with 0600 or 0700 is exact. A path that cannot be read gives -1, which
    // equals no mode and so fails the comparison.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Keeps the order of the entries, so that comparing the result checks the order of the rows as
// well as which rows came.
QList<int> ids(const QList<LiveQueueEntry> &entries)
{
    QList<int> out;
    for (const auto &entry : entries)
        out.append(entry.appointmentId);
    return out;
}
}

// QTest data columns are handled through Qt's meta types, so the enum has to be registered, at
// global scope and before the first column that uses it.
Q_DECLARE_METATYPE(LiveQueueSource)

class FrontDeskRepositoryTest : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests, but started afresh for each one: what a test scripts, caches or
    // queues through it is set up after init() and ends with cleanup().
    FrontDeskEnvironment env;

private slots:
    // QTest calls this before each test function and again for each row of its data. If the start
    // fails, the test body is not run.
    void init() { QVERIFY(env.start()); }
    // QTest also calls this after a test that failed half way, so a check that returns early needs
    // no tidying of its own for what env holds.
    void cleanup() { env.stop(); }

    // In these rows the device counts as offline when `none` is the whole answer. An empty answer
    // tells nothing and counts as online, and a real connection listed beside `none` outweighs it.
    void connectionTypes_data()
    {
        QTest::addColumn<QList<ConnectivityResult>>("kinds");
        QTest::addColumn<bool>("online");
        QTest::newRow("wifi") << QList<ConnectivityResult>{ConnectivityResult::wifi} << true;
        QTest::newRow("none") << QList<ConnectivityResult>{ConnectivityResult::none} << false;
        QTest::newRow("empty answer") << QList<ConnectivityResult>{} << true;
        QTest::newRow("none beside ethernet")
            << QList<ConnectivityResult>{ConnectivityResult::none, ConnectivityResult::ethernet} << true;
    }

    void connectionTypes()
    {
        QFETCH(QList<ConnectivityResult>, kinds);
        QFETCH(bool, online);
        // Set directly on the fake, since env.setOnline() takes only a yes or no and could not
        // express an empty or a mixed list.
        env.fakes.connectivity->kinds = kinds;
        QCOMPARE(env.repository().isDeviceOnline(), online);
    }

    // Online, the backend is asked and the cache stands in when it fails; offline, the hub is
    // asked and then the cache. The offline rows still script a good backend reply, so a load that
    // wrongly asked the backend would show its ids 1, 2 and 3.
    void liveQueueSource_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("backendStatus");
        QTest::addColumn<QByteArray>("backendBody");
        QTest::addColumn<int>("hubStatus");  // 0: no hub answers the discovery
        QTest::addColumn<QByteArray>("hubBody");
        QTest::addColumn<QByteArray>("cacheBefore");  // empty: nothing cached
        QTest::addColumn<LiveQueueSource>("source");
        QTest::addColumn<QList<int>>("current");
        QTest::addColumn<QList<int>>("waiting");
        QTest::addColumn<int>("total");
        QTest::addColumn<QByteArray>("cacheAfter");

        // What gets cached is the `data` object alone, without the envelope around it. The byte
        // array copies the dumped text before the temporary string is gone.
        const QByteArray backendData = Json::parse(backendQueue)["data"].dump().c_str();
        const QByteArray none;
        const QList<int> backendCurrent{1}, backendWaiting{2, 3}, cachedCurrent{40}, empty;

        // The total sent, 9, is taken over the three rows in the reply, and the older saved copy
        // is replaced.
        QTest::newRow("online: backend, cached")
            << true << false << 200 << QByteArray(backendQueue) << 0 << none << QByteArray(cachedQueue)
            << LiveQueueSource::backend << backendCurrent << backendWaiting << 9 << backendData;
        // A reply for one doctor holds only part of the queue. Saving it would leave later offline
        // loads with that part in place of the whole, so the earlier copy must still be there
        // afterwards.
        QTest::newRow("online, one doctor: backend, not cached")
            << true << true << 200 << QByteArray(backendQueue) << 0 << none << QByteArray(cachedQueue)
            << LiveQueueSource::backend << backendCurrent << backendWaiting << 9 << QByteArray(cachedQueue);
        // The counted total of 3 goes into the result only: the copy is saved as the service sent
        // it, still without a total.
        QTest::newRow("online, no total: the rows counted")
            << true << false << 200 << QByteArray(backendQueueWithoutTotal) << 0 << none << none
            << LiveQueueSource::backend << backendCurrent << backendWaiting << 3
            << QByteArray(Json::parse(backendQueueWithoutTotal)["data"].dump().c_str());
        // A failed request must neither empty the saved copy nor change it, as it is the only
        // source left.
        QTest::newRow("online, 500: the cache, untouched")
            << true << false << 500 << QByteArray(R"({"detail":"down"})") << 0 << none << QByteArray(cachedQueue)
            << LiveQueueSource::cache << cachedCurrent << empty << 4 << QByteArray(cachedQueue);
        // The envelope's status counts although HTTP says 200. The data is well formed but empty,
        // so a load that ignored the status would show an empty queue in place of the saved one.
        QTest::newRow("online, status error: the cache")
            << true << false << 200 << QByteArray(R"({"status":"error","data":{"current":[],"waiting":[]}})") << 0
            << none << QByteArray(cachedQueue) << LiveQueueSource::cache << cachedCurrent << empty << 4
            << QByteArray(cachedQueue);
        // One bad row refuses the whole reply: the row is not skipped, and nothing of the reply is
        // saved.
        QTest::newRow("online, a row that is no object: the cache")
            << true << false << 200 << QByteArray(R"({"status":"success","data":{"current":[7],"waiting":[]}})") << 0
            << none << QByteArray(cachedQueue) << LiveQueueSource::cache << cachedCurrent << empty << 4
            << QByteArray(cachedQueue);
        // Having no saved copy is not an error. The load still gives a value, with the cache as
        // its source, no rows and a total of 0.
        QTest::newRow("online, data not an object, nothing cached: empty")
            << true << false << 200 << QByteArray(R"({"status":"success","data":[]})") << 0 << none << none
            << LiveQueueSource::cache << empty << empty << 0 << none;
        // The one waiting row is not counted, so the total stays 0. The hub's reply is not saved
        // either: the cache is still without an entry after the load.
        QTest::newRow("offline + hub: the hub, total 0, nothing cached")
            << false << false << 200 << QByteArray(backendQueue) << 200 << QByteArray(hubQueue) << none
            << LiveQueueSource::hub << empty << QList<int>{50} << 0 << none;
        // A hub that was found but gives no usable answer, by its HTTP status here or its envelope
        // in the next row, is treated like no hub at all.
        QTest::newRow("offline, hub answers 500: the cache")
            << false << false << 200 << QByteArray(backendQueue) << 500 << QByteArray(R"({"status":"error"})")
            << QByteArray(cachedQueue) << LiveQueueSource::cache << cachedCurrent << empty << 4
            << QByteArray(cachedQueue);
        QTest::newRow("offline, hub not success: the cache")
            << false << false << 200 << QByteArray(backendQueue) << 200 << QByteArray(R"({"status":"busy"})")
            << QByteArray(cachedQueue) << LiveQueueSource::cache << cachedCurrent << empty << 4
            << QByteArray(cachedQueue);
        // The hub is the only thing missing here; the copy has two rows but no total, and the
        // result says 0, where a backend reply of the same shape would have been counted as 2.
        QTest::newRow("offline, no hub: the cache, total 0 when it has none")
            << false << false << 200 << QByteArray(backendQueue) << 0 << none << QByteArray(cachedQueueWithoutTotal)
            << LiveQueueSource::cache << empty << QList<int>{41, 42} << 0 << QByteArray(cachedQueueWithoutTotal);
        QTest::newRow("offline, no hub, nothing cached: empty")
            << false << false << 200 << QByteArray(backendQueue) << 0 << none << none << LiveQueueSource::cache << empty
            << empty << 0 << none;
    }

    void liveQueueSource()
    {
        QFETCH(bool, online);
        QFETCH(bool, filtered);
        QFETCH(int, backendStatus);
        QFETCH(QByteArray, backendBody);
        QFETCH(int, hubStatus);
        QFETCH(QByteArray, hubBody);
        QFETCH(QByteArray, cacheBefore);

        env.setOnline(online);
        env.onLiveQueue(backendBody.constData(), backendStatus);
        // Status 0 stands for no hub, so the reply scripted for the hub below is then not reached.
        env.hubAnswers = hubStatus != 0;
        env.hub->on("GET", QStringLiteral("/api/queue/live"), ScriptedReply::json(hubStatus, hubBody));
        // An empty text cannot be parsed as JSON, so it serves as the sign for leaving the cache
        // without an entry.
        if (!cacheBefore.isEmpty())
            env.cache->put(QStringLiteral("live_queue_cache"), Json::parse(cacheBefore.constData()));

        const auto doctor = filtered ? std::optional<int>(5) : std::nullopt;
        const auto outcome = settle(env.repository().fetchLiveQueue(doctor));
        // Has to come before the value is used below: when the load failed there is nothing to
        // refer to, and the check returns from the test.
        QVERIFY(outcome.value);
        const LiveQueueResult &result = *outcome.value;

        QTEST(result.source, "source");
        QTEST(ids(result.current), "current");
        QTEST(ids(result.waiting), "waiting");
        // The total is a JSON value. Reading it as an int would also accept a fraction or a
        // boolean, so its type is checked first.
        QVERIFY(result.total.is_number_integer());
        QTEST(result.total.get<int>(), "total");

        // The cache is written by its own thread, after the rows were handed over.
        env.repository().waitForCacheWrites();
        QFETCH(QByteArray, cacheAfter);
        // If the entry is missing where one is expected, the null value put in its place differs
        // from the expected object, and the comparison fails with a message.
        const auto stored = env.cache->get(QStringLiteral("live_queue_cache"));
        if (cacheAfter.isEmpty())
            QVERIFY(!stored);
        else
            COMPARE_JSON(stored.value_or(Json()), Json::parse(cacheAfter.constData()));

        // Online there is exactly one read, even when it fails, so a failed load is not tried
        // again by itself. Offline the backend must not be asked at all.
        const auto backendReads = env.backend->requestsTo(QString::fromLatin1(liveQueuePath));
        QCOMPARE(backendReads.size(), online ? 1 : 0);
        // Without a filter the parameter is expected to be empty. The first request may be taken
        // here only because the size was checked just above.
        if (online)
            QCOMPARE(backendReads.first().queryValue(QStringLiteral("doctor_id")),
                     filtered ? QStringLiteral("5") : QString());
        // The hub is looked for once when offline, found or not. Online it is not looked for even
        // after the backend failed: a 500 leads straight to the cache.
        QCOMPARE(env.discoveries, online ? 0 : 1);
        // The hub read carries none of the shared client's headers.
        for (const auto &read : env.hub->requests())
            QVERIFY(!read.hasHeader("Authorization") && !read.hasHeader("X-Signature"));
    }

    // The queue handed to the cache writer is the newest copy at once: an
    // offline load right after reads it, whether or not it is on disk yet.
    // A sign-out's clear wins over a write still on its way, and the offline
    // load then finds nothing.
    void cacheWriteAndClear_data()
    {
        QTest::addColumn<bool>("clearFirst");
        QTest::newRow("no clear: the newest queue") << false;
        QTest::newRow("cleared before the write: nothing") << true;
    }

    void cacheWriteAndClear()
    {
        QFETCH(bool, clearFirst);
        // An older copy with id 40, so that an offline load reading it in place of the newest
        // queue would be noticed.
        env.cache->put(QStringLiteral("live_queue_cache"), Json::parse(cachedQueue));
        env.onLiveQueue(backendQueue, 200);
        // The cache writes are deliberately not waited for here. The write may still be on its way
        // when the clear or the next load comes, and that is the case under test.
        QVERIFY(settle(env.repository().fetchLiveQueue(std::nullopt)).value);
        if (clearFirst)
            env.cache->clear();
        // From here the backend's reply, still scripted, can no longer supply the rows, so ids 1,
        // 2 and 3 below can only come from the copy.
        env.setOnline(false);
        const auto offline = settle(env.repository().fetchLiveQueue(std::nullopt));
        QVERIFY(offline.value);
        QCOMPARE(ids(offline.value->current), clearFirst ? QList<int>{} : QList<int>{1});
        // The brackets around the second list keep its comma from being read as a separator
        // between the macro's arguments.
        QCOMPARE(ids(offline.value->waiting), clearFirst ? QList<int>{} : (QList<int>{2, 3}));

        // The box is looked at only once the writer is done and anything it posted to this thread
        // has had its turn; a write that came back after the clear would show in the checks below.
        env.repository().waitForCacheWrites();
        QCoreApplication::processEvents();
        const auto stored = env.cache->get(QStringLiteral("live_queue_cache"));
        QCOMPARE(stored.has_value(), !clearFirst);
        // The total tells the two copies apart: 9 is the backend's, 4 the older one's.
        if (stored)
            QCOMPARE(stored->at("total").get<int>(), 9);
        // What the LAN hub serves follows the box.
        const LiveQueueCacheView served = env.repository().liveQueueCacheView();
        QCOMPARE(bool(served.value), !clearFirst);
    }

    // A reply the service sent but the desk could not read gives the saved
    // copy marked as standing for an unreadable reply, so that the board
    // does not say the server is out of reach; a reply that never came, or
    // one refused by its status, does not mark it.
    void unreadableReplyIsToldFromNoConnection_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("unreadable");
        // Builds a reply with one row more than the limit, since the loop also runs for i equal to
        // maxLiveQueueRows. With a limit of 3 it would write four rows, the first without a comma
        // before it.
        QByteArray tooMany = R"({"status":"success","data":{"current":[],"waiting":[)";
        for (qsizetype i = 0; i <= maxLiveQueueRows; ++i)
            tooMany += i ? ",{}" : "{}";
        // Closes the waiting list, the data object and the envelope, so the text is valid JSON and
        // is not refused for its syntax.
        tooMany += "]}}";
        QTest::newRow("more rows than any day") << true << 200 << tooMany << true;
        QTest::newRow("not JSON") << true << 200 << QByteArray(R"({"status":"success","data":{)") << true;
        // The same reply as in liveQueueSource, where it is shown to fall back to the cache; here
        // the point is that the result also says why.
        QTest::newRow("a row that is no object")
            << true << 200 << QByteArray(R"({"status":"success","data":{"current":[7],"waiting":[]}})") << true;
        QTest::newRow("a server error") << true << 500 << QByteArray(R"({"detail":"down"})") << false;
        // The body is a good one on purpose: offline it is not read, so there is no reply that
        // could be called unreadable.
        QTest::newRow("offline") << false << 200 << QByteArray(backendQueue) << false;
    }
    void unreadableReplyIsToldFromNoConnection()
    {
        QFETCH(bool, online);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, unreadable);
        env.setOnline(online);
        env.onLiveQueue(body.constData(), status);
        // Every row ends with this copy as its result, so the flag is the one thing in which the
        // rows differ.
        env.cache->put(QStringLiteral("live_queue_cache"), Json::parse(cachedQueue));
        const auto outcome = settle(env.repository().fetchLiveQueue(std::nullopt));
        QVERIFY(outcome.value);
        QCOMPARE(outcome.value->source, LiveQueueSource::cache);
        QCOMPARE(ids(outcome.value->current), QList<int>{40});
        QCOMPARE(outcome.value->replyUnreadable, unreadable);
    }

    void unreadableCachedRowFailsTheLoad()
    {
        env.setOnline(false);
        // A bad row in a backend reply falls back to the cache, but behind the cache there is no
        // further source. The load ends with an error, so that a damaged copy does not pass for an
        // empty queue.
        env.cache->put(QStringLiteral("live_queue_cache"), json(R"({"current":["x"],"waiting":[]})"));
        QVERIFY(settle(env.repository().fetchLiveQueue(std::nullopt)).error);
    }

    // A reply without `data` means no tasks and gives 0, whereas `data` of the wrong type, or one
    // element that is no object, fails the whole read. The two must stay apart, since a failure
    // leaves the bills on screen.
    void pendingTasks_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");  // -1: failed (the front desk keeps its bills)
        QTest::newRow("a list") << 200 << QByteArray(R"({"data":[{"id":1},{"id":2}]})") << 2;
        QTest::newRow("no data") << 200 << QByteArray(R"({"status":"success"})") << 0;
        QTest::newRow("an element not an object") << 200 << QByteArray(R"({"data":[{"id":1},3]})") << -1;
        QTest::newRow("data an object") << 200 << QByteArray(R"({"data":{"id":1}})") << -1;
        QTest::newRow("envelope failure") << 200 << QByteArray(R"({"status":"error","message":"x"})") << -1;
        QTest::newRow("500") << 500 << QByteArray(R"({"data":[]})") << -1;
    }

    void pendingTasks()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        env.backend->on("GET", QStringLiteral("/api/queue/tasks/"), ScriptedReply::json(status, body));
        // There are two layers here: the outer value says that the call ended without an
        // exception, the inner one is empty when the read failed. A refused or unreadable reply is
        // therefore an empty answer and not an error.
        const auto tasks = settle(env.repository().fetchQueueTasks()).value.value();
        QCOMPARE(tasks ? int(tasks->size()) : -1, count);
    }

    void dashboard()
    {
        env.backend->on("GET", QStringLiteral("/api/reception/dashboard/"),
                        ScriptedReply::json(200, R"({"status":"success","data":{"waiting":3}})"));
        // The `data` object is handed over without its envelope. An empty answer becomes null here
        // and so fails the comparison.
        COMPARE_JSON(settle(env.repository().fetchReceptionDashboard(12)).value.value().value_or(Json()),
                     json(R"({"waiting":3})"));
        QCOMPARE(env.backend->requests().last().queryValue(QStringLiteral("doctor_id")), QStringLiteral("12"));
        // Shows that a query is recorded when there is one, which gives the check for an empty
        // query two lines further its meaning.
        QVERIFY(!env.backend->requests().last().rawQuery.isEmpty());
        settle(env.repository().fetchReceptionDashboard(std::nullopt));
        QVERIFY(env.backend->requests().last().rawQuery.isEmpty());

        // A reply without `data` counts as an empty dashboard, while a list in its place, tried
        // next, counts as a failure and gives no value.
        env.backend->on("GET", QStringLiteral("/api/reception/dashboard/"), ScriptedReply::json(200, R"({})"));
        COMPARE_JSON(settle(env.repository().fetchReceptionDashboard(std::nullopt)).value.value().value_or(Json()),
                     Json::object());
        env.backend->on("GET", QStringLiteral("/api/reception/dashboard/"),
                        ScriptedReply::json(200, R"({"data":[1]})"));
        QVERIFY(!settle(env.repository().fetchReceptionDashboard(std::nullopt)).value.value());
    }

    // The doctors saved by an earlier run come back when the request fails.
    void doctorsFallBackOnTheCopyOfAnEarlierRun()
    {
        env.backend->on(
            "GET", QStringLiteral("/api/catalog/doctors/"),
            ScriptedReply::json(200, R"({"status":"success","data":{"results":[{"id":3,"name":"د. هدى"}]}})"));
        // The service wraps the doctors in `results`; the copy is saved as the plain list, which
        // is the form the later reads from the cache expect.
        QCOMPARE(settle(env.repository().fetchDoctorsCatalog()).value->size(), 1);
        COMPARE_JSON(env.cache->get(QStringLiteral("doctors_cache")).value(), json(R"([{"id":3,"name":"د. هدى"}])"));

        env.backend->on("GET", QStringLiteral("/api/catalog/doctors/"), ScriptedReply::json(503, "{}"));
        const auto cached = settle(env.repository().fetchDoctorsCatalog()).value.value();
        QVERIFY(cached == QList<Json>{json(R"({"id":3,"name":"د. هدى"})")});

        // A refusal inside a 200 reply also leads to the saved list. Doctor 9 stands in the
        // refused reply and must not turn up.
        env.backend->on("GET", QStringLiteral("/api/catalog/doctors/"),
                        ScriptedReply::json(200, R"({"status":"error","data":[{"id":9}]})"));
        QCOMPARE(settle(env.repository().fetchDoctorsCatalog()).value.value(), cached);

        // The backend's last scripted reply is still the refused one, so this copy is what gets
        // read. One broken element makes the load fail, and the good doctor beside it is not
        // returned alone.
        env.cache->put(QStringLiteral("doctors_cache"), json(R"([{"id":3}, "broken"])"));
        QVERIFY(settle(env.repository().fetchDoctorsCatalog()).error);
    }

    // A 200 may come without a status in its envelope, but a 201 is accepted only with status
    // success. The list may be `data` itself or its `results`; an object without `results` means
    // that nobody was found.
    void patientSearch_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");  // -1: failed
        QTest::newRow("data a list") << 200 << QByteArray(R"({"data":[{"id":1},{"id":2}]})") << 2;
        QTest::newRow("data with results")
            << 201 << QByteArray(R"({"status":"success","data":{"results":[{"id":1}]}})") << 1;
        QTest::newRow("data without results") << 200 << QByteArray(R"({"status":"success","data":{"count":0}})") << 0;
        QTest::newRow("201 without success") << 201 << QByteArray(R"({"data":[{"id":1}]})") << -1;
        QTest::newRow("an element not an object") << 200 << QByteArray(R"({"data":[{"id":1},"x"]})") << -1;
        QTest::newRow("envelope failure on 200") << 200 << QByteArray(R"({"status":"error","data":[]})") << -1;
        // An empty body fails here, since the search needs an answer; a check-in, by contrast,
        // accepts an empty 201.
        QTest::newRow("no body") << 200 << QByteArray() << -1;
    }

    void patientSearch()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        env.backend->on("GET", QStringLiteral("/api/patients/search/"), ScriptedReply::json(status, body));
        // The blanks around the text must arrive unchanged: the repository does not trim what it
        // is given, so any trimming is left to the caller.
        const auto found = settle(env.repository().fetchPatientSearch(QStringLiteral(" ab "))).value.value();
        QCOMPARE(found ? int(found->size()) : -1, count);
        QCOMPARE(env.backend->requests().last().queryValue(QStringLiteral("q")), QStringLiteral(" ab "));
    }

    void phoneLookupKeepsItsPlus()
    {
        env.backend->on("GET", QStringLiteral("/api/patients/search/"), ScriptedReply::json(200, R"({"data":[]})"));
        settle(env.repository().fetchPatientSearch(QStringLiteral("+967711")));
        const RecordedRequest sent = env.backend->requests().last();
        // A bare plus in a query is commonly decoded as a blank, which would spoil an
        // international phone number, so it has to be sent as %2B. The raw query is compared
        // because a decoded value could hide the difference.
        QCOMPARE(sent.rawQuery, QByteArray("q=%2B967711"));
    }

    // Three answers are told apart: an open shift, a clear statement that none is open (`data` is
    // null), and a reply that says neither. With only two of them, a failed read would look like a
    // closed shift.
    void cashierShift_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("shift");  // empty: none
        QTest::addColumn<bool>("known");        // the reply says whether a shift is open
        QTest::newRow("open shift")
            << 200
            << QByteArray(R"({"status":"success","data":{"id":7,"cashier_name":"Sara","starting_cash":"5000.00"}})")
            << QByteArray(R"({"id":7,"cashier_name":"Sara","starting_cash":"5000.00"})") << true;
        QTest::newRow("data null: none open")
            << 200 << QByteArray(R"({"status":"success","data":null})") << QByteArray() << true;
        QTest::newRow("data a list") << 200 << QByteArray(R"({"status":"success","data":[{"id":7}]})") << QByteArray()
                                     << false;
        // The data looks like a shift, but the status is not success, so it is not taken as one,
        // nor as a statement that none is open.
        QTest::newRow("other status") << 200 << QByteArray(R"({"status":"no_shift","data":{"id":7}})") << QByteArray()
                                      << false;
        QTest::newRow("no body") << 200 << QByteArray() << QByteArray() << false;
        QTest::newRow("404") << 404 << QByteArray(R"({"status":"success","data":{"id":7}})") << QByteArray() << false;
    }

    void cashierShift()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, shift);
        env.backend->on("GET", QStringLiteral("/api/hospital/cashier/shifts/"), ScriptedReply::json(status, body));
        QFETCH(bool, known);
        const auto loaded = settle(env.repository().fetchCurrentCashierShift()).value.value();
        // The outer value tells whether the reply was usable, the inner one whether a shift is
        // open. For data null the outer value is present and the inner one empty.
        QCOMPARE(loaded.has_value(), known);
        // Without a shift to expect, both an unknown answer and a known absence pass here; the
        // check just above has already told them apart.
        if (shift.isEmpty())
            QVERIFY(!loaded || !*loaded);
        else
            COMPARE_JSON(loaded->value_or(Json()), Json::parse(shift.constData()));
    }

    void onlineCheckInPostsTheAppointment()
    {
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/7/"),
                        ScriptedReply::json(200, R"({"status":"success","queue_number":4})"));
        const auto reply = settle(env.repository().postCheckIn(7));
        // The whole reply comes back to the caller, envelope included, so that fields beside the
        // status, such as the queue number, are not lost.
        COMPARE_JSON(reply.value.value(), json(R"({"status":"success","queue_number":4})"));
        const RecordedRequest sent = env.backend->requests().last();
        // Compared as bytes, so the names, their order and the spacing all count. The waiting
        // writes further down are expected with the same fields.
        QCOMPARE(sent.body, QByteArray(R"({"appointment_id":7,"is_paid":false})"));
        QVERIFY(env.queuedTasks().isEmpty());
    }

    // The check-in is more lenient than the reads: an empty 201 is enough, while a list or a
    // reported failure is still refused.
    void checkInReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("an empty 201") << 201 << QByteArray() << true;
        // A status of "waiting" is the appointment's own and not the envelope's verdict. Refusing
        // everything other than "success" would turn a check-in that worked into a failure.
        QTest::newRow("a record of its own") << 200 << QByteArray(R"({"status":"waiting"})") << true;
        QTest::newRow("a list") << 200 << QByteArray(R"([{"id":7}])") << false;
        QTest::newRow("envelope failure") << 200 << QByteArray(R"({"status":"failed","message":"paid?"})") << false;
        QTest::newRow("409") << 409 << QByteArray(R"({"message":"already"})") << false;
    }

    void checkInReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/7/"), ScriptedReply::json(status, body));
        const auto outcome = settle(env.repository().postCheckIn(7));
        QCOMPARE(bool(outcome.value), accepted);
        // Holds for the refused replies too: the service has answered, so the write is not kept
        // for another try.
        QVERIFY(env.queuedTasks().isEmpty());
    }

    // Offline, or online with the service out of reach: the two writes that
    // may wait go to the offline queue with exactly their path and body.
    void waitingWritesAreQueued_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("offline") << false;
        QTest::newRow("online, connection refused") << true;
    }

    void waitingWritesAreQueued()
    {
        QFETCH(bool, online);
        env.setOnline(online);
        // Nothing listens at this address, so both rows end without a service: one because the
        // device is offline, the other because the connection is refused.
        ApiClient refused(ApiClientConfig{refusedBaseUrl(), {}, {}});
        auto repository = env.makeRepository(refused);

        COMPARE_JSON(settle(repository->postCheckIn(7)).value.value(), json(R"({"status":"queued_offline"})"));
        QVERIFY(settle(repository->postAppointmentStatus(8, QStringLiteral("with_doctor"))));

        const QList<SyncTask> tasks = env.queuedTasks();
        QCOMPARE(tasks.size(), 2);
        // The order of the tasks is not part of the test, so the paths are collected in a set. Two
        // tasks and two different paths together prove that each write was queued once.
        QSet<QString> urls;
        for (const SyncTask &task : tasks) {
            urls.insert(task.url);
            QCOMPARE(task.priority, SyncPriority::high);
            QCOMPARE(task.method, QStringLiteral("POST"));
            // The paths in the queue have no leading slash, unlike those the fake backend records.
            if (task.url == QStringLiteral("api/check-in-patient-ajax/7/"))
                COMPARE_JSON(task.payload, json(R"({"appointment_id":7,"is_paid":false})"));
            else
                COMPARE_JSON(task.payload, json(R"({"status":"with_doctor"})"));
        }
        QCOMPARE(urls,
                 (QSet<QString>{QStringLiteral("api/check-in-patient-ajax/7/"),
                                QStringLiteral("api/appointments/8/status/")}));
        QVERIFY(env.backend->requests().isEmpty());
    }

    // The write may have arrived: it is not sent a second time.
    void receiveTimeoutIsNotQueued()
    {
        // The client waits 200 ms for an answer while the reply is held back far longer. The
        // connection itself has five seconds, so the request does go out and only its result stays
        // unknown.
        ApiClient impatient(ApiClientConfig{
            env.backend->baseUrl().toString(), {}, {std::chrono::seconds(5), std::chrono::milliseconds(200)}});
        auto repository = env.makeRepository(impatient);
        env.backend->on("POST", QStringLiteral("/api/appointments/8/status/"), ScriptedReply::json(200, "{}", 1500));
        // completed() makes the error itself available, where settling the write alone gives just
        // a yes or no. The kind matters here: a refused connection would have been queued.
        const auto outcome = settle(completed(repository->postAppointmentStatus(8, QStringLiteral("completed"))));
        QCOMPARE(outcome.apiError().kind(), ApiError::Kind::receiveTimeout);
        QVERIFY(env.queuedTasks().isEmpty());
    }

    void fastWritesCarryNoBodyAndAreNeverQueued()
    {
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/7/"), ScriptedReply::json(200, "{}"));
        env.backend->on("POST", QStringLiteral("/api/appointments/7/status/"), ScriptedReply::json(200, "{}"));
        QVERIFY(settle(env.repository().postFastCheckIn(7)));
        QVERIFY(settle(env.repository().postVipFastTrack(7)));
        const auto sent = env.backend->requests();
        QCOMPARE(sent.size(), 2);
        // Sending an empty JSON object would not do: the requests must have neither a body nor a
        // header announcing one.
        for (const auto &request : sent) {
            QVERIFY(request.body.isEmpty());
            QVERIFY(!request.hasHeader("Content-Type"));
        }

        // These writes are worth something only at once, so without a service they report false,
        // and neither they nor the task's resolution leave anything in the queue.
        env.setOnline(false);
        ApiClient refused(ApiClientConfig{refusedBaseUrl(), {}, {}});
        auto repository = env.makeRepository(refused);
        QCOMPARE(settle(repository->postFastCheckIn(7)), false);
        QCOMPARE(settle(repository->postVipFastTrack(7)), false);
        COMPARE_JSON(settle(repository->postQueueTaskResolve(3, json(R"({"amount":5000})"))), false);
        QVERIFY(env.queuedTasks().isEmpty());
    }

    // A check-in queued while the service could not be reached, then a
    // later write to the same appointment once it is back: the later write
    // reaches the service after the queued one, never before it.
    void aQueuedWriteIsNotOvertaken_data()
    {
        // Picks which write follows the queued check-in; the other columns say what the service
        // must have received, in order, and the state that leaves behind.
        QTest::addColumn<QString>("later");
        QTest::addColumn<QStringList>("received");
        // Had the check-in arrived after the status change, the appointment would end as "waiting"
        // and not "with_doctor". For the fast check-in both orders end as "waiting", so there only
        // the list of requests shows the order.
        QTest::addColumn<QString>("finalStatus");
        const QString checkIn =
            QStringLiteral("POST /api/check-in-patient-ajax/7/ {\"appointment_id\":7,\"is_paid\":false}");
        QTest::newRow("status change") << "status"
                                       << QStringList{checkIn,
                                                      R"(POST /api/appointments/7/status/ {"status":"with_doctor"})"}
                                       << "with_doctor";
        // The line ends in a blank because the request has no body to follow the path.
        QTest::newRow("fast check-in") << "fast" << QStringList{checkIn, "POST /api/check-in-patient-ajax/7/ "}
                                       << "waiting";
        QTest::newRow("VIP fast-track") << "vip" << QStringList{checkIn, "POST /api/appointments/7/status/ "} << "vip";
    }

    void aQueuedWriteIsNotOvertaken()
    {
        QFETCH(QString, later);
        QFETCH(QStringList, received);
        QFETCH(QString, finalStatus);
        // The address is kept because the service is later started on its port. The same client
        // and queue then reach it without being set up again, as after a real outage.
        const QString base = refusedBaseUrl();
        ApiClient client(ApiClientConfig{base, {}, {}});
        // Declared before the store, the queue and the repository, each of which uses the ones
        // above it. They are destroyed in the opposite order, so the folder goes after the box
        // inside it is done with.
        QTemporaryDir queueFolder;
        BoxStore queueStore(queueFolder.path());
        // A short pause, so that a replay left for later would come within the test.
        SyncQueueManager queue(
            client, [&]() -> QCoro::Task<Box *> { co_return &SyncQueueManager::openBoxIn(queueStore); },
            SyncRetryPause{std::chrono::milliseconds(150), std::chrono::milliseconds(150)});
        // Built by hand and not through env, because the repository and the queue have to share
        // this one client; only the cache and the hub's port come from env.
        FrontDeskRepository repository(client, queue, {[this] { return env.cache; }, {}, env.hub->port()});

        COMPARE_JSON(settle(repository.postCheckIn(7)).value.value(), json(R"({"status":"queued_offline"})"));
        // Waits until the queue's first try has failed and the next one is planned. Otherwise the
        // service could start while that try is still under way, and no write would be waiting.
        QVERIFY(runUntil([&] { return !queue.isProcessing() && queue.plannedRetryPause(); }));

        // The service is back.
        FakeBackend service;
        QVERIFY(service.start(quint16(QUrl(base).port())));
        QString status = QStringLiteral("scheduled");
        // Plays a service that keeps the appointment's state, so that the order of the writes
        // shows in the final status. The path is looked at first, since a fast check-in has an
        // empty body just like the VIP write.
        service.handleOthers([&](const RecordedRequest &request) {
            if (request.path.startsWith(u"/api/check-in-patient-ajax/"))
                status = QStringLiteral("waiting");
            else if (request.body.isEmpty())
                status = QStringLiteral("vip");
            else
                status =
                    QString::fromStdString(Json::parse(request.body.toStdString()).at("status").get<std::string>());
            return ScriptedReply::json(200, R"({"status":"success"})");
        });
        if (later == u"status")
            QVERIFY(settle(repository.postAppointmentStatus(7, QStringLiteral("with_doctor"))));
        else if (later == u"fast")
            QVERIFY(settle(repository.postFastCheckIn(7)));
        else
            QVERIFY(settle(repository.postVipFastTrack(7)));

        // Waits for at least the expected number, not exactly that many, so that a surplus request
        // does not end in a timeout but reaches the comparison, which lists what arrived.
        QVERIFY(runUntil([&] { return service.requests().size() >= received.size() && !queue.isProcessing(); }));
        // A replay still to come would arrive within its pause.
        runUntil([] { return false; }, 400);
        QStringList got;
        for (const auto &request : service.requests())
            got.append(QString::fromUtf8(request.method + ' ' + request.path.toUtf8() + ' ' + request.body));
        // Catches a write sent twice as well as a wrong order, for example the check-in going once
        // ahead of the later write and again by its own replay.
        QCOMPARE(got, received);
        QCOMPARE(status, finalStatus);
        // The check-in that was delivered must also have left the box, or a later replay would
        // send it again and set the status back to "waiting".
        QVERIFY(SyncQueueManager::openBoxIn(queueStore).isEmpty());
    }

    // While the queued write to an appointment cannot go (the queue's
    // replays never reach a service here), its fast writes are not sent
    // either; another appointment's are.
    void fastWritesWaitForTheQueuedOnes()
    {
        ApiClient refused(ApiClientConfig{refusedBaseUrl(), {}, {}});
        auto unreachable = env.makeRepository(refused);
        QVERIFY(settle(unreachable->postAppointmentStatus(7, QStringLiteral("with_doctor"))));
        // The rest of the test depends on this task: with nothing queued for appointment 7, its
        // fast writes would rightly go out.
        QCOMPARE(env.queuedTasks().size(), 1);
        // Replies are scripted for appointment 7 as well, so that a write wrongly let through
        // would succeed and be noticed.
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/7/"), ScriptedReply::json(200, "{}"));
        env.backend->on("POST", QStringLiteral("/api/appointments/7/status/"), ScriptedReply::json(200, "{}"));
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/8/"), ScriptedReply::json(200, "{}"));

        // The caller sees the same kind of error as for an unreachable service, although no
        // request is made, so one way of handling it serves both cases.
        const auto outcome = settle(completed(env.repository().postFastCheckIn(7)));
        QCOMPARE(outcome.apiError().kind(), ApiError::Kind::connectionError);
        QVERIFY(!settle(env.repository().postVipFastTrack(7)));
        QVERIFY(settle(env.repository().postFastCheckIn(8)));
        const auto sent = env.backend->requests();
        // The single request belongs to appointment 8, which proves that the hold applies to one
        // appointment and not to the whole queue.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].path, QStringLiteral("/api/check-in-patient-ajax/8/"));
        QCOMPARE(env.queuedTasks().size(), 1);
    }

    // A queue whose box cannot be opened holds back no write to the service.
    void aQueueBoxThatCannotBeOpenedHoldsNothingBack()
    {
        SyncQueueManager broken(apiClientProvider(), []() -> QCoro::Task<Box *> {
            // The co_return after the throw is never reached, but it makes the lambda a coroutine.
            // The error then arrives when the task is awaited, as from a box that fails to open,
            // and not when the lambda is called.
            throw BoxError(BoxError::Kind::corrupt, "box sync_queue_box is damaged");
            co_return nullptr;
        });
        FrontDeskRepository repository(apiClientProvider(), broken,
                                       {[this] { return env.cache; }, {}, env.hub->port()});
        env.backend->on("POST", QStringLiteral("/api/appointments/7/status/"), ScriptedReply::json(200, "{}"));
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/7/"), ScriptedReply::json(200, "{}"));
        // With a box that cannot be opened nobody can tell whether something is queued. Waiting
        // for an answer would block the desk, so both kinds of write go straight to the service.
        QVERIFY(settle(repository.postAppointmentStatus(7, QStringLiteral("with_doctor"))));
        QVERIFY(settle(repository.postFastCheckIn(7)));
        QCOMPARE(env.backend->requests().size(), 2);
    }

    // A queue box that opened but cannot be read (a failing disk): no
    // write to the service is held back, neither those that go to the queue
    // when the service cannot be reached nor the fast ones; each goes as if
    // nothing were queued, although a queued write to the same appointment
    // is in the box.
    void aQueueBoxThatCannotBeReadHoldsNothingBack()
    {
        FailingDisk::install();
        QTemporaryDir queueFolder;
        BoxStore queueStore(queueFolder.path());
        ApiClient refused(ApiClientConfig{refusedBaseUrl(), {}, {}});
        // With a pause of an hour no replay comes due during the test, so the queued write stays
        // in the box for the checks at the end.
        SyncQueueManager queue(
            refused, [&]() -> QCoro::Task<Box *> { co_return &SyncQueueManager::openBoxIn(queueStore); },
            SyncRetryPause{std::chrono::hours(1), std::chrono::hours(1)});
        FrontDeskRepository unreachable(refused, queue, {[this] { return env.cache; }, {}, env.hub->port()});
        QVERIFY(settle(unreachable.postAppointmentStatus(7, QStringLiteral("with_doctor"))));
        // Lets the queue's first, failing try come to its end, so that the reads that fail later
        // are those of the writes under test.
        QVERIFY(runUntil([&] { return !queue.isProcessing(); }));

        // Shares the queue with the repository above but uses the client that reaches the fake
        // backend, as if the service had come back while the write was still queued.
        FrontDeskRepository repository(apiClientProvider(), queue, {[this] { return env.cache; }, {}, env.hub->port()});
        env.backend->on("POST", QStringLiteral("/api/appointments/7/status/"), ScriptedReply::json(200, "{}"));
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/7/"), ScriptedReply::json(200, "{}"));
        FailingDisk::set(FailingDisk::Fault::everyRead);
        // The results are only collected while the disk fails. A failed check returns from the
        // test at once and would leave the fault switched on for the tests that follow, so the
        // checks wait until it is off.
        const bool statusSent = settle(repository.postAppointmentStatus(7, QStringLiteral("completed")));
        const bool checkInSent = settle(repository.postCheckIn(7)).value.has_value();
        const bool fastSent = settle(repository.postFastCheckIn(7));
        const bool vipSent = settle(repository.postVipFastTrack(7));
        FailingDisk::set(FailingDisk::Fault::none);
        QVERIFY(statusSent);
        QVERIFY(checkInSent);
        QVERIFY(fastSent);
        QVERIFY(vipSent);
        QCOMPARE(env.backend->requests().size(), 4);
        // The write queued earlier is neither lost nor joined by another: the unreadable box
        // stopped no write and gained none.
        QCOMPARE(SyncQueueManager::openBoxIn(queueStore).size(), 1);
    }

    // The files of the boxes' folder that hold `data`.
    QStringList filesHolding(const QByteArray &data) const
    {
        // Searches the raw bytes of every file listed there, and not the boxes' entries, so that
        // data deleted from a box but still lying in its file or in a log beside it is found too.
        const QDir folder(env.boxFolder());
        QStringList holding;
        for (const QString &name : folder.entryList(QDir::Files)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(data))
                holding.append(name);
        }
        return holding;
    }

    // The day's queue loaded and cached, and a check-in queued offline.
    void loadTheDayAndQueueACheckIn()
    {
        env.onLiveQueue(patientsQueue, 200);
        QVERIFY(settle(env.repository().fetchLiveQueue(std::nullopt)).value);
        // The queue must be on disk before the files are searched, or the proof below that the
        // names can be found would depend on the writer's speed.
        env.repository().waitForCacheWrites();
        env.setOnline(false);
        QVERIFY(settle(env.repository().postCheckIn(2)).value);
        QVERIFY(!filesHolding("Ahmed Ali").isEmpty());  // what is looked for is found before
    }

    // After sign-out no byte of the day's patients is left in the boxes'
    // files or their logs, and the boxes and their folder are the user's alone.
    void signOutLeavesNoPatientDataOnDisk()
    {
        loadTheDayAndQueueACheckIn();
        // A failed check in the helper returns from the helper alone, so the caller has to stop by
        // itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(settle(clearSession()));
        for (const QByteArray &data : patientsData)
            QVERIFY2(filesHolding(data).isEmpty(),
                     (data + " is left in " + filesHolding(data).join(", ").toUtf8()).constData());
        const QDir folder(env.boxFolder());
        QCOMPARE(modeOf(folder.path()), 0700);
        const QStringList files = folder.entryList(QDir::Files);
        // Makes sure that both boxes are really there; on an empty folder the loop below would
        // check nothing and pass.
        QVERIFY(files.contains("orvane_cache_box.sqlite") && files.contains("sync_queue_box.sqlite"));
        // Covers the logs beside the boxes too, whichever exist at this moment, as they can hold
        // the same data.
        for (const QString &name : files)
            QVERIFY2(modeOf(folder.filePath(name)) == 0600, qPrintable(name));
        // The queue's tasks outlive sign-out.
        QCOMPARE(env.queuedTasks().size(), 1);
    }

    // A user signed in while the cache holds another user's data (the
    // program was killed before its sign-out, or its session could not be
    // restored) finds none of it on disk, as after a sign-out; the same user
    // signing in again keeps the copy an offline check-in relies on. The
    // queue's tasks stay either way.
    void signInOfAnotherUserLeavesNoPatientDataOnDisk_data()
    {
        // The first user signs in with id 12. A user without an id cannot be shown to be the same
        // one and is treated as another.
        QTest::addColumn<QString>("nextUser");
        QTest::addColumn<bool>("kept");
        QTest::newRow("another user") << "31" << false;
        QTest::newRow("the same user") << "12" << true;
        QTest::newRow("a user without an id") << "" << false;
    }
    void signInOfAnotherUserLeavesNoPatientDataOnDisk()
    {
        QFETCH(QString, nextUser);
        QFETCH(bool, kept);
        QVERIFY(settle(saveSession("access-1", "Reception", "refresh-1", "RECEPTION", "12")));
        loadTheDayAndQueueACheckIn();
        // The language picked on the sign-in screen is no user's data.
        env.cache->put(QStringLiteral("orvane_app_locale"), Json("en"));
        if (QTest::currentTestFailed())
            return;
        // There is deliberately no sign-out in between, so the new sign-in has to find out by
        // itself whose data the cache holds.
        QVERIFY(settle(saveSession("access-2", "Next", "refresh-2", "PATIENT", nextUser)));
        QCOMPARE(env.cache->containsKey(QStringLiteral("live_queue_cache")), kept);
        // For the same user the names may stay on disk, so the files are searched only when the
        // cache had to be emptied.
        if (!kept)
            for (const QByteArray &data : patientsData)
                QVERIFY2(filesHolding(data).isEmpty(),
                         (data + " is left in " + filesHolding(data).join(", ").toUtf8()).constData());
        QCOMPARE(env.queuedTasks().size(), 1);
        QVERIFY(env.cache->get(QStringLiteral("orvane_app_locale")) == Json("en"));
        // The box names its owner by a digest, not by the id.
        const Json owner = env.cache->get(QStringLiteral("orvane_cache_owner")).value_or(Json());
        // Without an id there is nobody to name as the owner, so no text is stored for one.
        QCOMPARE(owner.is_string(), !nextUser.isEmpty());
        // The length rules out that the short id itself, "12" or "31", was written.
        if (owner.is_string())
            QVERIFY(owner.get<std::string>().size() == 64);
    }

    void taskResolutionSendsTheCallersBody()
    {
        env.backend->on("POST", QStringLiteral("/api/queue/tasks/3/resolve/"), ScriptedReply::json(200, "{}"));
        QVERIFY(settle(env.repository().postQueueTaskResolve(3, json(R"({"amount":5000})"))));
        QCOMPARE(env.backend->requests().last().body, QByteArray(R"({"amount":5000})"));

        // HTTP says 200 but the envelope reports an error; the resolution then fails as a bad
        // response, so a bill that was not settled is not taken as settled.
        env.backend->on("POST", QStringLiteral("/api/queue/tasks/3/resolve/"),
                        ScriptedReply::json(200, R"({"status":"error","message":"already paid"})"));
        const auto outcome = settle(completed(env.repository().postQueueTaskResolve(3, json(R"({"amount":5000})"))));
        QCOMPARE(outcome.apiError().kind(), ApiError::Kind::badResponse);
    }
};

// An application object without a GUI is enough: the tests need an event loop for the network and
// the coroutines, but no windows. The moc output is included below because the test class is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(FrontDeskRepositoryTest)
#include "tst_front_desk_repository.moc"
