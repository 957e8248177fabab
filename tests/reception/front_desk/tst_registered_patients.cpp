// The practice patient list: how a reply is read, that a list that could not
// be read is said to be so and read again by the next waiter, and that
// invalidation reloads it while a change of user drops the previous user's
// list.
#include <QSignalSpy>
#include <QTest>

#include "data/registered_patients_provider.h"
#include "front_desk_environment.h"
#include "task_outcome.h"

class RegisteredPatientsTest : public QObject
{
    Q_OBJECT

private:
    FrontDeskEnvironment env;

    void onPatients(int status, const QByteArray &body, int delayMs = 0)
    {
        env.backend->on("GET", QStringLiteral("/api/patients/search/"), ScriptedReply::json(status, body, delayMs));
    }

private slots:
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    void reading_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("ids");  // {-1}: the list could not be read
        QTest::newRow("200, plain paginated results")
            << 200 << QByteArray(R"({"count":2,"results":[{"id":1},{"id":2}]})") << QList<int>{1, 2};
        QTest::newRow("success, data with empty results; the body's own results unread")
            << 200 << QByteArray(R"({"status":"success","data":{"results":[]},"results":[{"id":9}]})") << QList<int>{};
        QTest::newRow("success, data a list")
            << 201 << QByteArray(R"({"status":"success","data":[{"id":3},{"id":4}]})") << QList<int>{3, 4};
        const QList<int> unread{-1};
        QTest::newRow("data an object without results") << 200 << QByteArray(R"({"data":{"count":0}})") << unread;
        QTest::newRow("one element not an object") << 200 << QByteArray(R"({"data":[{"id":3},5]})") << unread;
        QTest::newRow("201 without success") << 201 << QByteArray(R"({"data":[{"id":3}]})") << unread;
        QTest::newRow("data a text") << 200 << QByteArray(R"({"data":"none"})") << unread;
        QTest::newRow("500") << 500 << QByteArray(R"({"results":[{"id":1}]})") << unread;
        QTest::newRow("200 saying error") << 200 << QByteArray(R"({"status":"error","data":[{"id":1}]})") << unread;
        QTest::newRow("200 saying failed, top-level results")
            << 200 << QByteArray(R"({"status":"failed","results":[{"id":1}]})") << unread;
    }

    void reading()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, ids);
        onPatients(status, body);
        const std::optional<QList<Json>> patients = settle(loadRegisteredPatients(apiClientProvider())).value.value();
        QList<int> read{-1};
        if (patients) {
            read.clear();
            for (const Json &patient : *patients)
                read.append(patient.at("id").get<int>());
        }
        QCOMPARE(read, ids);
        const RecordedRequest sent = env.backend->requests().last();
        QVERIFY(sent.rawQuery.isEmpty());
    }

    void unreachableServiceGivesNoList()
    {
        ApiClient refused(ApiClientConfig{refusedBaseUrl(), {}, {}});
        QVERIFY(!settle(loadRegisteredPatients(refused)).value.value());
    }

    // A failed load is not kept: the screens that list patients see none and
    // no load starts by itself, the next waiter loads again.
    void failedLoadIsNotKept()
    {
        onPatients(503, R"({"message":"down"})");
        RegisteredPatientsProvider &provider = registeredPatientsProvider();
        QVERIFY(!settle(provider.loadedPatients()).value.value());
        QVERIFY(provider.loadFailed());
        QVERIFY(!provider.isLoading());
        QVERIFY(provider.patients().isEmpty());
        QTest::qWait(50);
        QCOMPARE(env.backend->requestsTo(QStringLiteral("/api/patients/search/")).size(), 1);

        onPatients(200, R"({"data":[{"id":1}]})");
        QCOMPARE(settle(provider.loadedPatients()).value.value()->size(), 1);
        QVERIFY(!provider.loadFailed());
        QCOMPARE(provider.patients().size(), 1);
        QCOMPARE(env.backend->requestsTo(QStringLiteral("/api/patients/search/")).size(), 2);
    }

    void loadsOnFirstUseAndReloadsWhenInvalidated()
    {
        onPatients(200, R"({"data":[{"id":1}]})");
        RegisteredPatientsProvider &provider = registeredPatientsProvider();
        QVERIFY(provider.isLoading());
        QCOMPARE(settle(provider.loadedPatients()).value.value()->size(), 1);
        QVERIFY(!provider.isLoading());
        // A waiter takes a copy: the list stays for the next reader.
        QCOMPARE(settle(provider.loadedPatients()).value.value()->size(), 1);
        QCOMPARE(provider.patients().size(), 1);

        onPatients(200, R"({"data":[{"id":1},{"id":2}]})");
        provider.invalidate();
        QVERIFY(provider.isLoading());
        QCOMPARE(settle(provider.loadedPatients()).value.value()->size(), 2);
        QCOMPARE(env.backend->requestsTo(QStringLiteral("/api/patients/search/")).size(), 2);
    }

    // The next user of the PC never sees the previous user's patients, not
    // even from a reply that was still on its way.
    void changeOfUserDropsTheList()
    {
        onPatients(200, R"({"data":[{"id":1}]})");
        RegisteredPatientsProvider &provider = registeredPatientsProvider();
        QCOMPARE(settle(provider.loadedPatients()).value.value()->size(), 1);

        onPatients(200, R"({"data":[{"id":1}]})", 300);
        provider.invalidate();
        AppScope::instance().resetUserData();
        QVERIFY(provider.patients().isEmpty());
        QVERIFY(provider.isLoading());

        // The drop's next read loads the new user's list; the old reply is
        // ignored when it arrives.
        onPatients(200, R"({"data":[{"id":7},{"id":8}]})");
        QVERIFY(runUntil([&] { return !provider.isLoading(); }));
        QCOMPARE(provider.patients().size(), 2);
        QTest::qWait(400);
        QCOMPARE(provider.patients().size(), 2);
        QCOMPARE(provider.patients().first().at("id").get<int>(), 7);
    }
};

QTEST_GUILESS_MAIN(RegisteredPatientsTest)
#include "tst_registered_patients.moc"
