// The quick-actions panel's lists per location and role, the ids its
// shortcuts take from the location, and the open flag with its controller.
// Without a role (no user) the navigation reads DENTIST, who sees every area.
#include <QSignalSpy>
#include <QTest>

#include "core/app_scope.h"
#include "fake_plugins.h"
#include "shell/quick_actions/quick_actions.h"

namespace {

// Collects the English labels in panel order, so the comparisons check order too. With offeredOnly
// set, it drops actions that are listed but not offered, which lets one helper serve both the list
// tests and the offered tests.
QStringList labels(const std::vector<QuickAction> &actions, bool offeredOnly = false)
{
    QStringList out;
    for (const QuickAction &action : actions) {
        if (!offeredOnly || action.offered)
            out << action.labelEn;
    }
    return out;
}

// These are whole lists, in the order the panel shows them. The role and offered tests below
// expect either the whole list or what remains of it, in the same order, so a change here usually
// touches their rows as well.
const QStringList cockpitList{"Quick Add Patient",          "Add New Dentist",     "Intake Stock Batch",
                              "AI X-Ray Vision Scan",       "Advance Deposit",     "Scan Implant UDI",
                              "Send Post-Op WhatsApp Card", "Root Canal Workflow", "Composite Restoration",
                              "Voice Assistant Scribe"};
const QStringList receptionList{"Quick Add Patient",     "Hire Receptionist",   "Pre-Encounter Booking POS",
                                "Advance Deposit",       "Quick Ad-Hoc Charge", "Issue Sick Leave",
                                "Smart Health Passport", "Code Blue Emergency"};
const QStringList wmsList{"Intake Stock Batch", "Material Scrap Write-Off", "Quick Add Patient", "Add New Dentist",
                          "Seed Turnkey Supplies Pack"};
const QStringList commissionsList{"Add New Dentist", "Advance Deposit", "Quick Ad-Hoc Charge", "Commission Simulator",
                                  "Quick Add Patient"};
const QStringList plansList{"Quick Add Patient", "Advance Deposit", "Create Phased Plan", "Smart Health Passport"};
const QStringList labList{"Quick Add Patient", "Quick Add Dental Lab", "AI X-Ray Vision Scan", "Add New Dentist"};
const QStringList suiteList{"AI X-Ray Vision Scan", "Implant ISQ & 10y Warranty", "Tooth Prognosis Scoring",
                            "Voice Assistant Scribe"};
// Expected for locations without a list of their own: home, profile, directory and unknown paths.
// The emergency hotline must stay last and the patient shortcut first, because later tests take
// them with back() and front().
const QStringList defaultList{"Quick Add Patient",     "Add New Dentist",           "Intake Stock Batch",
                              "Hire Receptionist",     "AI X-Ray Vision Scan",      "Advance Deposit",
                              "Issue Sick Leave",      "Pre-Encounter Booking POS", "Voice Assistant Scribe",
                              "Smart Health Passport", "Code Blue Emergency",       "Emergency Hotline (195)"};

}  // namespace

// The lists are checked from three sides: by location with every area open, by role, and by what
// the location lets the user act on. The last tests cover the actions themselves and the opening
// state. The fakes are installed once and shared, so a test that reads recorded launches has to
// clear them first.
class TestQuickActions : public QObject
{
    Q_OBJECT
private slots:
    // Kept in a member so that the hotline test can read what the installed launcher recorded.
    void initTestCase() { m_fakes = installFakePlugins(); }
    void cleanupTestCase() { AppScope::instance().clear(); }

    void listsByLocation_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("cockpit") << "/cockpit" << cockpitList;
        // The query plays no part in the choice of list; it only matters for what is offered,
        // which another test covers.
        QTest::newRow("cockpit with its record") << "/cockpit?record_pk=5" << cockpitList;
        QTest::newRow("reception queue") << "/reception/queue" << receptionList;
        QTest::newRow("reception till") << "/reception/pos" << receptionList;
        QTest::newRow("stores") << "/wms" << wmsList;
        QTest::newRow("commissions") << "/commissions" << commissionsList;
        QTest::newRow("plans") << "/plans?patient_pk=4" << plansList;
        // The match here is by leading text alone, without a slash after the route, unlike the
        // navigation's selected entry, where /homework does not select home.
        QTest::newRow("plain prefix: plans archive") << "/plans-archive" << plansList;
        QTest::newRow("lab orders") << "/lab-orders" << labList;
        QTest::newRow("advanced suite") << "/advanced-suite?record_pk=3" << suiteList;
        QTest::newRow("home") << "/home" << defaultList;
        QTest::newRow("profile") << "/profile" << defaultList;
        QTest::newRow("directory") << "/directory" << defaultList;
        QTest::newRow("unknown path") << "/no-such-screen" << defaultList;
    }
    // No role is passed, so nothing is filtered out and the location alone decides. Actions not
    // offered still count here: /cockpit without a record gives all ten.
    void listsByLocation()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, expected);
        QCOMPARE(labels(quickActionsForLocation(location, 11, false, std::nullopt)), expected);
    }

    // Each role is offered the shortcuts of the areas its navigation shows
    // (nav_destinations.h); the staff dialogs and the code blue only the
    // centre's staff. A patient or a lab gets only its own screens' ones.
    void listsByRole_data()
    {
        QTest::addColumn<QVariant>("role");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("expected");
        // What the default list leaves once staff and area shortcuts are gone: two of its twelve.
        const QStringList ownOnly{"Smart Health Passport", "Emergency Hotline (195)"};
        QTest::newRow("no user: as a dentist") << QVariant() << "/home" << defaultList;
        QTest::newRow("DENTIST, cockpit") << QVariant("DENTIST") << "/cockpit" << cockpitList;
        QTest::newRow("DENTIST, reception") << QVariant("dentist") << "/reception/queue" << receptionList;
        QTest::newRow("HOSPITAL_ADMIN, home") << QVariant("HOSPITAL_ADMIN") << "/home" << defaultList;
        QTest::newRow("PATIENT, dossier") << QVariant("PATIENT") << "/dossier" << ownOnly;
        QTest::newRow("PATIENT, directory") << QVariant(" patient ") << "/directory" << ownOnly;
        // The reception list has no hotline of its own, so of the patient's two usual shortcuts
        // only the passport is left.
        QTest::newRow("PATIENT, reception: no code blue")
            << QVariant("PATIENT") << "/reception/queue" << QStringList{"Smart Health Passport"};
        // The row with an empty result shows that filtering can leave nothing, and that the
        // default list is not put in its place.
        QTest::newRow("PATIENT, lab orders: none") << QVariant("PATIENT") << "/lab-orders" << QStringList{};
        QTest::newRow("DENTAL_LAB, lab orders")
            << QVariant("DENTAL_LAB") << "/lab-orders" << QStringList{"Quick Add Dental Lab"};
        QTest::newRow("LABORATORY, profile") << QVariant("LABORATORY") << "/profile" << ownOnly;
        QTest::newRow("DENTAL_LAB, stores: none") << QVariant("DENTAL_LAB") << "/wms" << QStringList{};
        QTest::newRow("unlisted role, profile") << QVariant("NURSE") << "/profile" << ownOnly;
        // Seven of the reception list's eight: only the sick leave is missing.
        QTest::newRow("RECEPTIONIST, reception: no clinical sheet")
            << QVariant("RECEPTIONIST") << "/reception/queue"
            << QStringList{"Quick Add Patient",  "Hire Receptionist",   "Pre-Encounter Booking POS",
                           "Advance Deposit",    "Quick Ad-Hoc Charge", "Smart Health Passport",
                           "Code Blue Emergency"};
        // Eight of the default twelve: the stock batch, the X-ray scan, the sick leave and the
        // voice scribe are missing.
        QTest::newRow("RECEPTIONIST, home")
            << QVariant("RECEPTIONIST") << "/home"
            << QStringList{"Quick Add Patient",   "Add New Dentist",           "Hire Receptionist",
                           "Advance Deposit",     "Pre-Encounter Booking POS", "Smart Health Passport",
                           "Code Blue Emergency", "Emergency Hotline (195)"};
        QTest::newRow("RECEPTIONIST, advanced suite: none")
            << QVariant("RECEPTIONIST") << "/advanced-suite" << QStringList{};
        QTest::newRow("CASHIER, till") << QVariant("CASHIER") << "/reception/pos"
                                       << QStringList{"Quick Add Patient",         "Hire Receptionist",
                                                      "Pre-Encounter Booking POS", "Advance Deposit",
                                                      "Quick Ad-Hoc Charge",       "Smart Health Passport",
                                                      "Code Blue Emergency"};
        QTest::newRow("ACCOUNTANT, commissions") << QVariant("ACCOUNTANT") << "/commissions" << commissionsList;
        // Two of the stores' five: the batch, the write-off and the supplies pack go, while the
        // two dialogs for adding people stay for staff.
        QTest::newRow("ACCOUNTANT, stores: no stock")
            << QVariant("ACCOUNTANT") << "/wms" << QStringList{"Quick Add Patient", "Add New Dentist"};
        // Nine of the cockpit's ten: only the advance deposit is missing.
        QTest::newRow("DOCTOR, cockpit: no till")
            << QVariant("DOCTOR") << "/cockpit"
            << QStringList{"Quick Add Patient",    "Add New Dentist",       "Intake Stock Batch",
                           "AI X-Ray Vision Scan", "Scan Implant UDI",      "Send Post-Op WhatsApp Card",
                           "Root Canal Workflow",  "Composite Restoration", "Voice Assistant Scribe"};
    }
    // Checks the same row twice, through the plain function and through the model that the panel
    // shows, so the two cannot drift apart in how they filter by role.
    void listsByRole()
    {
        QFETCH(QVariant, role);
        QFETCH(QString, location);
        QFETCH(QStringList, expected);
        // Validity is tested, not emptiness: an empty role of a real user would be passed on as a
        // role and not become "no user".
        const std::optional<QString> given = role.isValid() ? std::optional(role.toString()) : std::nullopt;
        QCOMPARE(labels(quickActionsForLocation(location, 11, false, given)), expected);
        // The panel's model lists the same rows for the role it is handed.
        QuickActionsModel model;
        model.setArabic(false);
        model.setRole(role);
        model.setLocation(location);
        QStringList rows;
        // Reads the labels through the model's data role, as a view would, and compares their
        // order as well as their number.
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.data(model.index(row), QuickActionsModel::LabelEnRole).toString();
        QCOMPARE(rows, expected);
        QCOMPARE(model.count(), int(expected.size()));
    }

    // Shortcuts that act on a record, a patient, an implant or a stock item
    // are offered only where the location names that record or patient.
    void offeredWithoutARecord_data()
    {
        // These rows name only the offered part of each list. The rest is still listed: /cockpit
        // without a record lists ten shortcuts and offers five.
        QTest::addColumn<QString>("location");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("cockpit without its record")
            << "/cockpit"
            << QStringList{"Quick Add Patient", "Add New Dentist", "Intake Stock Batch", "Advance Deposit",
                           "Voice Assistant Scribe"};
        // The record, the patient and the percent-encoded name together make all ten cockpit
        // shortcuts available.
        QTest::newRow("cockpit with its record and patient")
            << "/cockpit?record_pk=5&patient_pk=4&name=%D8%B3%D8%A7%D8%B1%D8%A9" << cockpitList;
        // The card needs the patient and the name besides the record. The next two rows leave out
        // first both and then only the name, and each time the other nine remain offered.
        QStringList withoutCard = cockpitList;
        withoutCard.removeOne("Send Post-Op WhatsApp Card");
        QTest::newRow("cockpit with its record only") << "/cockpit?record_pk=5" << withoutCard;
        QTest::newRow("cockpit without the patient's name") << "/cockpit?record_pk=5&patient_pk=4" << withoutCard;
        // Text that is no number counts as no record at all, so the same five remain as without
        // the query.
        QTest::newRow("cockpit with a record that is no id")
            << "/cockpit?record_pk=abc"
            << QStringList{"Quick Add Patient", "Add New Dentist", "Intake Stock Batch", "Advance Deposit",
                           "Voice Assistant Scribe"};
        // Six of eight: the booking and the sick leave are listed but not offered here.
        QTest::newRow("reception") << "/reception/queue" << QStringList{"Quick Add Patient",     "Hire Receptionist",
                                                                        "Advance Deposit",       "Quick Ad-Hoc Charge",
                                                                        "Smart Health Passport", "Code Blue Emergency"};
        // The write-off is the one left out, since this location names no stock item.
        QTest::newRow("stores") << "/wms"
                                << QStringList{"Intake Stock Batch", "Quick Add Patient", "Add New Dentist",
                                               "Seed Turnkey Supplies Pack"};
        // The record is enough for the scan and the prognosis but not for the implant warranty, so
        // three of four are offered.
        QTest::newRow("advanced suite with its record")
            << "/advanced-suite?record_pk=3"
            << QStringList{"AI X-Ray Vision Scan", "Tooth Prognosis Scoring", "Voice Assistant Scribe"};
        QTest::newRow("advanced suite without it") << "/advanced-suite" << QStringList{"Voice Assistant Scribe"};
        // Nine of twelve: the X-ray scan, the sick leave and the booking are held back.
        QTest::newRow("home") << "/home"
                              << QStringList{"Quick Add Patient",     "Add New Dentist",     "Intake Stock Batch",
                                             "Hire Receptionist",     "Advance Deposit",     "Voice Assistant Scribe",
                                             "Smart Health Passport", "Code Blue Emergency", "Emergency Hotline (195)"};
        // Expects the same nine as home; had the 12 been taken for a record, shortcuts that need
        // one would be offered too.
        QTest::newRow("a path ending in a number gives no record")
            << "/payment/12" << QStringList{"Quick Add Patient",     "Add New Dentist",     "Intake Stock Batch",
                                            "Hire Receptionist",     "Advance Deposit",     "Voice Assistant Scribe",
                                            "Smart Health Passport", "Code Blue Emergency", "Emergency Hotline (195)"};
    }
    void offeredWithoutARecord()
    {
        QFETCH(QString, location);
        QFETCH(QStringList, offered);
        // The second argument of labels() makes the difference: without it, this would compare the
        // whole list again.
        QCOMPARE(labels(quickActionsForLocation(location, 11, true, std::nullopt), true), offered);
    }

    void recordIdFromTheLocation_data()
    {
        QTest::addColumn<QString>("location");
        // Zero can stand for "none" because a record id has to be positive, as the row with -5
        // shows.
        QTest::addColumn<int>("recordId");  // 0: none
        QTest::newRow("cockpit") << "/cockpit?record_pk=5" << 5;
        // The workspace carries its id in the path, the cockpit and the advanced suite in the
        // query. The payment and doctor rows look like the workspace but must give none.
        QTest::newRow("workspace") << "/workspace/12" << 12;
        QTest::newRow("advanced suite") << "/advanced-suite?record_pk=3" << 3;
        QTest::newRow("payment") << "/payment/12" << 0;
        QTest::newRow("doctor") << "/doctor/7" << 0;
        QTest::newRow("home") << "/home" << 0;
        QTest::newRow("cockpit without it") << "/cockpit?patient_pk=4" << 0;
        // The whole value has to be a number; reading only the leading digits would give 5.
        QTest::newRow("not an integer") << "/cockpit?record_pk=5x" << 0;
        QTest::newRow("not positive") << "/cockpit?record_pk=-5" << 0;
        // Above 2147483647, the largest 32-bit int; cutting it down to fit would yield the id of
        // some unrelated record.
        QTest::newRow("beyond an int") << "/cockpit?record_pk=99999999999" << 0;
        // The key alone is not enough: it counts only on screens whose record it names.
        QTest::newRow("another screen's record_pk") << "/plans?record_pk=5" << 0;
    }
    void recordIdFromTheLocation()
    {
        QFETCH(QString, location);
        QFETCH(int, recordId);
        QCOMPARE(quickActionRecordId(location).value_or(0), recordId);
    }

    // The patient's id is also bound to the screen: the cockpit and the lab orders give it, while
    // the reception queue ignores the same key. As above, 0 stands for none.
    void patientIdFromTheLocation()
    {
        QCOMPARE(quickActionPatientId("/cockpit?record_pk=5&patient_pk=4").value_or(0), 4);
        QCOMPARE(quickActionPatientId("/lab-orders?patient_pk=9").value_or(0), 9);
        QCOMPARE(quickActionPatientId("/plans").value_or(0), 0);
        QCOMPARE(quickActionPatientId("/reception/queue?patient_pk=4").value_or(0), 0);
    }

    void labelsIconsAndColours()
    {
        const auto actions = quickActionsForLocation("/home", 11, true, std::nullopt);
        QCOMPARE(actions.front().labelAr, QStringLiteral("إضافة مريض فوري"));
        QCOMPARE(actions.front().icon, QStringLiteral("person_add_alt_1"));
        QCOMPARE(actions.back().labelAr, QStringLiteral("طوارئ وإسعاف (195)"));
        QCOMPARE(actions.back().icon, QStringLiteral("phone_in_talk"));
        for (const QuickAction &action : actions) {
            QVERIFY(!action.labelAr.isEmpty() && !action.icon.isEmpty() && action.color.isValid());
            // Holds for the shortcuts not offered at /home too, so each entry in the list has
            // something to call.
            QVERIFY(action.onTap);
        }
    }

    // Depends on the hotline being the last entry of the default list. The recorded launches are
    // cleared first because the fake launcher is shared by the whole class; an earlier launch
    // would otherwise make the exact comparison fail.
    void emergencyHotlineDialsTheNumber()
    {
        m_fakes.urlLauncher->launched.clear();
        quickActionsForLocation("/home", 11, false, std::nullopt).back().onTap();
        QCOMPARE(m_fakes.urlLauncher->launched, QList<QUrl>{QUrl("tel:195")});
    }

    // The flag and the direction change at once, while the value follows over time. The second
    // toggle comes before the event loop has run, so it turns the opening round; two toggles give
    // two openChanged signals.
    void togglingTwiceRunsBackToClosed()
    {
        QuickActionsState state;
        QSignalSpy opened(&state, &QuickActionsState::openChanged);
        state.toggleQuickActions();
        QVERIFY(state.isOpen());
        QVERIFY(state.opening());
        state.toggleQuickActions();
        QVERIFY(!state.isOpen());
        QVERIFY(!state.opening());
        QCOMPARE(opened.size(), 2);
        // Waits for the animation, unlike the checks above, which have to hold straight after the
        // call.
        QTRY_COMPARE(state.value(), 0.0);

        // Collapsing a closed panel changes nothing, so the signal count stays at 2.
        state.collapseQuickActions();
        QCOMPARE(opened.size(), 2);
    }

    // Samples the curved value at every step of the animation and keeps the largest. The plain
    // value ends at 1.0, while the curve has to pass above 1.0 on the way and settle back on it
    // exactly.
    void opensWithAnOvershoot()
    {
        QuickActionsState state;
        double highest = 0;
        connect(&state, &QuickActionsState::valueChanged, this,
                [&] { highest = std::max(highest, state.curvedValue()); });
        // The connection is made before the toggle, so no step is missed.
        state.toggleQuickActions();
        QTRY_COMPARE(state.value(), 1.0);
        QVERIFY(highest > 1.0);
        QCOMPARE(state.curvedValue(), 1.0);
    }

private:
    FakePlugins m_fakes;
};

QTEST_GUILESS_MAIN(TestQuickActions)
#include "tst_quick_actions.moc"
