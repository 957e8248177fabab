// The shell's logic: which navigation entries each role sees and which one a
// location selects, the avatar address, the emergency call, and the splash's
// start-up sequence with its routing by role.
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTimer>

#include "account/auth/auth_notifier.h"
#include "net/api_client.h"
#include "net/client_links.h"
#include "net/session_store.h"
#include "session_environment.h"
#include "shell/navigation/nav_destinations.h"
#include "shell/navigation/shell_actions.h"
#include "shell/router/app_router.h"
#include "shell/startup/splash_sequence.h"
#include "task_outcome.h"
#include "ui/emergency_call.h"

namespace {
// A null variant means no user at all and becomes nullopt, while an empty string stays a present
// but empty role. The tables below rely on the two giving different results.
std::optional<QString> roleFrom(const QVariant &role)
{
    return role.isNull() ? std::nullopt : std::optional<QString>(role.toString());
}

// Keeps the order of the entries, so comparing the ids also checks the order in which they are
// shown.
QStringList idsOf(const QList<NavDestination> &entries)
{
    QStringList ids;
    for (const NavDestination &d : entries)
        ids.append(d.id);
    return ids;
}

// Shared by the rows for no user, DENTIST and SURGEON. DOCTOR has a list of its own, the same but
// without reception_queue.
const QStringList dentistIds{"home", "reception_queue", "cockpit",   "advanced_suite", "plans", "lab_orders",
                             "wms",  "commissions",     "directory", "profile"};

// Passing nullopt gives a state that is authenticated but has no user, which is not the same as a
// user whose role is empty.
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
    // The durations asked for, in milliseconds and in call order. The scripted wait does not
    // really last that long.
    QList<int> waits;
    QStringList events;  // "wait", "load", "go <location>"
    // Called at the start of each wait with its number, counted from 1, so a test can hide or
    // destroy the sequence while it is suspended there.
    std::function<void(int waitIndex)> onWait;
};

// The services hold the run by reference, so it must outlive the sequence; the tests declare it
// first for that reason. The state is captured by value and stays the same for the whole run.
SplashServices scripted(SplashRun &run, AuthState state)
{
    return {
        [&run](int ms) -> QCoro::Task<void> {
            // Recorded before the callback runs, so the size of the list is already the number of
            // the current wait: 1 for the first.
            run.waits.append(ms);
            run.events.append(QStringLiteral("wait"));
            // The callback may delete the sequence that is awaiting this coroutine, so nothing
            // after it uses the captured run.
            if (run.onWait)
                run.onWait(int(run.waits.size()));
            // A short real sleep in place of the requested one keeps the test fast, yet still
            // suspends, so the sequence resumes from the event loop.
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        },
        [&run]() -> QCoro::Task<void> {
            // Logged when loading begins, not when it ends.
            run.events.append(QStringLiteral("load"));
            co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        },
        [state] { return state; },
        [&run](const QString &location) { run.events.append(QStringLiteral("go ") + location); },
    };
}
}

class TestAppShell : public QObject
{
    Q_OBJECT
    SessionEnvironment env;

private slots:
    // Qt Test calls this after every test function and every data row, so it also runs for tests
    // that never started the environment.
    void cleanup() { env.stop(); }

    void navigationEntriesByRole_data()
    {
        // A QVariant rather than a QString, so that a row can tell a missing user from an empty
        // role.
        QTest::addColumn<QVariant>("role");
        QTest::addColumn<QStringList>("ids");
        // Twelve of the fourteen entries: the two left out, my_appointments and dossier, appear
        // only in the PATIENT row.
        const QStringList adminIds{"home",           "reception_queue", "reception_pos", "cockpit",
                                   "advanced_suite", "plans",           "lab_orders",    "wms",
                                   "commissions",    "directory",       "catalogs",      "profile"};
        const QStringList receptionIds{"home", "reception_queue", "reception_pos", "directory", "catalogs", "profile"};
        const QStringList labIds{"lab_orders", "profile"};
        QTest::newRow("no user reads as DENTIST") << QVariant() << dentistIds;
        QTest::newRow("DENTIST") << QVariant("DENTIST") << dentistIds;
        QTest::newRow("SURGEON") << QVariant("SURGEON") << dentistIds;
        QTest::newRow("DOCTOR") << QVariant("DOCTOR")
                                << QStringList{"home", "cockpit",     "advanced_suite", "plans",  "lab_orders",
                                               "wms",  "commissions", "directory",      "profile"};
        QTest::newRow("HOSPITAL_ADMIN") << QVariant("HOSPITAL_ADMIN") << adminIds;
        QTest::newRow("RECEPTIONIST") << QVariant("RECEPTIONIST") << receptionIds;
        QTest::newRow("lower case") << QVariant("receptionist") << receptionIds;
        // Surrounding whitespace, tabs included, and letter case must not change the result.
        QTest::newRow("padded, mixed case") << QVariant("  Receptionist\t") << receptionIds;
        QTest::newRow("CASHIER") << QVariant("CASHIER")
                                 << QStringList{"reception_queue", "reception_pos", "catalogs", "profile"};
        QTest::newRow("ACCOUNTANT") << QVariant("ACCOUNTANT") << QStringList{"reception_pos", "commissions", "profile"};
        QTest::newRow("DENTAL_LAB") << QVariant("DENTAL_LAB") << labIds;
        QTest::newRow("LABORATORY") << QVariant("laboratory ") << labIds;
        QTest::newRow("PATIENT") << QVariant("PATIENT")
                                 << QStringList{"directory", "my_appointments", "dossier", "profile"};
        // A role that no entry names still gets the profile, because that entry's role list is
        // empty.
        QTest::newRow("unlisted role") << QVariant("NURSE") << QStringList{"profile"};
        // Only a missing user falls back to the dentist's entries; a user with an empty role is
        // treated like an unlisted one.
        QTest::newRow("empty role of a user") << QVariant("") << QStringList{"profile"};
    }

    void navigationEntriesByRole()
    {
        QFETCH(QVariant, role);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(navDestinationsForRole(roleFrom(role))), ids);
    }

    void theTableHasFourteenEntries()
    {
        const QList<NavDestination> &all = allNavDestinations();
        QCOMPARE(all.size(), 14);
        // The profile closes the table, which is why it is also the last id in each list above.
        QCOMPARE(all.last().route, QStringLiteral("/profile"));
        // An empty role list means the entry is open to everyone, not to no one.
        QVERIFY(all.last().roles.isEmpty());
        for (const NavDestination &d : all)
            QVERIFY2(!d.labelAr.isEmpty() && !d.labelEn.isEmpty() && !d.icon.isEmpty(), qPrintable(d.id));
    }

    void selectedEntryByLocation_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("index");
        // The query is ignored when matching. In the dentist's list home is 0, reception_queue 1
        // and cockpit 2.
        QTest::newRow("cockpit with its query") << "DENTIST"
                                                << "/cockpit?record_pk=3&patient_pk=9&name=x" << 2;
        QTest::newRow("home with a query") << "DENTIST"
                                           << "/home?tab=2" << 0;
        // A location that matches no entry selects index 0, the first entry of the role's own
        // list.
        QTest::newRow("no entry: /book") << "DENTIST"
                                         << "/book" << 0;
        QTest::newRow("no entry: /doctor/5") << "DENTIST"
                                             << "/doctor/5" << 0;
        // The match is on the start of the path, so containing the word dossier does not select
        // the patient's dossier entry at index 2.
        QTest::newRow("no entry: /dependent-dossier/3") << "PATIENT"
                                                        << "/dependent-dossier/3" << 0;
        // A page below an entry's route keeps that entry selected: reception_pos follows home and
        // reception_queue, hence 2.
        QTest::newRow("prefix of a deeper path") << "RECEPTIONIST"
                                                 << "/reception/pos/today" << 2;
        QTest::newRow("/home is no prefix") << "DENTIST"
                                            << "/homework" << 0;
        // Only the role's own entries are searched, so a route that exists for others falls back
        // to 0, here the directory.
        QTest::newRow("entry of another role") << "PATIENT"
                                               << "/wms" << 0;
        QTest::newRow("patient's dossier") << "PATIENT"
                                           << "/dossier" << 2;
        QTest::newRow("admin on catalogs, the eleventh") << "HOSPITAL_ADMIN"
                                                         << "/catalogs" << 10;
        // The index counts within the filtered list: a doctor has nine entries, so the profile is
        // at 8.
        QTest::newRow("profile, last for a doctor") << "DOCTOR"
                                                    << "/profile" << 8;
    }

    void selectedEntryByLocation()
    {
        QFETCH(QString, role);
        QFETCH(QString, location);
        QFETCH(int, index);
        QCOMPARE(selectedNavIndex(location, navDestinationsForRole(role)), index);
    }

    void avatarAddress_data()
    {
        QTest::addColumn<QVariant>("picture");
        QTest::addColumn<QString>("base");
        // A null expected value means that no address is produced.
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("no picture") << QVariant() << "http://127.0.0.1:8000/" << QVariant();
        // A picture of nothing but spaces counts as no picture.
        QTest::newRow("blank picture") << QVariant("  ") << "http://127.0.0.1:8000/" << QVariant();
        // An absolute address is returned unchanged and the base plays no part.
        QTest::newRow("absolute https") << QVariant("https://cdn.example/a.png") << "http://127.0.0.1:8000/"
                                        << QVariant("https://cdn.example/a.png");
        QTest::newRow("absolute http") << QVariant("http://cdn.example/a.png") << "http://127.0.0.1:8000/"
                                       << QVariant("http://cdn.example/a.png");
        // The base's trailing slashes collapse, so exactly one slash joins it to the path.
        QTest::newRow("relative, base with several slashes") << QVariant("media/p/a.png") << "http://127.0.0.1:8000///"
                                                             << QVariant("http://127.0.0.1:8000/media/p/a.png");
        QTest::newRow("leading slash") << QVariant("/media/a.png") << "http://127.0.0.1:8000/"
                                       << QVariant("http://127.0.0.1:8000/media/a.png");
        // Under the usual URL rules a reference starting with two slashes names another host. Here
        // other.host must end up as a plain path segment below the base.
        QTest::newRow("two leading slashes stay on the backend")
            << QVariant("//other.host/a.png") << "http://b/" << QVariant("http://b/other.host/a.png");
        // The question mark and the hash are encoded too, as %3F and %23; left as they are, they
        // would cut the path short and start a query or a fragment.
        QTest::newRow("path percent-encoded")
            << QVariant("media/a b.png?x#y") << "http://b/" << QVariant("http://b/media/a%20b.png%3Fx%23y");
        // A path that climbs with a dot segment is refused outright, not normalized to /admin.png.
        QTest::newRow("dot segment loads nothing") << QVariant("media/../admin.png") << "http://b/" << QVariant();
    }

    void avatarAddress()
    {
        QFETCH(QVariant, picture);
        QFETCH(QString, base);
        QFETCH(QVariant, expected);
        UserProfile user;
        if (!picture.isNull())
            user.profilePicture = picture.toString();
        const std::optional<QString> url = shellAvatarUrl(user, base);
        // Presence is compared first, so a missing or an unexpected address fails here, before the
        // value is read.
        QCOMPARE(url.has_value(), !expected.isNull());
        if (url)
            QCOMPARE(*url, expected.toString());
    }

    void emergencyCallDialsTel195()
    {
        QVERIFY(env.start());
        callEmergencyNumber();
        QCOMPARE(env.fakes.urlLauncher->launched, QList<QUrl>{QUrl("tel:195")});
        // A failed launch shows nothing and is not retried.
        env.fakes.urlLauncher->result = false;
        callEmergencyNumber();
        // Two calls make two launches in total; a retry after the failed one would make it three.
        QCOMPARE(env.fakes.urlLauncher->launched.size(), 2);
    }

    void clientLinksKeepToTheirSchemes()
    {
        QVERIFY(env.start());
        QVERIFY(launchClientLink(QUrl("https://example.org/")));
        QVERIFY(!launchClientLink(QUrl("javascript:alert(1)")));
        QVERIFY(!launchClientLink(QUrl("file:///etc/passwd")));
        // The list holds the https address alone, so the refused links were stopped before they
        // reached the launcher.
        QCOMPARE(env.fakes.urlLauncher->launched, QList<QUrl>{QUrl("https://example.org/")});
    }

    // Where the splash and a sign-in send each role, whether the clinical
    // home may show it the clinic's day, and whether it greets it as "Dr.".
    void splashRoutesByRole_data()
    {
        QTest::addColumn<bool>("authenticated");
        QTest::addColumn<QVariant>("role");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("clinicHome");
        QTest::addColumn<bool>("dentist");
        // With no user the role reads as dentist, so both role checks are true although the route
        // is the login page.
        QTest::newRow("signed out") << false << QVariant() << "/login" << true << true;
        // The route depends on the authentication flag first, whereas the two role checks look
        // only at the user that is left.
        QTest::newRow("signed out with a user left") << false << QVariant("PATIENT") << "/login" << false << false;
        QTest::newRow("padded lower-case receptionist")
            << true << QVariant(" receptionist ") << "/reception/queue" << true << false;
        QTest::newRow("CASHIER") << true << QVariant("CASHIER") << "/reception/queue" << true << false;
        QTest::newRow("LABORATORY") << true << QVariant("LABORATORY") << "/lab-orders" << false << false;
        QTest::newRow("DENTAL_LAB") << true << QVariant("dental_lab") << "/lab-orders" << false << false;
        QTest::newRow("PATIENT") << true << QVariant("PATIENT") << "/dossier" << false << false;
        QTest::newRow("SURGEON") << true << QVariant("SURGEON") << "/home" << true << true;
        QTest::newRow("DOCTOR") << true << QVariant("doctor") << "/home" << true << true;
        QTest::newRow("ACCOUNTANT") << true << QVariant("ACCOUNTANT") << "/home" << true << false;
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
        // Overrides the flag that signedIn sets, which makes the signed-out state with a user
        // still in it possible.
        state.isAuthenticated = authenticated;
        QCOMPARE(state.startLocation(), route);
        QCOMPARE(state.mayOpenClinicHome(), clinicHome);
        QCOMPARE(state.isDentist(), dentist);
    }

    void splashRunsItsStepsInOrder()
    {
        SplashRun run;
        SplashSequence sequence(scripted(run, signedIn(QStringLiteral("PATIENT"))));
        QCOMPARE(sequence.progress(), 0.0);
        QCOMPARE(sequence.statusText(), QStringLiteral("جاري تهيئة بيئة العمل السريرية..."));
        QList<QPair<double, QString>> steps;
        // Reads both values at the moment of the signal, so they must already be updated together
        // when it is emitted.
        connect(&sequence, &SplashSequence::stepped, this, [&] {
            steps.append({sequence.progress(), sequence.statusText()});
        });

        sequence.start();
        // Six events make a full run: four waits, one load and one navigation.
        QTRY_COMPARE(run.events.size(), 6);
        QCOMPARE(run.events, (QStringList{"wait", "wait", "load", "wait", "wait", "go /dossier"}));
        QCOMPARE(run.waits, (QList<int>{400, 450, 400, 350}));
        // Three updates for four waits: progress reaches 1.0 before the last wait, and the
        // navigation follows only after it.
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
        // Progress has already been reported as complete here, yet no navigation may follow once
        // the splash is hidden.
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
        // The pointer turns null when the callback deletes the sequence, so the delete at the end
        // does nothing in those rows and frees the object in the hidden ones.
        QPointer<SplashSequence> sequence = new SplashSequence(scripted(run, signedIn(QStringLiteral("DENTIST"))));
        int seen = 0;
        connect(sequence, &SplashSequence::stepped, this, [&seen] { ++seen; });
        run.onWait = [&](int index) {
            if (index != closeAtWait)
                return;
            if (destroyed)
                delete sequence.data();
            else
                sequence->setProperty("shown", false);
        };
        sequence->start();
        QTRY_COMPARE(run.events.size(), events.size());
        // The expected events may be reached while a stray step is still pending. Scripted waits
        // last about 1 ms, so 30 ms is ample for one to show up.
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
        // Needs the started environment, since the client's base address is that of the fake
        // backend.
        AppScope::instance().install(
            std::make_shared<ApiClient>(ApiClientConfig{env.backend->baseUrl().toString(), std::nullopt, {}}));
        env.backend->on("GET", "/api/profile/",
                        ScriptedReply::json(200,
                                            R"({"status":"success","data":{"id":4,"full_name":"Nada",)"
                                            R"("role":"receptionist"}})"));
        if (stored)
            QVERIFY(settle(saveSession("access-1", "Nada", "refresh-1", "RECEPTIONIST", "4")));
        // Moves the router away from wherever the previous row ended, so the location awaited
        // below has to come from this run.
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

QTEST_GUILESS_MAIN(TestAppShell)
#include "tst_app_shell.moc"
