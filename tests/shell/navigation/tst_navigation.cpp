// The shell's navigation: which entries each role sees and which one a
// location selects, the avatar address, the emergency call and the client's
// links.
#include <QTest>

#include "net/client_links.h"
#include "shell/navigation/nav_destinations.h"
#include "shell/navigation/shell_actions.h"
#include "shell_test.h"
#include "ui/emergency_call.h"

namespace {
// Keeps the order of the entries, so a comparison of the result fails on a misplaced entry as well
// as on a missing or extra one.
QStringList idsOf(const QList<NavDestination> &entries)
{
    QStringList ids;
    for (const NavDestination &d : entries)
        ids.append(d.id);
    return ids;
}

// Ten of the administrator's twelve entries: reception_pos and catalogs are the two left out. The
// rows for no user, DENTIST and SURGEON share it.
const QStringList dentistIds{"home", "reception_queue", "cockpit",   "advanced_suite", "plans", "lab_orders",
                             "wms",  "commissions",     "directory", "profile"};
}

// Qt Test runs each slot once for every row of the slot named the same with _data added. The role,
// location and avatar tests only compare returned values, while the last two start the inherited
// env and read what its fake launcher recorded.
class TestNavigation : public ShellTest
{
    Q_OBJECT

private slots:
    void navigationEntriesByRole_data()
    {
        // A variant rather than a string, so that a missing user (an invalid variant) stays
        // distinct from a user whose role is empty. The first row expects the dentist's list, the
        // last one only the profile.
        QTest::addColumn<QVariant>("role");
        QTest::addColumn<QStringList>("ids");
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
        // Case and outer white space, the tab included, must not change the role; otherwise this
        // user would drop to the unlisted role's single entry.
        QTest::newRow("padded, mixed case") << QVariant("  Receptionist\t") << receptionIds;
        QTest::newRow("CASHIER") << QVariant("CASHIER")
                                 << QStringList{"reception_queue", "reception_pos", "catalogs", "profile"};
        QTest::newRow("ACCOUNTANT") << QVariant("ACCOUNTANT") << QStringList{"reception_pos", "commissions", "profile"};
        QTest::newRow("DENTAL_LAB") << QVariant("DENTAL_LAB") << labIds;
        QTest::newRow("LABORATORY") << QVariant("laboratory ") << labIds;
        QTest::newRow("PATIENT") << QVariant("PATIENT")
                                 << QStringList{"directory", "my_appointments", "dossier", "profile"};
        QTest::newRow("unlisted role") << QVariant("NURSE") << QStringList{"profile"};
        QTest::newRow("empty role of a user") << QVariant("") << QStringList{"profile"};
    }

    void navigationEntriesByRole()
    {
        QFETCH(QVariant, role);
        QFETCH(QStringList, ids);
        QCOMPARE(idsOf(navDestinationsForRole(roleFrom(role))), ids);
    }

    // Fourteen is the administrator's twelve plus my_appointments and dossier, which among the
    // role rows above only the patient has. The profile's empty role list goes with the unlisted
    // role still getting that entry.
    void theTableHasFourteenEntries()
    {
        const QList<NavDestination> &all = allNavDestinations();
        QCOMPARE(all.size(), 14);
        QCOMPARE(all.last().route, QStringLiteral("/profile"));
        QVERIFY(all.last().roles.isEmpty());
        for (const NavDestination &d : all)
            QVERIFY2(!d.labelAr.isEmpty() && !d.labelEn.isEmpty() && !d.icon.isEmpty(), qPrintable(d.id));
    }

    // The index counts within the role's own list, not within the whole table, and -1 means that
    // nothing is selected. For the dentist, home is 0 and reception_queue 1, so the cockpit is 2,
    // whatever its query says.
    void selectedEntryByLocation_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("index");
        QTest::newRow("cockpit with its query") << "DENTIST"
                                                << "/cockpit?record_pk=3&patient_pk=9&name=x" << 2;
        QTest::newRow("home with a query") << "DENTIST"
                                           << "/home?tab=2" << 0;
        QTest::newRow("no entry: /book") << "DENTIST"
                                         << "/book" << -1;
        QTest::newRow("no entry: /doctor/5") << "DENTIST"
                                             << "/doctor/5" << -1;
        QTest::newRow("no entry: /dependent-dossier/3") << "PATIENT"
                                                        << "/dependent-dossier/3" << -1;
        QTest::newRow("no entry: the emergency card") << "PATIENT"
                                                      << "/emergency-id" << -1;
        QTest::newRow("no entry: the vitals tracker") << "PATIENT"
                                                      << "/vitals-tracker" << -1;
        // The path is an entry for other roles, but the accountant's list holds only
        // reception_pos, commissions and profile.
        QTest::newRow("no entry: the accountant's home") << "ACCOUNTANT"
                                                         << "/home" << -1;
        // A location below an entry's route still selects that entry: the receptionist's list runs
        // home 0, reception_queue 1, reception_pos 2.
        QTest::newRow("prefix of a deeper path") << "RECEPTIONIST"
                                                 << "/reception/pos/today" << 2;
        // A bare comparison of the leading text would select home here and give 0.
        QTest::newRow("/home is no prefix") << "DENTIST"
                                            << "/homework" << -1;
        QTest::newRow("entry of another role") << "PATIENT"
                                               << "/wms" << -1;
        // Same index as the dentist's cockpit, but from another list: directory 0, my_appointments
        // 1, dossier 2.
        QTest::newRow("patient's dossier") << "PATIENT"
                                           << "/dossier" << 2;
        QTest::newRow("admin on catalogs, the eleventh") << "HOSPITAL_ADMIN"
                                                         << "/catalogs" << 10;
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
        // An invalid variant under "picture" leaves the profile without a picture; under
        // "expected" it means that no address may come back.
        QTest::addColumn<QVariant>("picture");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("no picture") << QVariant() << "http://127.0.0.1:8000/" << QVariant();
        QTest::newRow("blank picture") << QVariant("  ") << "http://127.0.0.1:8000/" << QVariant();
        QTest::newRow("absolute https") << QVariant("https://cdn.example/a.png") << "http://127.0.0.1:8000/"
                                        << QVariant("https://cdn.example/a.png");
        QTest::newRow("absolute http elsewhere: the initial instead")
            << QVariant("http://cdn.example/a.png") << "http://127.0.0.1:8000/" << QVariant();
        // However many slashes end the base, exactly one stands between it and the path.
        QTest::newRow("relative, base with several slashes") << QVariant("media/p/a.png") << "http://127.0.0.1:8000///"
                                                             << QVariant("http://127.0.0.1:8000/media/p/a.png");
        QTest::newRow("leading slash") << QVariant("/media/a.png") << "http://127.0.0.1:8000/"
                                       << QVariant("http://127.0.0.1:8000/media/a.png");
        // Resolved as an ordinary relative reference, this would name another host; joined as a
        // path, it stays under the base.
        QTest::newRow("two leading slashes stay on the backend")
            << QVariant("//other.host/a.png") << "http://b/" << QVariant("http://b/other.host/a.png");
        // Left as they are, the question mark would start a query and the hash a fragment, so the
        // request would name a different file.
        QTest::newRow("path percent-encoded")
            << QVariant("media/a b.png?x#y") << "http://b/" << QVariant("http://b/media/a%20b.png%3Fx%23y");
        QTest::newRow("dot segment loads nothing") << QVariant("media/../admin.png") << "http://b/" << QVariant();
    }

    // Presence is compared before the text, so an unexpected or missing address fails the test by
    // itself and the optional is read only when it holds a value.
    void avatarAddress()
    {
        QFETCH(QVariant, picture);
        QFETCH(QString, base);
        QFETCH(QVariant, expected);
        UserProfile user;
        // Only the invalid variant skips this; the blank picture is set as two spaces, so the
        // function under test has to treat it as none.
        if (!picture.isNull())
            user.profilePicture = picture.toString();
        const std::optional<QString> url = shellAvatarUrl(user, base);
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
        // One more than before: the failing launch was tried exactly once.
        QCOMPARE(env.fakes.urlLauncher->launched.size(), 2);
    }

    // The list is read after all three calls and holds one address, so the refused ones never
    // reached the launcher; a false result alone would not prove that.
    void clientLinksKeepToTheirSchemes()
    {
        QVERIFY(env.start());
        QVERIFY(launchClientLink(QUrl("https://example.org/")));
        QVERIFY(!launchClientLink(QUrl("javascript:alert(1)")));
        QVERIFY(!launchClientLink(QUrl("file:///etc/passwd")));
        QCOMPARE(env.fakes.urlLauncher->launched, QList<QUrl>{QUrl("https://example.org/")});
    }
};

QTEST_GUILESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
