// The doctor's day against the fake backend: how a day reply is read, the
// error state of a failed first load and the day kept after a failed reload,
// the two queue actions with their requests and the reload they trigger, the
// refresh of the dashboard, and what the home builds from the rows and the
// registered patients.
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include "data/home_links.h"
#include "data/registered_patients_provider.h"
#include "home/dashboard/dentist_queue_actions_notifier.h"
#include "home/dashboard/doctor_day.h"
#include "home/dashboard/doctor_today_provider.h"
#include "home/dashboard/home_patient_cards.h"
#include "net/api_client.h"
#include "net/sync_queue_manager.h"
#include "session_environment.h"

namespace {
const QString todayPath = QStringLiteral("/api/doctor/appointments/today/");
const QString patientsPath = QStringLiteral("/api/patients/search/");

// A day with the reading rules' edge cases: figures sent as texts, a queue
// number "007", an id without appointment_id, a patient given only at the top
// level, missing time and status.
const QByteArray dayFixture = R"({"status":"success","data":{
  "kpis":{"total_for_day":"12","completed_count":4,"pending_count":"A7","total_revenue":"12500.5"},
  "appointments":[
    {"appointment_id":31,"queue_number":"007","status":"waiting","time_slot":"09:30","chief_complaint":"ألم",
     "patient":{"id":5,"full_name":"سارة علي","phone":"+967 777 123","allergies":"Penicillin"}},
    {"id":15,"queue_number":0,"patient_name":"Omar","patient_pk":9,"status":"with_doctor","time":"10:00"},
    {"id":"x","patient":"7"}],
  "day_completed_appts":[{"appointment_id":2,"queue_number":1,"status":"completed",
     "patient":{"patient_id":"P-3","phone_number":"0777"}}]}})";

// Flattens a row to texts so that one comparison covers it whole and a failure names the first
// text that differs. The expected lists below follow this order. The third text is the badge: the
// queue number, or the appointment id when the queue number is 0, so queue 7 of appointment 31
// gives 7 and queue 0 of appointment 15 gives 15.
QStringList fields(const DoctorDayAppointment &a)
{
    return {QString::number(a.appointmentId),
            QString::number(a.queueNumber),
            QString::number(a.badgeNumber()),
            a.patientId,
            a.patientName,
            a.patientPhone,
            a.timeSlot,
            a.status,
            a.chiefComplaint,
            a.allergies};
}

// Takes the text up to its terminating zero. Malformed text throws, so fixtures have to be valid
// JSON; the text "null" is valid and gives a null value, which stands for a reply without a body.
Json parsed(const QByteArray &text)
{
    return Json::parse(text.constData());
}

// The port of a service that is down: nobody listens on it.
quint16 freePort()
{
    // Port 0 lets the system choose a port. The probe closes when the function returns, so the
    // number is free but not reserved: a connection to it is refused until a test starts a service
    // there.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}
}

// Each test function, and each data row of one, runs between its own init and cleanup, so backend,
// client and providers do not carry over. A test scripts its replies first and then touches a
// provider, because the first use of a provider already sends its request.
class DoctorDayTest : public QObject
{
    Q_OBJECT
    SessionEnvironment env;

    // A later call takes over from the earlier one for the requests that follow, which is how
    // tests let a first load fail and the next succeed. A delay keeps the request running long
    // enough to act in the meantime.
    void onToday(int status, const QByteArray &body, int delayMs = 0)
    {
        env.backend->on("GET", todayPath, ScriptedReply::json(status, body, delayMs));
    }
    // Adds 1 for each recorded request whose method matches, since the backend's list for a path
    // mixes the methods.
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int count = 0;
        for (const auto &request : env.backend->requestsTo(path))
            count += request.method == method;
        return count;
    }
    // The first use starts the load, so the day's reply must be scripted before this call. It
    // waits up to 5 seconds while the event loop runs. The result of the wait is dropped: a load
    // that does not end shows in the caller's own checks.
    DoctorTodayProvider &settledDay()
    {
        DoctorTodayProvider &provider = doctorTodayProvider();
        [[maybe_unused]] bool settled = QTest::qWaitFor([&provider] { return !provider.isLoading(); }, 5000);
        return provider;
    }
    // Fixes the time at 2025-03-03 09:05:41, so that the date and time in a posted body can be
    // compared as text. The notifier belongs to the scope, so a test that installs another client
    // or queue does so before calling this.
    DentistQueueActionsNotifier &actions()
    {
        auto &notifier = AppScope::instance().get<DentistQueueActionsNotifier>();
        notifier.setClock([] { return QDateTime(QDate(2025, 3, 3), QTime(9, 5, 41)); });
        return notifier;
    }
    // Runs the event loop until the task has finished and returns its result, so replies arrive
    // and timers fire during the call. The task is moved in, so a named task needs std::move and
    // can be awaited once.
    template <typename T>
    T run(QCoro::Task<T> task)
    {
        return QCoro::waitFor(std::move(task));
    }

private slots:
    // Points the program's client at this test's backend, before any provider is read. The
    // registered patients get an empty list as their standing answer; the day has none, so a test
    // that reads it scripts it.
    void init()
    {
        QVERIFY(env.start());
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{env.backend->baseUrl().toString(), std::nullopt, {}}));
        env.backend->on("GET", patientsPath, ScriptedReply::json(200, R"({"results":[]})"));
    }
    void cleanup() { env.stop(); }

    void readsTheDayFixture()
    {
        const auto day = readDoctorDay(parsed(dayFixture));
        QVERIFY(day);
        QCOMPARE(day->kpis.totalForDay, 12);
        QCOMPARE(day->kpis.completedCount, 4);
        // "A7" is not a number and counts as 0, while the text "12" above it is read as 12. One
        // bad figure does not reject the day.
        QCOMPARE(day->kpis.pendingCount, 0);
        QCOMPARE(day->kpis.totalRevenue, 12500.5);
        QCOMPARE(day->appointments.size(), 3);
        QCOMPARE(
            fields(day->appointments[0]),
            (QStringList{"31", "7", "7", "5", "سارة علي", "+967 777 123", "09:30", "waiting", "ألم", "Penicillin"}));
        // The second row goes through the fallbacks: id for appointment_id, the top-level
        // patient_pk and patient_name for the patient object, time for time_slot. Its queue number
        // 0 makes the badge show the id 15.
        QCOMPARE(fields(day->appointments[1]),
                 (QStringList{"15", "0", "15", "9", "Omar", "", "10:00", "with_doctor", "", ""}));
        // A patient that is not an object counts as none: every default.
        QCOMPARE(fields(day->appointments[2]),
                 (QStringList{"0", "0", "0", "", "مريض سريري", "", "--:--", "scheduled", "", ""}));
        // A patient id is kept as text, so "P-3" survives here although it cannot be used as a
        // number; patient_id and phone_number stand in for id and phone.
        QCOMPARE(fields(day->completedAppointments[0]),
                 (QStringList{"2", "1", "1", "P-3", "مريض سريري", "0777", "--:--", "completed", "", ""}));
        // Half a unit rounds up: 12500.5 becomes 12,501, where rounding to the even neighbour
        // would give 12,500.
        QCOMPARE(formatRevenue(day->kpis.totalRevenue), QStringLiteral("12,501"));
        // A row offers only what its ids allow: the third names neither its
        // appointment nor its patient (never patient "1"), the completed one
        // a patient id that is no number.
        QVERIFY(day->appointments[0].hasAppointmentId() && day->appointments[0].hasPatientId());
        QVERIFY(day->appointments[1].hasAppointmentId() && day->appointments[1].hasPatientId());
        QVERIFY(!day->appointments[2].hasAppointmentId() && !day->appointments[2].hasPatientId());
        QVERIFY(day->completedAppointments[0].hasAppointmentId() && !day->completedAppointments[0].hasPatientId());
    }

    void readsOnlyADayShapedSuccess_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isDay");
        // The number of rows under the filter "all", appointments and completed together. It is
        // compared just for replies that are a day, so the 0 of a refused reply has no meaning.
        QTest::addColumn<int>("rows");
        QTest::newRow("only an empty appointments list")
            << QByteArray(R"({"status":"success","data":{"appointments":[]}})") << true << 0;
        // Figures of the wrong type fall back to their defaults and leave the day readable, while
        // the lists decide whether it is a day at all, as the next two rows show.
        QTest::newRow("revenue n/a, kpis not an object")
            << QByteArray(R"({"status":"success","data":{"kpis":[1],"day_completed_appts":[{"id":1}]}})") << true << 1;
        // One element that is not an object rejects the whole reply, the good row with id 1
        // included, so a queue is not shown with a patient silently left out.
        QTest::newRow("an appointment that is a text")
            << QByteArray(R"({"status":"success","data":{"appointments":[{"id":1},"x"]}})") << false << 0;
        QTest::newRow("completed not a list")
            << QByteArray(R"({"status":"success","data":{"day_completed_appts":{"id":1}}})") << false << 0;
        QTest::newRow("data a list") << QByteArray(R"({"status":"success","data":[]})") << false << 0;
        QTest::newRow("no data") << QByteArray(R"({"status":"success"})") << false << 0;
        QTest::newRow("status not success")
            << QByteArray(R"({"status":"ok","data":{"appointments":[{"id":1}]}})") << false << 0;
        QTest::newRow("no body") << QByteArray("null") << false << 0;
    }

    void readsOnlyADayShapedSuccess()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isDay);
        QFETCH(int, rows);
        const auto day = readDoctorDay(parsed(body));
        QCOMPARE(day.has_value(), isDay);
        if (day) {
            QCOMPARE(day->queueRows(QStringLiteral("all")).size(), rows);
            QCOMPARE(day->kpis, DoctorDayKpis());
        }
    }

    void queueRowsFollowTheFilter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QList<int>>("ids");
        // The 0 is the fixture's third row, whose id "x" is no number. Its missing status reads as
        // "scheduled", so it appears under "all" and under none of the three filters below.
        QTest::newRow("all: appointments, then completed") << "all" << QList<int>{31, 15, 0, 2};
        QTest::newRow("in chair") << "with_doctor" << QList<int>{15};
        QTest::newRow("waiting") << "waiting" << QList<int>{31};
        QTest::newRow("done") << "completed" << QList<int>{2};
    }

    void queueRowsFollowTheFilter()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, ids);
        QList<int> shown;
        for (const auto &row : readDoctorDay(parsed(dayFixture))->queueRows(filter))
            shown.append(row.appointmentId);
        QCOMPARE(shown, ids);
        // Only completed appointments and the filter "waiting": nothing to show.
        const auto doneOnly =
            readDoctorDay(parsed(R"({"status":"success","data":{"day_completed_appts":[{"status":"completed"}]}})"));
        QVERIFY(doneOnly->queueRows(QStringLiteral("waiting")).isEmpty());
    }

    void loadsTheDayOnFirstUse()
    {
        onToday(200, dayFixture);
        DoctorTodayProvider &provider = settledDay();
        QVERIFY(provider.hasDay());
        QCOMPARE(provider.day().kpis.totalForDay, 12);
        QVERIFY(provider.errorArabic().isEmpty());
        // One request proves that reading the provider several times does not load the day again.
        QCOMPARE(requestsTo("GET", todayPath), 1);
    }

    void failedFirstLoadShowsTheErrorUntilARetrySucceeds_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("english");
        // A message from the service is shown as it is in both languages, whether it comes with an
        // error status or in a refusing envelope with status 200. The translated pair is used when
        // there is no message to show, including for a success whose data cannot be read.
        QTest::newRow("server error with its text") << 500 << QByteArray(R"({"message":"Down"})") << "Down"
                                                    << "Down";
        QTest::newRow("refused by the envelope")
            << 200 << QByteArray(R"({"status":"error","message":"No doctor"})") << "No doctor"
            << "No doctor";
        QTest::newRow("refused without a text")
            << 200 << QByteArray(R"({"status":"fail"})") << "تعذر تحميل مواعيد اليوم"
            << "Could not load today's appointments";
        QTest::newRow("unreadable day") << 200 << QByteArray(R"({"status":"success","data":"x"})")
                                        << "تعذر تحميل مواعيد اليوم"
                                        << "Could not load today's appointments";
    }

    void failedFirstLoadShowsTheErrorUntilARetrySucceeds()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, arabic);
        QFETCH(QString, english);
        onToday(status, body);
        DoctorTodayProvider &provider = settledDay();
        QVERIFY(!provider.hasDay());
        QCOMPARE(provider.errorArabic(), arabic);
        QCOMPARE(provider.errorEnglish(), english);

        // The new reply is scripted before invalidate, because that call starts the reload. The
        // provider reports loading at once, before the event loop has run, so the page can show
        // the retry without a gap.
        onToday(200, R"({"status":"success","data":{}})");
        provider.invalidate();
        QVERIFY(provider.isLoading());
        QTRY_VERIFY(!provider.isLoading());
        // A successful empty reply is an empty day, not an error.
        QVERIFY(provider.hasDay());
        QCOMPARE(provider.day(), DoctorDay());
        QVERIFY(provider.errorArabic().isEmpty());
    }

    void failedReloadKeepsTheDayShown()
    {
        onToday(200, dayFixture);
        DoctorTodayProvider &provider = settledDay();
        // A copy, so that the comparison at the end is with the day as it was before the reload
        // and not with the provider's current one.
        const DoctorDay shown = provider.day();
        onToday(503, R"({"message":"busy"})", 50);
        provider.invalidate();
        QVERIFY(provider.isLoading());
        // The day has to stay available during the reload as well as after it: the page would
        // otherwise go blank at each refresh.
        QVERIFY(provider.hasDay());
        QTRY_VERIFY(!provider.isLoading());
        QVERIFY(provider.hasDay());
        QCOMPARE(provider.day(), shown);
    }

    void changeOfUserForgetsTheDay()
    {
        onToday(200, dayFixture, 100);
        DoctorTodayProvider &provider = doctorTodayProvider();
        // The previous user's load still runs when the user changes: its
        // answer is dropped.
        AppScope::instance().resetUserData();
        // 200 ms outlast the 100 ms of the scripted reply, so an answer that was wrongly kept
        // would have arrived by the checks below.
        QTest::qWait(200);
        QVERIFY(!provider.hasDay());
        QCOMPARE(provider.day(), DoctorDay());
        // The next read loads the new user's day.
        onToday(200, R"({"status":"success","data":{"kpis":{"total_for_day":1}}})");
        QTRY_VERIFY(provider.hasDay());
        QCOMPARE(provider.day().kpis.totalForDay, 1);
    }

    void statusChange_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("success") << 200 << QByteArray(R"({"status":"success"})") << true << "";
        QTest::newRow("refused with a message")
            << 200 << QByteArray(R"({"status":"locked","message":"Locked"})") << false << "Locked";
        // A status change needs a success envelope, so 200 with an empty body fails with the
        // notifier's own text. Adding a patient to the queue is read differently: there an empty
        // body passes.
        QTest::newRow("no body") << 200 << QByteArray() << false << "فشل تعديل حالة الطابور";
        QTest::newRow("server failure") << 409 << QByteArray(R"({"error":"Busy chair"})") << false << "Busy chair";
    }

    void statusChange()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        onToday(200, dayFixture);
        settledDay();
        env.backend->on("POST", "/api/appointments/31/status/", ScriptedReply::json(status, body));

        auto &notifier = actions();
        // Attached before the call and after the notifier exists, so the two signals counted below
        // belong to this one action.
        QSignalSpy states(&notifier, &DentistQueueActionsNotifier::stateChanged);
        QCOMPARE(run(notifier.updateDoctorDayStatusTask(31, QStringLiteral("with_doctor"))), ok);
        QCOMPARE(env.backend->requestsTo("/api/appointments/31/status/").last().body,
                 QByteArray(R"({"status":"with_doctor"})"));
        QCOMPARE(notifier.error(), error);
        QVERIFY(!notifier.isLoading());
        QCOMPARE(states.count(), 2);  // loading, then idle or error
        QVERIFY(notifier.busyAppointments().isEmpty());
        // Only a success reloads the day.
        QTRY_COMPARE(requestsTo("GET", todayPath), ok ? 2 : 1);
    }

    // A check-in queued at this PC while the service was down, then Call In
    // from the home: the status goes after the check-in, never before it, so
    // the service ends with the patient called in; while the check-in cannot
    // go, Call In sends nothing and fails.
    void statusChangeGoesBehindTheQueuedWrites_data()
    {
        QTest::addColumn<bool>("serviceBack");
        QTest::newRow("service back") << true;
        QTest::newRow("service still down") << false;
    }

    void statusChangeGoesBehindTheQueuedWrites()
    {
        QFETCH(bool, serviceBack);
        // The client is built for this port while nothing listens on it. The service can later
        // start on the same port, so the queue meets a service that comes back without any change
        // to the client.
        const quint16 port = freePort();
        auto client = std::make_shared<ApiClient>(
            ApiClientConfig{QStringLiteral("http://127.0.0.1:%1/").arg(port), std::nullopt, {}});
        QTemporaryDir queueFolder;
        BoxStore queueStore(queueFolder.path());
        // The queue keeps using the client and the store that are passed by reference here, so
        // both are declared before it and outlive it. The retry pause is 150 ms at both ends,
        // which keeps the test short.
        auto queue = std::make_shared<SyncQueueManager>(
            *client, [&]() -> QCoro::Task<Box *> { co_return &SyncQueueManager::openBoxIn(queueStore); },
            SyncRetryPause{std::chrono::milliseconds(150), std::chrono::milliseconds(150)});
        AppScope::instance().install(client);
        AppScope::instance().install(queue);
        // The queue's box goes with the folder: the scope lets go of it first.
        const auto release = qScopeGuard([] { AppScope::instance().clear(); });

        run(queue->enqueueSyncTask(QStringLiteral("api/check-in-patient-ajax/31/"),
                                   Json{{"appointment_id", 31}, {"is_paid", false}}));
        // Waits until the first attempt has failed and a retry is planned. From here the check-in
        // is known to be in the box and not on its way, so the order seen below is decided by the
        // status change.
        QTRY_VERIFY(!queue->isProcessing() && queue->plannedRetryPause());

        FakeBackend service;
        if (serviceBack)
            QVERIFY(service.start(port));
        QString status = QStringLiteral("scheduled");
        // Keeps the appointment's status as a service would, where the last write wins. Check-in
        // then status ends in "with_doctor"; the other order would end in "waiting" and put the
        // patient back in the queue.
        service.handleOthers([&status](const RecordedRequest &request) {
            if (request.path == u"/api/check-in-patient-ajax/31/")
                status = QStringLiteral("waiting");
            else if (request.path == u"/api/appointments/31/status/")
                status =
                    QString::fromStdString(Json::parse(request.body.toStdString()).at("status").get<std::string>());
            return ScriptedReply::json(200, R"({"status":"success"})");
        });
        auto &notifier = actions();
        QCOMPARE(run(notifier.updateDoctorDayStatusTask(31, QStringLiteral("with_doctor"))), serviceBack);

        QStringList posted;
        for (const RecordedRequest &request : service.requests())
            if (request.method == "POST")
                posted.append(request.path + u' ' + QString::fromUtf8(request.body));
        const QStringList inOrder{R"(/api/check-in-patient-ajax/31/ {"appointment_id":31,"is_paid":false})",
                                  R"(/api/appointments/31/status/ {"status":"with_doctor"})"};
        // The whole list is compared, so a write sent twice fails as well as a wrong order. With
        // the service down nothing is recorded, as it was not started.
        QCOMPARE(posted, serviceBack ? inOrder : QStringList());
        QCOMPARE(status, serviceBack ? QStringLiteral("with_doctor") : QStringLiteral("scheduled"));
        QCOMPARE(notifier.error().isEmpty(), serviceBack);
        // The box is emptied when the check-in was delivered. When it could not go it stays
        // stored, so the failed Call In does not cost the earlier write.
        QCOMPARE(SyncQueueManager::openBoxIn(queueStore).isEmpty(), serviceBack);
    }

    // A row without its appointment id posts no status for appointment 0
    // (or any other): the call sends nothing and returns false.
    void statusChangeWithoutAnAppointmentSendsNothing_data()
    {
        QTest::addColumn<int>("appointmentId");
        QTest::newRow("0") << 0;
        QTest::newRow("negative") << -4;
    }

    void statusChangeWithoutAnAppointmentSendsNothing()
    {
        QFETCH(int, appointmentId);
        onToday(200, dayFixture);
        settledDay();
        auto &notifier = actions();
        QCOMPARE(run(notifier.updateDoctorDayStatusTask(appointmentId, QStringLiteral("completed"))), false);
        QCOMPARE(run(notifier.updateDoctorDayStatusTask(appointmentId, QStringLiteral("with_doctor"))), false);
        // Gives a request sent by mistake time to arrive before the list is read. The single GET
        // at the end shows that a refused call does not reload the day either.
        QTest::qWait(50);
        for (const RecordedRequest &request : env.backend->requests())
            QVERIFY2(request.method != "POST", qPrintable(request.path));
        QCOMPARE(requestsTo("GET", todayPath), 1);
    }

    void enqueue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("201 without a body") << 201 << QByteArray() << true << "";
        QTest::newRow("200 without a body") << 200 << QByteArray() << true << "";
        QTest::newRow("success envelope") << 200 << QByteArray(R"({"status":"success"})") << true << "";
        // The record's own "status" is the state of the appointment and not a verdict, so
        // "waiting" with 201 is a success, while "error" in the next row is a refusal despite the
        // 201.
        QTest::newRow("201 with the record") << 201 << QByteArray(R"({"id":8,"status":"waiting"})") << true << "";
        QTest::newRow("201 refused by the envelope")
            << 201 << QByteArray(R"({"status":"error","message":"Duplicate"})") << false << "Duplicate";
        // With 200 a body has to say success: the record alone is not enough, although 201 accepts
        // a record and 200 accepts an empty body.
        QTest::newRow("200 with the record only")
            << 200 << QByteArray(R"({"id":8})") << false << "فشل إدراج المريض في الطابور";
        QTest::newRow("server failure") << 400 << QByteArray(R"({"message":"No slot"})") << false << "No slot";
    }

    void enqueue()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        onToday(200, dayFixture);
        settledDay();
        env.backend->on("POST", "/api/appointments/", ScriptedReply::json(status, body));

        auto &notifier = actions();
        QCOMPARE(run(notifier.enqueueRegisteredPatientTask(QStringLiteral("سارة"), QStringLiteral("+967 1"),
                                                           QStringLiteral("44"))),
                 ok);
        // The body is compared as text, so the order of the keys counts too. The time is cut to
        // minutes: 09:05:41 is sent as 09:05. The last piece has its own raw string delimiter
        // because the Arabic text ends in a bracket followed by a quote, which would close a plain
        // one.
        QCOMPARE(QString::fromUtf8(env.backend->requestsTo("/api/appointments/").last().body),
                 QStringLiteral(R"({"patient_id":"44","patient_name":"سارة","patient_phone":"+967 1",)"
                                R"("date":"2025-03-03","time":"09:05",)"
                                R"j("chief_complaint":"كشفية أسنان فورية (دخول مباشر للطابور)","status":"waiting"})j"));
        QCOMPARE(notifier.error(), error);
        QTRY_COMPARE(requestsTo("GET", todayPath), ok ? 2 : 1);
    }

    void aSecondPressWhileTheFirstRunsSendsNothing()
    {
        onToday(200, dayFixture);
        settledDay();
        env.backend->on("POST", "/api/appointments/31/status/",
                        ScriptedReply::json(200, R"({"status":"success"})", 150));
        env.backend->on("POST", "/api/appointments/", ScriptedReply::json(201, "", 150));
        auto &notifier = actions();
        // Both tasks run up to their request as soon as they are called, without being awaited.
        // That is why the busy lists are filled on the next lines, and the 150 ms replies keep
        // them filled while the second presses are tried.
        auto first = notifier.updateDoctorDayStatusTask(31, QStringLiteral("completed"));
        auto firstEnqueue = notifier.enqueueRegisteredPatientTask("A", "", "7");
        QCOMPARE(notifier.busyAppointments(), QList<int>{31});
        QCOMPARE(notifier.busyPatients(), QStringList{"7"});
        QVERIFY(notifier.isLoading());
        QCOMPARE(run(notifier.updateDoctorDayStatusTask(31, QStringLiteral("completed"))), false);
        QCOMPARE(run(notifier.enqueueRegisteredPatientTask("A", "", "7")), false);
        // Another row is not held up.
        env.backend->on("POST", "/api/appointments/15/status/", ScriptedReply::json(200, R"({"status":"success"})"));
        // Busy is held per appointment, so 15 goes through while 31 is still waiting for its
        // reply.
        QCOMPARE(run(notifier.updateDoctorDayStatusTask(15, QStringLiteral("completed"))), true);
        // The first tasks are awaited last: both must still succeed after the refused presses, and
        // the busy lists are checked once they have ended.
        QCOMPARE(run(std::move(first)), true);
        QCOMPARE(run(std::move(firstEnqueue)), true);
        QCOMPARE(env.backend->requestsTo("/api/appointments/31/status/").size(), 1);
        QCOMPARE(env.backend->requestsTo("/api/appointments/").size(), 1);
        QVERIFY(notifier.busyAppointments().isEmpty());
        QVERIFY(notifier.busyPatients().isEmpty());
    }

    void refreshReloadsTheDayAndThePatients()
    {
        onToday(200, dayFixture);
        settledDay();
        // The first read starts the patients' load. Its request is awaited before the refresh, so
        // the second one counted below can be put down to the refresh.
        registeredPatientsProvider();
        QTRY_COMPARE(requestsTo("GET", patientsPath), 1);
        refreshDentistDashboard();
        QVERIFY(doctorTodayProvider().isLoading());
        QTRY_COMPARE(requestsTo("GET", todayPath), 2);
        QTRY_COMPARE(requestsTo("GET", patientsPath), 2);
    }

    void patientCards()
    {
        Json list = Json::array();
        list.push_back(parsed(R"({"id":5,"full_name":"سارة","phone":"777","allergies":"Latex"})"));
        list.push_back(parsed(R"({"patient_id":"P-2","name":"Omar","phone_number":"0777"})"));
        list.push_back(parsed(R"({"full_name":null})"));
        list.push_back(parsed(R"({"id":" 17 "})"));
        list.push_back(parsed(R"({"id":"17.0","patient_id":4})"));
        list.push_back(parsed(R"({"id":0})"));
        // Six odd records and 19 plain ones make 25. The total counts them all while the cards
        // stop at 10, and the record with id 100 lands at position 6, the last one whose chart id
        // is checked.
        for (int i = 0; i < 19; ++i)
            list.push_back(Json{{"id", 100 + i}});
        // Replaces the empty list from init, and has to come before the cards are first used,
        // since that starts the load.
        env.backend->on("GET", patientsPath,
                        ScriptedReply::json(200, QByteArray::fromStdString(Json{{"results", list}}.dump())));
        auto &cards = AppScope::instance().get<HomePatientCards>();
        QTRY_COMPARE(cards.total(), 25);
        const QList<RegisteredPatientCard> shown = cards.cards();
        QCOMPARE(shown.size(), 10);
        const RegisteredPatientCard first = shown[0];
        QCOMPARE((QStringList{first.idText(), first.nameText(), first.phone, first.allergies}),
                 (QStringList{"5", "سارة", "777", "Latex"}));
        const RegisteredPatientCard second = shown[1];
        QCOMPARE((QStringList{second.idText(), second.nameText(), second.phone}), (QStringList{"P-2", "Omar", "0777"}));
        // No id: no position stands in for one.
        const RegisteredPatientCard third = shown[2];
        QVERIFY(!third.hasId());
        QVERIFY(!third.hasName());
        // The chart takes only an id that is a whole number above 0, read
        // strictly from the first id present.
        QStringList chartIds;
        for (const RegisteredPatientCard &card : shown.mid(0, 7))
            chartIds.append(card.hasChartId() ? card.chartIdText() : QStringLiteral("-"));
        // "P-2" is no number, the third record has no id, " 17 " is trimmed to 17, and 0 is not
        // above 0. "17.0" is refused too and does not fall through to the record's patient_id 4,
        // which might open another patient's chart.
        QCOMPARE(chartIds, (QStringList{"5", "-", "-", "17", "-", "-", "100"}));
    }

    void locationsAndReminderLink()
    {
        QCOMPARE(
            cockpitLocation("31", "5", "سارة علي"),
            QStringLiteral("/cockpit?record_pk=31&patient_pk=5&name=%D8%B3%D8%A7%D8%B1%D8%A9%20%D8%B9%D9%84%D9%8A"));
        // An unescaped & would end the patient id and start a new parameter, and a + may be read
        // back as a space, so both are encoded.
        QCOMPARE(plansLocation("P&1", "A+B"), QStringLiteral("/plans?patient_pk=P%261&name=A%2BB"));

        const QUrl link = whatsAppReminderUrl(QStringLiteral("A+B"), QStringLiteral("+967 777-123 45"));
        QCOMPARE(link.scheme(), QStringLiteral("https"));
        QCOMPARE(link.host(), QStringLiteral("wa.me"));
        // The number in the path is digits alone: "+967 777-123 45" loses the plus, the spaces and
        // the dash and becomes 96777712345.
        QCOMPARE(link.path(), QStringLiteral("/96777712345"));
        const QByteArray encoded = link.toEncoded();
        QVERIFY(encoded.contains("text=%D9%85%D8%B1%D8%AD%D8%A8%D8%A7%D9%8B%20%D8%A8%D9%83%20%D8%A3%2F%20A%2BB"));
        // Skips the five characters of "text=" and decodes the rest, so the message has to be the
        // last part of the link. The + of the name must come back as a +.
        QCOMPARE(QUrl::fromPercentEncoding(encoded.mid(encoded.indexOf("text=") + 5)),
                 QStringLiteral("مرحباً بك أ/ A+B، نود تذكيركم بموعدكم في عيادة الأسنان اليوم."));

        HomeLinks links;
        links.openWhatsAppReminder(QStringLiteral("A"), QStringLiteral("123"));
        // The launcher of the fakes records the link instead of opening it, so this checks what
        // would have been opened.
        QCOMPARE(env.fakes.urlLauncher->launched.size(), 1);
        QCOMPARE(env.fakes.urlLauncher->launched.first().path(), QStringLiteral("/123"));
    }

    void bannerDate()
    {
        QCOMPARE(bannerDateText(QDate(2025, 3, 3), false), QStringLiteral("Monday, 3 March 2025"));
        QVERIFY(bannerDateText(QDate(2025, 3, 3), true).startsWith(QStringLiteral("الاثنين")));
        // Western digits beside the Arabic names, as the figures elsewhere.
        QVERIFY(bannerDateText(QDate(2025, 3, 3), true)
                    .endsWith(QStringLiteral(" 3 ") + QLocale(QLocale::Arabic).monthName(3) + QStringLiteral(" 2025")));
    }
};

// Runs the tests with an event loop but without a window system, which suffices because they use
// providers and notifiers and no QML.
QTEST_GUILESS_MAIN(DoctorDayTest)
#include "tst_doctor_day.moc"
