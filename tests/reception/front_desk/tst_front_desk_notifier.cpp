// The front desk notifier against the fake backend and the fake
// connectivity: the first load with the hub start, which writes reload the
// board and which failures leave it as it was, stale replies, the doctor
// filter, the patient lookup, the cashier shift load, one request per tap,
// and the lifetime of the leased notifier with its hub.
#include <QSignalSpy>
#include <QTest>

#include "front_desk_environment.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/front_desk_repository.h"
#include "reception/hub/lan_queue_hub.h"
#include "reception/hub/queue_hub_client.h"
#include "task_outcome.h"

namespace {
// Builds a live queue reply as text, with an empty current list and one waiting row per id, all
// with the same patient. `total` is JSON text and goes in as parsed, so "5.0" arrives as a real
// and "\"5\"" as a string. The default "null" leaves the key out altogether rather than sending a
// null.
QByteArray queueReply(std::initializer_list<int> waitingIds, const char *total = "null")
{
    // Made an array explicitly: with no ids the reply then carries an empty list and not a JSON
    // null.
    Json waiting = Json::array();
    for (int id : waitingIds)
        waiting.push_back({{"appointment_id", id},
                           {"status", "waiting"},
                           {"patient", {{"full_name", "Ahmed Ali Saleh"}, {"phone", "+967711000111"}}}});
    Json data = {{"current", Json::array()}, {"waiting", waiting}};
    // Wrapped in std::string to compare the text; two char pointers would be compared by address.
    if (std::string(total) != "null")
        data["total"] = Json::parse(total);
    return QByteArray::fromStdString(Json({{"status", "success"}, {"data", data}}).dump());
}

// Keeps the order of the state's rows, so comparing with a list of ids checks the order as well as
// which rows are there.
QList<int> waitingIds(const FrontDeskState &state)
{
    QList<int> ids;
    for (const auto &entry : state.waiting)
        ids.append(entry.appointmentId);
    return ids;
}

// Appointment 7 is not among rows 1 and 2 that scriptTheDesk() serves, so the writes to it do not
// depend on its row being on the board.
const QString checkIn7 = QStringLiteral("/api/check-in-patient-ajax/7/");
const QString status7 = QStringLiteral("/api/appointments/7/status/");
const QString liveQueue = QStringLiteral("/api/queue/live/");
}

// Each test starts a task of the notifier, runs it to its end with settle(), and then compares the
// state with the requests the fake backend logged. A test that needs the moment in between keeps
// the task in a variable and settles it later.
class FrontDeskNotifierTest : public QObject
{
    Q_OBJECT

private:
    // Declared before `desk`, so that if both are destroyed with the test object the lease goes
    // first.
    FrontDeskEnvironment env;
    // The test's own lease. frontDeskProvider() hands out the same notifier while one is held, so
    // resetting this destroys the notifier unless the test took a second lease, as leaseLifetime()
    // does.
    std::shared_ptr<FrontDeskNotifier> desk;

    // The standing replies of a healthy service. A test overrides one with on(), which stays in
    // force, or with once(), which answers a single request. The queue reply carries no total on
    // purpose: the tests expect the desk to arrive at 2 from it.
    void scriptTheDesk()
    {
        env.onLiveQueue(queueReply({1, 2}));
        env.backend->on("GET", QStringLiteral("/api/reception/dashboard/"),
                        ScriptedReply::json(200, R"({"data":{"waiting":2}})"));
        env.backend->on("GET", QStringLiteral("/api/queue/tasks/"),
                        ScriptedReply::json(200, R"({"data":[{"id":3,"amount":5000}]})"));
        env.backend->on("GET", QStringLiteral("/api/catalog/doctors/"),
                        ScriptedReply::json(200, R"({"status":"success","data":[{"id":5,"name":"د. هدى"}]})"));
        env.backend->on("GET", QStringLiteral("/api/hospital/cashier/shifts/"),
                        ScriptedReply::json(200, R"({"status":"success","data":{"id":11,"cashier_name":"Sara"}})"));
    }

    // Counts since the backend's log was last cleared. The cast gives QCOMPARE the same type on
    // both sides, as it does not compare a qsizetype with an int literal.
    int readsOfTheQueue() const { return int(env.backend->requestsTo(liveQueue).size()); }

private slots:
    // Runs before every test function and every data row, so no state, log or cache entry is meant
    // to pass from one to the next. The lease is taken last, when the environment, the hub and the
    // replies are in place.
    void init()
    {
        QVERIFY(env.start());
        // Port 0 lets the system pick free ports, so a run does not collide with another or with a
        // hub already on the machine. The port really used is read back with httpPort().
        AppScope::instance().install(
            std::make_shared<LanQueueHub>(QueueHubEndpoints{QHostAddress(QHostAddress::LocalHost), 0, 0}));
        scriptTheDesk();
        desk = frontDeskProvider();
    }

    // The lease is dropped first, so that the notifier, and the hub it started, end while the
    // environment they use still runs.
    void cleanup()
    {
        desk.reset();
        env.stop();
    }

    // init() has already taken the lease, so the empty request log shows that leasing alone loads
    // nothing; loading waits for initFrontDeskTask().
    void newNotifierStartsEmptyWithoutTheHub()
    {
        const FrontDeskState &state = desk->state();
        QVERIFY(state.waiting.isEmpty() && state.inChair.isEmpty());
        QCOMPARE(state.totalToday, 0);
        QVERIFY(!state.selectedDoctorId && !state.currentShift && !state.isLoading);
        QVERIFY(!AppScope::instance().get<LanQueueHub>().isRunning());
        QVERIFY(env.backend->requests().isEmpty());
    }

    // The first load fills every field, starts the hub, and the hub serves
    // the queue just cached, anonymised.
    void initLoadsEverythingAndStartsTheHub()
    {
        QSignalSpy changes(desk.get(), &FrontDeskNotifier::stateChanged);
        auto running = desk->initFrontDeskTask();
        // Read before settle() waits for the task: the call itself has to set the flag, or the
        // screen would show an empty desk as loaded for a moment.
        QVERIFY(desk->state().isLoading);
        QVERIFY(settle(std::move(running)));

        const FrontDeskState &state = desk->state();
        QVERIFY(!state.isLoading);
        QCOMPARE(waitingIds(state), (QList<int>{1, 2}));
        // The scripted reply has no total, so the 2 has to come from elsewhere than a total field;
        // two rows are waiting. A hub's reply without a total gives 0, see
        // offlineQueueFromAHubIsMarked().
        QCOMPARE(state.totalToday, 2);
        COMPARE_JSON(state.dashboard, json(R"({"waiting":2})"));
        QCOMPARE(state.pendingTasks.size(), 1);
        QCOMPARE(state.doctorList.size(), 1);
        // value_or() turns a missing shift into a JSON null, which fails the comparison with a
        // readable difference instead of reading an empty optional.
        COMPARE_JSON(state.currentShift.value_or(Json()), json(R"({"id":11,"cashier_name":"Sara"})"));
        QVERIFY(!state.queueFromHub);

        LanQueueHub &hub = AppScope::instance().get<LanQueueHub>();
        QVERIFY(hub.isRunning());
        // The hub serves the queue once its cache write is stored.
        frontDeskRepositoryProvider().waitForCacheWrites();
        // A real read over loopback, through the port the system picked. waitFor() runs the event
        // loop until the reply is in.
        const auto served = QCoro::waitFor(readHubLiveQueue(QStringLiteral("127.0.0.1"), hub.httpPort()));
        QVERIFY(served.has_value());
        QVERIFY(served->total == Json(2));
        // "Ahmed Ali Saleh" is served as the first name and the initial of the last one; the
        // middle name is dropped. The phone is replaced whole, not shortened.
        QCOMPARE(served->waiting[0].patientCard.fullName, QStringLiteral("Ahmed S."));
        QCOMPARE(served->waiting[0].patientCard.phone, QStringLiteral("MASKED"));
    }

    // Runs on a fresh notifier without initFrontDeskTask(), so the tasks and the shift found
    // afterwards can only have come from the refresh.
    void refreshLeavesTheDoctorsAndLoadingAlone()
    {
        QVERIFY(settle(desk->refreshFrontDeskTask()));
        QVERIFY(env.backend->requestsTo(QStringLiteral("/api/catalog/doctors/")).isEmpty());
        QCOMPARE(readsOfTheQueue(), 1);
        QCOMPARE(desk->state().pendingTasks.size(), 1);
        QVERIFY(desk->state().currentShift);
    }

    void onlineCheckInPostsThenReloads()
    {
        env.backend->on("POST", checkIn7, ScriptedReply::json(200, R"({"status":"success"})"));
        QCOMPARE(settle(desk->checkInAppointmentTask(7)).value, true);
        // The log is in order of arrival: the write has to be first, since a reload sent before it
        // would show the board without the check-in.
        const auto sent = env.backend->requests();
        QCOMPARE(sent.first().path, checkIn7);
        // Compared as text, so the order of the keys and the spacing count too, and is_paid has to
        // be sent even when it is false.
        QCOMPARE(sent.first().body, QByteArray(R"({"appointment_id":7,"is_paid":false})"));
        QCOMPARE(readsOfTheQueue(), 1);
        QVERIFY(env.queuedTasks().isEmpty());
    }

    // Offline the check-in is queued, counts as done, and the board reloads
    // from the cache: the row keeps its old status until an online reload.
    void offlineCheckInIsQueuedAndReloadsFromTheCache()
    {
        // This online load fills the cache that the offline reload reads below. Clearing the log
        // afterwards makes the counts cover the offline part alone.
        QVERIFY(settle(desk->refreshFrontDeskTask()));
        env.backend->clearRequests();
        env.setOnline(false);
        QCOMPARE(settle(desk->checkInAppointmentTask(1)).value, true);
        QVERIFY(env.backend->requestsTo(QStringLiteral("/api/check-in-patient-ajax/1/")).isEmpty());
        QCOMPARE(env.queuedTasks().size(), 1);
        // The queued url has no leading slash, unlike the path the backend logs for the same
        // request.
        QCOMPARE(env.queuedTasks().first().url, QStringLiteral("api/check-in-patient-ajax/1/"));
        QCOMPARE(readsOfTheQueue(), 0);
        QCOMPARE(waitingIds(desk->state()), (QList<int>{1, 2}));
        QCOMPARE(desk->state().waiting.first().queueStatus, QStringLiteral("waiting"));
    }

    // Row 9 is in no reply of the service, so seeing it shows that the rows came from the hub.
    void offlineQueueFromAHubIsMarked()
    {
        env.setOnline(false);
        env.hubAnswers = true;
        // The hub's path has no slash at the end, unlike `liveQueue` on the service.
        env.hub->on("GET", QStringLiteral("/api/queue/live"), ScriptedReply::json(200, queueReply({9})));
        QVERIFY(settle(desk->refreshFrontDeskTask()));
        QCOMPARE(waitingIds(desk->state()), QList<int>{9});
        QVERIFY(desk->state().queueFromHub);
        QCOMPARE(desk->state().totalToday, 0);
    }

    // Started with no network the desk shows this machine's copy and says
    // so; the change to connected reloads it from the service, once.
    void startedOfflineShowsTheCopyAndReloadsOnReconnect()
    {
        // The cache holds the bare data object, without the status and data envelope of a reply.
        // Its row 4 is not among the service's rows 1 and 2, so the ids tell which source is
        // shown.
        env.cache->put(
            QStringLiteral("live_queue_cache"),
            Json::parse(
                R"({"current":[],"waiting":[{"appointment_id":4,"status":"waiting","patient":{"full_name":"Huda"}}]})"));
        env.setOnline(false);
        QVERIFY(settle(desk->initFrontDeskTask()));
        QCOMPARE(waitingIds(desk->state()), QList<int>{4});
        QVERIFY(desk->state().queueFromCache);
        QCOMPARE(readsOfTheQueue(), 0);

        env.setOnline(true);
        // No task is started here: the notifier has to react to the change of connectivity by
        // itself while the event loop runs.
        QTRY_COMPARE(waitingIds(desk->state()), (QList<int>{1, 2}));
        QVERIFY(!desk->state().queueFromCache);
        QCOMPARE(readsOfTheQueue(), 1);
        // Connected again while the service's queue is shown: nothing to reload.
        env.setOnline(true);
        // An unwanted reload can only be seen by giving it time to arrive, hence a fixed wait and
        // not a QTRY check.
        QTest::qWait(50);
        QCOMPARE(readsOfTheQueue(), 1);
    }

    // With the link up but the service out of reach the desk shows its copy
    // and reads the live queue again on its own until the service answers;
    // a read that hangs holds the next retries back instead of piling them up.
    void copyOfTheQueueIsRetriedUntilTheServiceAnswers()
    {
        env.cache->put(QStringLiteral("live_queue_cache"),
                       Json::parse(R"({"current":[],"waiting":[{"appointment_id":4,"status":"waiting"}]})"));
        env.onLiveQueue(R"({"message":"down"})", 503);
        // Shortened so that several retries fit well into the few seconds a QTRY check waits.
        desk->setLiveQueueRetryInterval(std::chrono::milliseconds(40));
        QVERIFY(settle(desk->initFrontDeskTask()));
        QVERIFY(desk->state().queueFromCache);
        QCOMPARE(waitingIds(desk->state()), QList<int>{4});
        // The load made by initFrontDeskTask() accounts for the first read; the others have to be
        // retries, as nothing else is called here.
        QTRY_VERIFY(readsOfTheQueue() >= 3);

        // From now on a read takes 600 ms to fail, far longer than the 40 ms between retries.
        env.onLiveQueue(R"({"message":"slow"})", 503, 600);
        const int before = readsOfTheQueue();
        QTRY_COMPARE(readsOfTheQueue(), before + 1);
        // 300 ms are about seven retry intervals, yet the slow read is still open for all of them,
        // so the count has to stay at before + 1.
        QTest::qWait(300);
        QCOMPARE(readsOfTheQueue(), before + 1);

        env.onLiveQueue(queueReply({1, 2}));
        QTRY_COMPARE(waitingIds(desk->state()), (QList<int>{1, 2}));
        QVERIFY(!desk->state().queueFromCache);
        const int answered = readsOfTheQueue();
        // Five intervals pass without another read: once the service's own queue is shown the
        // retries have ended.
        QTest::qWait(200);
        QCOMPARE(readsOfTheQueue(), answered);
    }

    // A failed write stores its text, does not reload, and the board keeps
    // its rows; the fast check-in and the VIP fast-track are never queued.
    void failedWritesKeepTheQueue_data()
    {
        // Picks the call in the test body. The refused status change expects the service's own
        // text; the two offline rows expect the app's text for an unreachable service.
        QTest::addColumn<int>("write");  // 0 status, 1 fast check-in, 2 VIP
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("message");
        QTest::newRow("status change refused by the service") << 0 << true << QStringLiteral("الموعد مغلق");
        QTest::newRow("fast check-in offline")
            << 1 << false << QStringLiteral("تعذر الاتصال بخادم Orvane 360. يرجى التحقق من الشبكة.");
        QTest::newRow("VIP fast-track offline")
            << 2 << false << QStringLiteral("تعذر الاتصال بخادم Orvane 360. يرجى التحقق من الشبكة.");
    }

    // The board is filled with rows 1 and 2 first, so that a write which wrongly cleared or
    // reloaded it would show.
    void failedWritesKeepTheQueue()
    {
        QFETCH(int, write);
        QFETCH(bool, online);
        // Also fills the cache from which the offline rows get their queue further down.
        QVERIFY(settle(desk->refreshFrontDeskTask()));
        env.backend->on("POST", status7, ScriptedReply::json(409, R"({"message":"الموعد مغلق"})"));
        // Without a connection the service is out of reach too: a desk that
        // shows the cached queue.
        ApiClient refused(ApiClientConfig{refusedBaseUrl(), {}, {}});
        env.setOnline(online);
        if (!online) {
            // While the old notifier is held, frontDeskProvider() would return it again. It is let
            // go first, so that the new one is made with the repository on the refusing address
            // already installed.
            desk.reset();
            AppScope::instance().install(env.makeRepository(refused));
            desk = frontDeskProvider();
            QVERIFY(settle(desk->refreshFrontDeskTask()));
        }
        // The refreshes above read the queue themselves; without this the check for 0 reads would
        // count them.
        env.backend->clearRequests();

        std::optional<bool> done;
        if (write == 0)
            done = settle(desk->setAppointmentStatusTask(7, QStringLiteral("with_doctor"))).value;
        else if (write == 1)
            done = settle(desk->fastCheckInAndCollectTask(7)).value;
        else
            done = settle(desk->vipFastTrackTask(7)).value;
        // An empty `done` does not equal false either, so a result that is missing is not taken
        // for a refused write.
        QCOMPARE(done, false);
        QTEST(desk->state().errorMessage.value_or(QString()), "message");
        QCOMPARE(readsOfTheQueue(), 0);
        QCOMPARE(waitingIds(desk->state()), (QList<int>{1, 2}));
        // Holds for the status change too: the service answered it with a refusal, so there is
        // nothing to send again later.
        QVERIFY(env.queuedTasks().isEmpty());
    }

    void oneRequestPerTap()
    {
        // The 200 ms delay keeps the first write on its way while the second one is tried.
        env.backend->on("POST", status7, ScriptedReply::json(200, "{}", 200));
        auto first = desk->setAppointmentStatusTask(7, QStringLiteral("with_doctor"));
        // The appointment is busy as soon as the call returns, which is what stops a second tap
        // made before any reply.
        QCOMPARE(desk->busyAppointments(), QList<int>{7});
        // Refused although it asks for a different status: the lock is on the appointment, not on
        // the value being written.
        QCOMPARE(settle(desk->setAppointmentStatusTask(7, QStringLiteral("completed"))).value, false);
        QCOMPARE(settle(std::move(first)).value, true);
        QCOMPARE(env.backend->requestsTo(status7).size(), 1);
        // The id has to leave the list when the write ends, or the row would refuse later taps.
        QVERIFY(desk->busyAppointments().isEmpty());
    }

    // A row without its appointment id writes to no appointment: nothing
    // goes to ".../0/", online or queued for later.
    void writesWithoutAnAppointmentSendNothing_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("appointmentId");
        // Four writes with two ids each, so eight rows. The negative id checks that the rule is
        // "above 0" and not just "not 0".
        for (const char *write : {"status", "checkIn", "fastCheckIn", "vip"}) {
            QTest::addRow("%s, 0", write) << QString::fromLatin1(write) << 0;
            QTest::addRow("%s, negative", write) << QString::fromLatin1(write) << -3;
        }
    }

    void writesWithoutAnAppointmentSendNothing()
    {
        QFETCH(QString, write);
        QFETCH(int, appointmentId);
        // The paths for appointment 0 are scripted to succeed, so a status change or check-in that
        // did go out could not pass as a refusal by the service.
        env.backend->on("POST", QStringLiteral("/api/appointments/0/status/"), ScriptedReply::json(200, "{}"));
        env.backend->on("POST", QStringLiteral("/api/check-in-patient-ajax/0/"), ScriptedReply::json(200, "{}"));
        auto task = write == u"status" ? desk->setAppointmentStatusTask(appointmentId, QStringLiteral("completed"))
            : write == u"checkIn"      ? desk->checkInAppointmentTask(appointmentId)
            : write == u"vip"          ? desk->vipFastTrackTask(appointmentId)
                                       : desk->fastCheckInAndCollectTask(appointmentId);
        QCOMPARE(settle(std::move(task)).value, false);
        QVERIFY(env.backend->requests().isEmpty());
        QVERIFY(env.queuedTasks().isEmpty());
        // The refusal has to come before the id is marked busy, or be undone, so that no id stays
        // locked.
        QVERIFY(desk->busyAppointments().isEmpty());
    }

    // Both values are JSON text for queueReply(): a quoted 5 is a string, and 5.0 is a real even
    // though its value is whole.
    void totalThatIsNoIntegerKeepsTheQueue_data()
    {
        QTest::addColumn<QByteArray>("total");
        QTest::newRow("a text") << QByteArray(R"("5")");
        QTest::newRow("a real") << QByteArray("5.0");
    }

    void totalThatIsNoIntegerKeepsTheQueue()
    {
        QFETCH(QByteArray, total);
        // Loads rows 1 and 2 first. The bad total then discards the whole reply, not just the
        // number, so row 8 does not appear.
        QVERIFY(settle(desk->loadLiveQueue()));
        env.onLiveQueue(queueReply({8}, total.constData()));
        QVERIFY(settle(desk->loadLiveQueue()));
        QCOMPARE(waitingIds(desk->state()), (QList<int>{1, 2}));
        QVERIFY(desk->state().errorMessage);
    }

    // A slow reply asked for before a newer one never overwrites it.
    void staleReplyIsDropped()
    {
        // The two once() replies are handed out in order: the first request gets {1} after 400 ms,
        // the second gets {2, 3} at once.
        env.backend->once("GET", liveQueue, ScriptedReply::json(200, queueReply({1}), 400));
        env.backend->once("GET", liveQueue, ScriptedReply::json(200, queueReply({2, 3})));
        auto older = desk->loadLiveQueue();
        // The older request has to reach the backend before the newer one is made, or the newer
        // one could take the slow reply and the test would prove nothing.
        QVERIFY(runUntil([&] { return readsOfTheQueue() == 1; }));
        auto newer = desk->loadLiveQueue();
        QVERIFY(settle(std::move(newer)));
        QCOMPARE(waitingIds(desk->state()), (QList<int>{2, 3}));
        // The older task still runs to its end; only its rows are dropped.
        QVERIFY(settle(std::move(older)));
        QCOMPARE(waitingIds(desk->state()), (QList<int>{2, 3}));
    }

    // A load made before a change of doctor filter is dropped.
    void replyForAnotherFilterIsDropped()
    {
        env.backend->once("GET", liveQueue, ScriptedReply::json(200, queueReply({1, 2, 3}), 400));
        auto allDoctors = desk->refreshFrontDeskTask();
        // The slow reply must be taken before the filter changes, as the next line replaces the
        // standing reply for later requests.
        QVERIFY(runUntil([&] { return readsOfTheQueue() == 1; }));
        env.onLiveQueue(queueReply({5}));
        auto filter = desk->selectDoctorFilterTask(5);
        QVERIFY(desk->state().isLoading);
        QVERIFY(settle(std::move(filter)));
        QVERIFY(!desk->state().isLoading);
        // Settled last on purpose: rows 1, 2 and 3 arrive after the filtered row 5 and must not
        // replace it.
        QVERIFY(settle(std::move(allDoctors)));
        QCOMPARE(waitingIds(desk->state()), QList<int>{5});
        QCOMPARE(desk->state().selectedDoctorId, std::optional<int>(5));
        // Both the queue and the dashboard are asked for doctor 5, so the counts and the rows
        // describe the same doctor.
        QCOMPARE(env.backend->requestsTo(liveQueue).last().queryValue(QStringLiteral("doctor_id")),
                 QStringLiteral("5"));
        QCOMPARE(env.backend->requestsTo(QStringLiteral("/api/reception/dashboard/"))
                     .last()
                     .queryValue(QStringLiteral("doctor_id")),
                 QStringLiteral("5"));
    }

    // A new notifier has no doctor selected, so choosing none is already "the same filter" and
    // sends nothing, just like choosing doctor 4 twice.
    void sameFilterSendsNothing()
    {
        QVERIFY(settle(desk->selectDoctorFilterTask(std::nullopt)));
        QVERIFY(env.backend->requests().isEmpty());
        QVERIFY(settle(desk->selectDoctorFilterTask(4)));
        env.backend->clearRequests();
        QVERIFY(settle(desk->selectDoctorFilterTask(4)));
        QVERIFY(env.backend->requests().isEmpty());
        QVERIFY(settle(desk->selectDoctorFilterTask(std::nullopt)));
        QVERIFY(!desk->state().selectedDoctorId);
        // Going back to all doctors leaves doctor_id out of the query; it is not sent empty or as
        // 0.
        QVERIFY(env.backend->requestsTo(liveQueue).last().rawQuery.isEmpty());
    }

    // Takes the lookup through an answered text, an overtaken one and one cut too short, counting
    // requests all along: the expected totals include the earlier steps.
    void lookupShowsOnlyTheLatestText()
    {
        const QString search = QStringLiteral("/api/patients/search/");
        env.backend->on("GET", search, ScriptedReply::json(200, R"({"data":[{"id":1}]})"));
        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral(" ab "))));
        QCOMPARE(desk->state().searchResults.size(), 1);
        // The text is sent with its spaces, but " a " below counts as one character: spaces are
        // left out when the length is judged, not when the text is sent.
        QCOMPARE(env.backend->requestsTo(search).last().queryValue(QStringLiteral("q")), QStringLiteral(" ab "));

        // A slow reply for an older text is dropped.
        env.backend->once("GET", search, ScriptedReply::json(200, R"({"data":[{"id":1},{"id":2},{"id":3}]})", 300));
        env.backend->once("GET", search, ScriptedReply::json(200, R"({"data":[{"id":4},{"id":5}]})"));
        auto older = desk->searchPatientsTask(QStringLiteral("ahm"));
        // The second request, as the lookup of " ab " was the first. Waiting for it makes "ahm"
        // take the slow reply and "ahme" the quick one.
        QVERIFY(runUntil([&] { return env.backend->requestsTo(search).size() == 2; }));
        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral("ahme"))));
        QVERIFY(settle(std::move(older)));
        // Two rows are those of "ahme"; three would mean that the late reply for "ahm" had
        // replaced them.
        QCOMPARE(desk->state().searchResults.size(), 2);
        QVERIFY(!desk->state().isSearching);

        // One character clears without a request; a reply still on its way
        // does not bring the results back.
        env.backend->once("GET", search, ScriptedReply::json(200, R"({"data":[{"id":6}]})", 300));
        auto pending = desk->searchPatientsTask(QStringLiteral("+967711"));
        QVERIFY(desk->state().isSearching);
        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral(" a "))));
        QVERIFY(desk->state().searchResults.isEmpty());
        QVERIFY(settle(std::move(pending)));
        QVERIFY(desk->state().searchResults.isEmpty());
        QVERIFY(!desk->state().isSearching);
        // The four are " ab ", "ahm", "ahme" and "+967711"; the single character sent none.
        QCOMPARE(env.backend->requestsTo(search).size(), 4);
        // The plus has to go out as %2B, because a plain + in a query is commonly read as a space
        // and the phone number would not match.
        QCOMPARE(env.backend->requestsTo(search).last().rawQuery, QByteArray("q=%2B967711"));
    }

    // Both bodies carry a row, so an empty result shows that the failure was noticed and the data
    // ignored, whether the HTTP status or the envelope reports it.
    void failedLookupShowsNoResults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"data":[{"id":9}]})");
        QTest::newRow("200 saying error") << 200 << QByteArray(R"({"status":"error","data":[{"id":9}]})");
    }
    void failedLookupShowsNoResults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QString search = QStringLiteral("/api/patients/search/");
        // Two results are shown first, so that the failed lookup has something to clear.
        env.backend->once("GET", search, ScriptedReply::json(200, R"({"data":[{"id":1},{"id":2}]})"));
        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral("ahm"))));
        QCOMPARE(desk->state().searchResults.size(), 2);

        env.backend->once("GET", search, ScriptedReply::json(status, body));
        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral("ahmx"))));
        QVERIFY(desk->state().searchResults.isEmpty());
        QVERIFY(!desk->state().isSearching);
        // A failure is not "no patient matched".
        QVERIFY(!desk->state().searchMatchedNone);
    }

    // "No match" is said once the typed text's lookup answered with no row:
    // not while the next text's lookup runs, not for a text too short.
    void lookupWithoutRowsMatchedNone()
    {
        const QString search = QStringLiteral("/api/patients/search/");
        env.backend->once("GET", search, ScriptedReply::json(200, R"({"data":[]})"));
        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral("zzz"))));
        QVERIFY(desk->state().searchMatchedNone);

        // The delay leaves time to look at the flags while the lookup runs: the earlier "no match"
        // must be gone before the new answer is in.
        env.backend->once("GET", search, ScriptedReply::json(200, R"({"data":[]})", 300));
        auto pending = desk->searchPatientsTask(QStringLiteral("zzzz"));
        QVERIFY(desk->state().isSearching);
        QVERIFY(!desk->state().searchMatchedNone);
        QVERIFY(settle(std::move(pending)));
        QVERIFY(desk->state().searchMatchedNone);

        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral("z"))));
        QVERIFY(!desk->state().searchMatchedNone);

        env.backend->once("GET", search, ScriptedReply::json(200, R"({"data":[{"id":1}]})"));
        QVERIFY(settle(desk->searchPatientsTask(QStringLiteral("ahm"))));
        QVERIFY(!desk->state().searchMatchedNone);
    }

    // A load that cannot tell keeps the held shift; the service's "no open
    // shift" (a success without data) clears it, as a shift closed at
    // another desk is closed here too.
    void shiftLoadClearsOnlyOnNoOpenShift_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("refusing envelope")
            << 200 << QByteArray(R"({"status":"error","message":"no open shift"})") << false;
        QTest::newRow("request fails") << 500 << QByteArray("{}") << false;
        QTest::newRow("data a list") << 200 << QByteArray(R"({"status":"success","data":[]})") << false;
        QTest::newRow("data null") << 200 << QByteArray(R"({"status":"success","data":null})") << true;
        QTest::newRow("no data") << 200 << QByteArray(R"({"status":"success"})") << true;
    }

    void shiftLoadClearsOnlyOnNoOpenShift()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, cleared);
        // Shift 11 is held first, so that both keeping and clearing can be seen.
        QVERIFY(settle(desk->loadCurrentCashierShift()));
        COMPARE_JSON(desk->state().currentShift.value_or(Json()), json(R"({"id":11,"cashier_name":"Sara"})"));
        env.backend->on("GET", QStringLiteral("/api/hospital/cashier/shifts/"), ScriptedReply::json(status, body));
        QVERIFY(settle(desk->refreshFrontDeskTask()));
        if (cleared)
            QVERIFY(!desk->state().currentShift);
        else
            COMPARE_JSON(desk->state().currentShift.value_or(Json()), json(R"({"id":11,"cashier_name":"Sara"})"));

        // Whichever way the row went, the next good reply is taken. The new shift replaces the old
        // one whole: cashier_name is not carried over into shift 12.
        env.backend->on("GET", QStringLiteral("/api/hospital/cashier/shifts/"),
                        ScriptedReply::json(200, R"({"status":"success","data":{"id":12}})"));
        QVERIFY(settle(desk->loadCurrentCashierShift()));
        COMPARE_JSON(desk->state().currentShift.value_or(Json()), json(R"({"id":12})"));
    }

    void failedSideLoadsChangeNothing()
    {
        // The first load supplies the values that the second, with three of its paths answering
        // 503, has to leave in place.
        QVERIFY(settle(desk->initFrontDeskTask()));
        for (const char *path : {"/api/reception/dashboard/", "/api/queue/tasks/", "/api/catalog/doctors/"})
            env.backend->on("GET", QString::fromLatin1(path), ScriptedReply::json(503, "{}"));
        QVERIFY(settle(desk->initFrontDeskTask()));
        COMPARE_JSON(desk->state().dashboard, json(R"({"waiting":2})"));
        QCOMPARE(desk->state().pendingTasks.size(), 1);
        QCOMPARE(desk->state().doctorList.size(), 1);
    }

    // The front desk and the TV share one notifier; the hub stops with the
    // last of them, and the next screen gets a fresh notifier.
    void leaseLifetime()
    {
        auto tv = frontDeskProvider();
        QCOMPARE(tv.get(), desk.get());
        QVERIFY(settle(desk->initFrontDeskTask()));
        // The reference stays usable after both leases are gone, because the hub itself is
        // installed in the scope; the leases only decide whether it runs.
        LanQueueHub &hub = AppScope::instance().get<LanQueueHub>();
        QVERIFY(hub.isRunning());

        // A QPointer does not keep the notifier alive and turns null when it is destroyed, so it
        // can watch the lifetime without becoming a third holder.
        const QPointer<FrontDeskNotifier> first(desk.get());
        desk.reset();
        QVERIFY(first);
        QVERIFY(hub.isRunning());
        // The last lease ends here, and the checks follow without running the event loop: the
        // notifier has to be destroyed and the hub stopped at once.
        tv.reset();
        QVERIFY(!first);
        QVERIFY(!hub.isRunning());

        desk = frontDeskProvider();
        // No rows and no shift: the new notifier takes over nothing of what the first one had
        // loaded.
        QVERIFY(desk->state().waiting.isEmpty());
        QVERIFY(!desk->state().currentShift);
    }

    // Closing the front desk while a load runs: its reply is discarded.
    void replyAfterDisposalIsDiscarded()
    {
        env.onLiveQueue(queueReply({1}), 200, 300);
        auto running = desk->refreshFrontDeskTask();
        QVERIFY(runUntil([&] { return readsOfTheQueue() == 1; }));
        // The only lease goes while the refresh waits for a reply 300 ms away, so the notifier is
        // gone when that reply arrives.
        desk.reset();
        // The task still has to come to an end, without the notifier it was started on.
        QVERIFY(settle(std::move(running)));
        // leasedIfAlive() looks without creating, where frontDeskProvider() would make a new
        // notifier. The finished task must not have left one alive.
        QVERIFY(!AppScope::instance().leasedIfAlive<FrontDeskNotifier>());
    }
};

// Runs on a QCoreApplication: these tests need the event loop for replies and timers, but no
// window or display.
QTEST_GUILESS_MAIN(FrontDeskNotifierTest)
#include "tst_front_desk_notifier.moc"
