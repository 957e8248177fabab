// The splash's start-up sequence: its steps in order, its stop once it is
// no longer shown, and where it routes each role.
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include <QCoro/QCoroTimer>

#include "account/auth/auth_notifier.h"
#include "net/api_client.h"
#include "net/session_store.h"
#include "shell/router/app_router.h"
#include "shell/startup/splash_sequence.h"
#include "shell_test.h"
#include "task_outcome.h"

namespace {
// Without a role the user itself stays unset, giving the state of a session that is signed in but
// has no user record.
AuthState signedIn(std::optional<QString> role)
{
    AuthState state;
    state.isAuthenticated = true;
    if (role) {
        UserProfile user;
        user.role = *role;
        state.user = user;
    }
    return state;
}

// What a scripted splash run saw.
struct SplashRun {
    QList<int> waits;
    QStringList events;  // "wait", "load", "go <location>"
    // Called at the start of each wait with its number, counting from 1. It may hide or even
    // destroy the sequence that is waiting.
    std::function<void(int waitIndex)> onWait;
};

// The lambdas refer to the run, so it must outlive the sequence, whereas the state is copied and
// stays fixed. Their order must match the order of the members of SplashServices.
SplashServices scripted(SplashRun &run, AuthState state)
{
    return {
        [&run](int ms) -> QCoro::Task<void> {
            // The requested time is only recorded. The real sleep is 1 ms, which keeps the test
            // quick but still suspends the sequence and returns to the event loop as a true wait
            // would.
            run.waits.append(ms);
            run.events.append(QStringLiteral("wait"));
            if (run.onWait)
                run.onWait(int(run.waits.size()));
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        },
        [&run]() -> QCoro::Task<void> {
            run.events.append(QStringLiteral("load"));
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        },
        [state] { return state; },
        [&run](const QString &location) { run.events.append(QStringLiteral("go ") + location); },
    };
}
}

// The cleanup() slot inherited from ShellTest runs after each data row and stops the environment,
// including after the rows that never started it.
class TestSplashSequence : public ShellTest
{
    Q_OBJECT

private slots:
    // Where the splash and a sign-in send each role, whether the clinical
    // home may show it the clinic's day, and whether it greets it as "Dr.".
    void splashRoutesByRole_data()
    {
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QVariant>("role");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("clinicHome");
        QTest::addColumn<bool>("dentist");
        // With no user the role is read as DENTIST, so both flags are true even though the route
        // is /login.
        QTest::newRow("signed out") << false << QVariant() << "/login" << true << true;
        // The route depends on being signed in, but the two flags depend on the role of whatever
        // user is left in the state.
        QTest::newRow("signed out with a user left") << false << QVariant("PATIENT") << "/login" << false << false;
        QTest::newRow("padded lower-case receptionist")
            << true << QVariant(" receptionist ") << "/reception/queue" << true << false;
        QTest::newRow("CASHIER") << true << QVariant("CASHIER") << "/reception/queue" << false << false;
        QTest::newRow("LABORATORY") << true << QVariant("LABORATORY") << "/lab-orders" << false << false;
        QTest::newRow("DENTAL_LAB") << true << QVariant("dental_lab") << "/lab-orders" << false << false;
        QTest::newRow("PATIENT") << true << QVariant("PATIENT") << "/dossier" << false << false;
        QTest::newRow("SURGEON") << true << QVariant("SURGEON") << "/home" << true << true;
        QTest::newRow("DOCTOR") << true << QVariant("doctor") << "/home" << true << true;
        // The splash still sends this role to /home although the route table does not open it;
        // landingLocation() is what picks another screen for such a role.
        QTest::newRow("ACCOUNTANT") << true << QVariant("ACCOUNTANT") << "/home" << false << false;
        QTest::newRow("HOSPITAL_ADMIN") << true << QVariant("HOSPITAL_ADMIN") << "/home" << true << false;
        QTest::newRow("signed in without a user") << true << QVariant() << "/home" << true << true;
    }

    void splashRoutesByRole()
    {
        QFETCH(bool, authenticated);
        QFETCH(QVariant, role);
        QFETCH(QString, route);
        QFETCH(bool, clinicHome);
        QFETCH(bool, dentist);
        AuthState state = signedIn(roleFrom(role));
        // signedIn() always sets the flag to true, so it is overwritten afterwards to get a
        // signed-out state that still holds a user.
        state.isAuthenticated = authenticated;
        QCOMPARE(state.startLocation(), route);
        // The route table shows the clinic's day only to the roles whose
        // navigation lists the home.
        QCOMPARE(roleMayOpen(matchRoute(QStringLiteral("/home")), signedInRole(state)), clinicHome);
        QCOMPARE(state.isDentist(), dentist);
    }

    void splashRunsItsStepsInOrder()
    {
        SplashRun run;
        SplashSequence sequence(scripted(run, signedIn(QStringLiteral("PATIENT"))));
        QCOMPARE(sequence.progress(), 0.0);
        QCOMPARE(sequence.statusText(), QStringLiteral("جاري تهيئة بيئة العمل السريرية..."));
        QList<QPair<double, QString>> steps;
        // Connected before start(), so that not even the first update can be missed.
        connect(&sequence, &SplashSequence::stepped, this, [&] {
            steps.append({sequence.progress(), sequence.statusText()});
        });

        sequence.start();
        // Four waits, one load and one go make six events; the final one is the navigation, so the
        // run is complete at that point.
        QTRY_COMPARE(run.events.size(), 6);
        QCOMPARE(run.events, (QStringList{"wait", "wait", "load", "wait", "wait", "go /dossier"}));
        QCOMPARE(run.waits, (QList<int>{400, 450, 400, 350}));
        // One update falls between each pair of neighbouring waits, and the load sits between the
        // second and the third. The last wait therefore runs with the progress already at 1.0.
        const QList<QPair<double, QString>> expected{
            {0.30, QStringLiteral("تحميل الكتالوجات السريرية ومخازن الكراسي...")},
            {0.65, QStringLiteral("التحقق من جلسة وصلاحيات الطبيب...")},
            {1.0, QStringLiteral("اكتملت التهيئة، جاري الانتقال...")}};
        QCOMPARE(steps, expected);
    }

    void splashStopsWhenNoLongerShown_data()
    {
        QTest::addColumn<int>("closeAtWait");  // the wait during which the splash goes
        QTest::addColumn<bool>("destroyed");   // destroyed, or only hidden
        QTest::addColumn<int>("steps");        // progress updates seen before
        QTest::addColumn<QStringList>("events");
        QTest::newRow("destroyed during the first wait") << 1 << true << 0 << QStringList{"wait"};
        QTest::newRow("hidden during the second wait") << 2 << false << 1 << QStringList{"wait", "wait"};
        QTest::newRow("destroyed during the third wait")
            << 3 << true << 2 << QStringList{"wait", "wait", "load", "wait"};
        QTest::newRow("hidden during the last wait")
            << 4 << false << 3 << QStringList{"wait", "wait", "load", "wait", "wait"};
    }

    void splashStopsWhenNoLongerShown()
    {
        QFETCH(int, closeAtWait);
        QFETCH(bool, destroyed);
        QFETCH(int, steps);
        QFETCH(QStringList, events);
        SplashRun run;
        // A QPointer turns null when its object is destroyed, so the final delete does nothing in
        // the rows where the sequence is already gone.
        QPointer<SplashSequence> sequence = new SplashSequence(scripted(run, signedIn(QStringLiteral("DENTIST"))));
        int seen = 0;
        connect(sequence, &SplashSequence::stepped, this, [&seen] { ++seen; });
        run.onWait = [&](int index) {
            if (index != closeAtWait)
                return;
            // The deletion happens inside the sequence's own call to wait, so its coroutine must
            // cope with its owner vanishing before the wait has even been suspended.
            if (destroyed)
                delete sequence.data();
            else
                sequence->setProperty("shown", false);
        };
        sequence->start();
        QTRY_COMPARE(run.events.size(), events.size());
        // The expected events have arrived by now, so this pause gives a sequence that wrongly
        // carried on time to show itself: with waits of 1 ms, 30 ms is ample for all remaining
        // steps.
        QTest::qWait(30);
        QCOMPARE(run.events, events);
        QCOMPARE(seen, steps);
        delete sequence.data();
    }

    // The real timers, session and router: a start without a stored token
    // ends on /login; one with a stored receptionist on the front desk.
    void splashRestoresTheSessionAndRoutes_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("location");
        QTest::newRow("no stored token") << false << "/login";
        QTest::newRow("stored receptionist") << true << "/reception/queue";
    }

    void splashRestoresTheSessionAndRoutes()
    {
        QFETCH(bool, stored);
        QFETCH(QString, location);
        QVERIFY(env.start());
        // The environment has to be started first, because the client takes the address of its
        // backend.
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{env.backend->baseUrl().toString(), std::nullopt, {}}));
        env.backend->on("GET", "/api/profile/",
                        ScriptedReply::json(200,
                                            R"({"status":"success","data":{"id":4,"full_name":"Nada",)"
                                            R"("role":"receptionist"}})"));
        // The session must be fully saved before the sequence starts, as restoring it is one of
        // the sequence's steps.
        if (stored)
            QVERIFY(settle(saveSession("access-1", "Nada", "refresh-1", "RECEPTIONIST", "4")));
        // The router is shared and still stands where the previous row left it, so it is put back
        // on the splash before each run.
        appRouter().go(QStringLiteral("/splash"));

        SplashSequence sequence;
        QElapsedTimer clock;
        clock.start();
        sequence.start();
        QTRY_COMPARE_WITH_TIMEOUT(appRouter().location(), location, 10000);
        // The four waits add up to 1600 ms; coarse timers may fire up to 5 %
        // early, so only that much is allowed short.
        QVERIFY(clock.elapsed() >= 1520);
        QCOMPARE(sequence.progress(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestSplashSequence)
#include "tst_splash_sequence.moc"
