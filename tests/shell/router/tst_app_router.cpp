// The route table: which screen each location shows, with which arguments,
// and how go, push and pop change the stack of pages.
#include <QtTest>

#include "account/auth/auth_state.h"
#include "core/app_scope.h"
#include "reception/booking/booking_ticket.h"
#include "shell/navigation/nav_destinations.h"
#include "shell/router/app_router.h"

namespace {

// A null value that still takes up its key in the argument map, so a row can demand that the key
// is present and carries nothing. resolves() recognises it with isNull().
const QVariant none = QVariant::fromValue(nullptr);
const QString clinicalPatient = QStringLiteral("المريض السريري");

// Integers, reals and texts must reach the screens as such.
QString kindOf(const QVariant &value)
{
    // int and qint64 count as one kind because the rows mix them: plain literals such as 12 are
    // stored as Int, while the cockpit helper stores LongLong. The text "12" remains a different
    // kind from the number 12.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QStringLiteral("integer");
    case QMetaType::Double:
        return QStringLiteral("real");
    case QMetaType::QString:
        return QStringLiteral("text");
    default:
        return QString::fromLatin1(value.typeName());
    }
}

// Every field differs from the default ticket expected further down (id 7 against 101, fee 250
// against 5000), so a field that fell back to its default cannot pass unnoticed.
BookingTicket attachedTicket()
{
    BookingTicket ticket;
    ticket.id = 7;
    ticket.doctorName = QStringLiteral("Dr Salma");
    ticket.clinicName = QStringLiteral("North");
    ticket.date = QStringLiteral("2026-01-02");
    ticket.time = QStringLiteral("09:30 AM");
    ticket.fee = 250;
    return ticket;
}

}  // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data. The tests that
// navigate build their own AppRouter, so no page stack carries over from one test to the next,
// while AppScope::instance() is shared by all of them.
class TestAppRouter : public QObject
{
    Q_OBJECT
private slots:
    void resolves_data();
    void resolves();
    void appointmentConfirmationTicket_data();
    void appointmentConfirmationTicket();
    void goKeepsTheShellBetweenShellRoutes();
    void pushAndPop();
    void whoMayOpenWhat_data();
    void whoMayOpenWhat();
    void landingByRole_data();
    void landingByRole();
};

void TestAppRouter::resolves_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("inShell");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QVariantMap>("arguments");

    // The location is what gets typed, the path is what the match must report for it. Leaving out
    // the arguments means the screen must receive none at all, since resolves() compares the
    // complete key lists.
    const auto row = [](const char *tag, const char *location, const char *name, const char *screen, bool inShell,
                        const char *path, const QVariantMap &arguments = {}) {
        QTest::newRow(tag) << QString::fromUtf8(location) << QString::fromUtf8(name) << QString::fromUtf8(screen)
                           << inShell << QString::fromUtf8(path) << arguments;
    };
    const auto cockpit = [](qint64 record, qint64 patient, const QString &name) {
        return QVariantMap{{"recordId", record}, {"patientId", patient}, {"patientName", name}};
    };

    row("root redirects to splash", "/", "splash", "SplashScreen", false, "/splash");
    // The redirect drops the query: neither the path nor the arguments keep anything of next=home.
    row("root with a query redirects to splash", "/?next=home", "splash", "SplashScreen", false, "/splash");
    row("login", "/login", "login", "SignInScreen", false, "/login");
    row("register", "/register", "register", "RegistrationScreen", false, "/register");
    row("tv display is full screen", "/reception/tv", "reception_tv", "QueueTvDisplayScreen", false, "/reception/tv");
    row("workspace", "/workspace/12", "clinical_workspace", "ClinicalWorkspaceScreen", false, "/workspace/12",
        {{"appointmentId", 12}});
    // An id that cannot be read as an integer becomes 1, yet the path keeps the text as typed.
    row("workspace id not a number", "/workspace/abc", "clinical_workspace", "ClinicalWorkspaceScreen", false,
        "/workspace/abc", {{"appointmentId", 1}});
    // This route passes its id on as text, so A-9 is a valid value here and not a reason to fall
    // back.
    row("telemedicine id is text", "/telemedicine/A-9", "telemedicine_room", "VideoConsultationScreen", false,
        "/telemedicine/A-9", {{"appointmentId", "A-9"}});

    row("home", "/home", "home", "DentistHomeScreen", true, "/home");
    row("home with a query keeps the path", "/home?tab=2", "home", "DentistHomeScreen", true, "/home");
    row("queue on tab 0", "/reception/queue", "reception_queue", "FrontDeskScreen", true, "/reception/queue",
        {{"initialTab", 0}});
    // Shares its screen with the queue route above; only initialTab tells the two apart.
    row("pos on tab 2 inside the shell", "/reception/pos", "reception_pos", "FrontDeskScreen", true, "/reception/pos",
        {{"initialTab", 2}});
    row("cockpit defaults", "/cockpit", "cockpit", "ClinicalCockpitScreen", true, "/cockpit",
        cockpit(1, 1, clinicalPatient));
    // Each parameter falls back by itself: the unreadable record becomes 1 while patient 5 is
    // kept.
    row("cockpit record not a number", "/cockpit?record_pk=abc&patient_pk=5", "cockpit", "ClinicalCockpitScreen", true,
        "/cockpit", cockpit(1, 5, clinicalPatient));
    // Hexadecimal is accepted with either case of the x and with a sign before the prefix: 0x1F is
    // 16 + 15 = 31, and -0X10 is -16.
    row("cockpit hexadecimal", "/cockpit?record_pk=0x1F&patient_pk=-0X10", "cockpit", "ClinicalCockpitScreen", true,
        "/cockpit", cockpit(31, -16, clinicalPatient));
    // %2B7 decodes to "+7" and is read as 7; %2042%20 decodes to " 42 " and is read as 42. The
    // name 010 has to stay text with its zero, although it looks like a number.
    row("cockpit sign, spaces, leading zero", "/cockpit?record_pk=%2B7&patient_pk=%2042%20&name=010", "cockpit",
        "ClinicalCockpitScreen", true, "/cockpit", cockpit(7, 42, "010"));
    // A leading zero does not switch to octal: 010 is 10, not 8, and 08 is a valid 8.
    row("cockpit leading zero is decimal", "/cockpit?record_pk=010&patient_pk=08", "cockpit", "ClinicalCockpitScreen",
        true, "/cockpit", cockpit(10, 8, clinicalPatient));
    // A name that is present but empty is passed on as empty, unlike a missing one, which gets the
    // default. An empty record_pk is no number and so becomes 1.
    row("cockpit empty name stays empty", "/cockpit?name=&record_pk=", "cockpit", "ClinicalCockpitScreen", true,
        "/cockpit", cockpit(1, 1, ""));
    // Percent sequences are decoded as UTF-8, and a plain + in the query turns into the space
    // between the two words.
    row("cockpit name decoded", "/cockpit?name=%D8%B3%D8%A7%D8%B1%D8%A9+%D8%B9%D9%84%D9%8A", "cockpit",
        "ClinicalCockpitScreen", true, "/cockpit", cockpit(1, 1, QStringLiteral("سارة علي")));
    row("plans", "/plans?patient_pk=4&name=Omar", "treatment_plans", "TreatmentPlansScreen", true, "/plans",
        {{"patientId", 4}, {"patientName", "Omar"}});
    row("lab orders defaults", "/lab-orders", "lab_orders", "LabPipelineScreen", true, "/lab-orders",
        {{"patientId", 1}, {"patientName", clinicalPatient}});
    row("wms", "/wms", "wms_inventory", "WmsScreen", true, "/wms");
    row("commissions", "/commissions", "commissions_ledger", "CommissionsLedgerScreen", true, "/commissions");
    // This route takes no patient name. Adding one to its arguments would fail the key comparison
    // in resolves().
    row("advanced suite", "/advanced-suite?record_pk=3", "advanced_suite", "AdvancedSuiteScreen", true,
        "/advanced-suite", {{"recordId", 3}, {"patientId", 1}});
    row("directory", "/directory", "directory", "DentistDirectoryScreen", true, "/directory");
    // In the path a + is an ordinary character, so the reported path keeps it, and the integer
    // reader accepts it as a sign.
    row("doctor sign in the path", "/doctor/+7", "doctor_profile", "DoctorProfileScreen", true, "/doctor/+7",
        {{"doctorId", 7}});
    // A hexadecimal prefix with no digits after it is not a number, so the default 1 applies.
    row("doctor bare 0x", "/doctor/0x", "doctor_profile", "DoctorProfileScreen", true, "/doctor/0x", {{"doctorId", 1}});
    row("doctor fraction", "/doctor/1.5", "doctor_profile", "DoctorProfileScreen", true, "/doctor/1.5",
        {{"doctorId", 1}});
    // The number is 2^63, one more than the largest qint64 (9223372036854775807). It must fall
    // back to 1 and not wrap round to a negative id.
    row("doctor too large", "/doctor/9223372036854775808", "doctor_profile", "DoctorProfileScreen", true,
        "/doctor/9223372036854775808", {{"doctorId", 1}});
    row("catalogs", "/catalogs", "catalogs", "FormulariesCatalogScreen", true, "/catalogs");
    row("my appointments", "/my-appointments", "my_appointments", "MyAppointmentsScreen", true, "/my-appointments");
    // Booking has no default doctor: both keys are present but null, where other routes would fill
    // in 1 or a stock name.
    row("book without a query", "/book", "book_appointment", "BookAppointmentScreen", true, "/book",
        {{"doctorId", none}, {"doctorName", none}});
    // An unreadable doctorId becomes null here, not 1, while an empty doctorName stays an empty
    // text and is not treated as missing.
    row("book doctor id not a number", "/book?doctorId=x&doctorName=", "book_appointment", "BookAppointmentScreen",
        true, "/book", {{"doctorId", none}, {"doctorName", ""}});
    row("book doctor", "/book?doctorId=%2012&doctorName=Dr+Ali", "book_appointment", "BookAppointmentScreen", true,
        "/book", {{"doctorId", 12}, {"doctorName", "Dr Ali"}});
    // With no doctor in the query a stock name is used. The query key is "doctor", as the next row
    // shows, although the screen's argument is called doctorName.
    row("payment fee", "/payment/77?fee=12.5", "appointment_payment", "AppointmentPaymentScreen", true, "/payment/77",
        {{"appointmentId", 77}, {"doctorName", QStringLiteral("الطبيب المعالج")}, {"fee", 12.5}});
    row("payment fee not a number", "/payment/77?fee=abc&doctor=Dr%20Mona", "appointment_payment",
        "AppointmentPaymentScreen", true, "/payment/77",
        {{"appointmentId", 77}, {"doctorName", "Dr Mona"}, {"fee", 5000.0}});
    // The fee is trimmed and may carry a sign and an exponent: " -1.5e3 " is -1.5 × 1000 = -1500.
    // A negative fee is passed on unchanged, while the id x falls back to 1.
    row("payment fee exponent, id not a number", "/payment/x?fee=%20-1.5e3%20", "appointment_payment",
        "AppointmentPaymentScreen", true, "/payment/x",
        {{"appointmentId", 1}, {"doctorName", QStringLiteral("الطبيب المعالج")}, {"fee", -1500.0}});
    // 1e999 is beyond the range of a double (about 1.8e308), so it counts as unreadable and gives
    // the default of 5000, as NaN does in the next row.
    row("payment fee not finite", "/payment/3?fee=1e999", "appointment_payment", "AppointmentPaymentScreen", true,
        "/payment/3", {{"appointmentId", 3}, {"doctorName", QStringLiteral("الطبيب المعالج")}, {"fee", 5000.0}});
    row("payment fee NaN", "/payment/3?fee=NaN", "appointment_payment", "AppointmentPaymentScreen", true, "/payment/3",
        {{"appointmentId", 3}, {"doctorName", QStringLiteral("الطبيب المعالج")}, {"fee", 5000.0}});
    row("dossier", "/dossier", "dossier", "HealthDossierScreen", true, "/dossier");
    row("emergency id", "/emergency-id", "emergency_id", "EmergencyIdScreen", true, "/emergency-id");
    row("vitals tracker", "/vitals-tracker", "vitals_tracker", "VitalsTrackerScreen", true, "/vitals-tracker");
    row("family vault", "/family-vault", "family_vault", "FamilyVaultScreen", true, "/family-vault");
    // The id is expected as the text "9", not the number 9; kindOf() makes that difference count.
    row("dependant without a name", "/dependent-dossier/9", "dependent_dossier", "DependentDossierScreen", true,
        "/dependent-dossier/9", {{"dependentId", "9"}, {"dependentName", QStringLiteral("فرد العائلة")}});
    // The encoded slash must not split the segment: the route is matched on the raw path, which
    // keeps %2F, and only the argument is decoded to "k/2".
    row("dependant text id and name", "/dependent-dossier/k%2F2?name=Lina", "dependent_dossier",
        "DependentDossierScreen", true, "/dependent-dossier/k%2F2",
        {{"dependentId", "k/2"}, {"dependentName", "Lina"}});
    row("vaccinations", "/vaccinations", "vaccinations", "VaccinationScheduleScreen", true, "/vaccinations");
    row("pill reminder", "/pill-reminder", "pill_reminder", "MedicationAdherenceScreen", true, "/pill-reminder");
    row("profile", "/profile", "profile", "ProfileSettingsScreen", true, "/profile");

    // An error match has an empty name, lies outside the shell and hands its page the path, with
    // both the query and the fragment removed.
    row("unknown path without its query", "/nowhere/else?x=1#top", "", "RouteErrorPage", false, "/nowhere/else",
        {{"path", "/nowhere/else"}});
    // A path parameter needs at least one character. An empty one makes the location unknown; it
    // does not select the default doctor 1.
    row("empty path parameter", "/doctor/", "", "RouteErrorPage", false, "/doctor/", {{"path", "/doctor/"}});
    row("extra segment", "/payment/7/x", "", "RouteErrorPage", false, "/payment/7/x", {{"path", "/payment/7/x"}});
}

void TestAppRouter::resolves()
{
    QFETCH(QString, location);
    QFETCH(QString, name);
    QFETCH(QString, screen);
    QFETCH(bool, inShell);
    QFETCH(QString, path);
    QFETCH(QVariantMap, arguments);

    // match() is called on a router that never navigates, so these rows test the lookup alone and
    // not the page stack.
    const RouteMatch match = AppRouter(AppScope::instance()).match(location);
    QCOMPARE(match.name, name);
    QCOMPARE(match.screen, screen);
    QCOMPARE(match.inShell, inShell);
    QCOMPARE(match.path, path);
    // The rows have no column for errors: an empty expected name is what marks a location as
    // unknown.
    QCOMPARE(match.isError, name.isEmpty());
    // The loop below visits only the expected keys, so this line is what catches a surplus
    // argument. A QVariantMap keeps its keys sorted, which makes the two lists comparable whatever
    // order they were filled in.
    QCOMPARE(match.arguments.keys(), arguments.keys());
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it) {
        const QVariant actual = match.arguments.value(it.key());
        // In Qt 6 isNull() looks for a missing value or a null pointer, not for an empty text, so
        // a row expecting "" goes to the other branch and is compared as text.
        if (it->isNull()) {
            QVERIFY2(actual.isNull(), qPrintable(it.key() + " should be none, is " + actual.toString()));
        } else {
            // The kind is compared first because the texts alone would hide a wrong type: 7 and
            // "7" both print as 7, and so would an integer 5000 and a real 5000.0.
            QCOMPARE(kindOf(actual), kindOf(*it));
            QCOMPARE(actual.toString(), it->toString());
        }
    }
}

void TestAppRouter::appointmentConfirmationTicket_data()
{
    QTest::addColumn<QVariant>("attached");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("doctorName");
    QTest::addColumn<QString>("clinicName");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<double>("fee");

    const BookingTicket ticket = attachedTicket();
    QTest::newRow("attached ticket") << QVariant::fromValue(ticket) << ticket.id << ticket.doctorName
                                     << ticket.clinicName << ticket.date << ticket.time << ticket.fee;
    // Both rows built here must end in the same complete default ticket, whatever was or was not
    // attached.
    const auto defaultRow = [](const char *tag, const QVariant &attached) {
        QTest::newRow(tag) << attached << 101 << QStringLiteral("د. استشاري طب وجراحة الأسنان")
                           << QStringLiteral("Orvane 360") << QStringLiteral("2026-09-10") << QStringLiteral("10:00 AM")
                           << 5000.0;
    };
    defaultRow("nothing attached", QVariant());
    // Only a value that really holds a BookingTicket is used. The map's id 5 must not leak into
    // the ticket, whose id stays 101.
    defaultRow("something else attached", QVariant(QVariantMap{{"id", 5}}));
}

void TestAppRouter::appointmentConfirmationTicket()
{
    QFETCH(QVariant, attached);
    AppRouter router(AppScope::instance());
    router.go(QStringLiteral("/appointment-confirmation"), attached);

    // The visible page is the last entry of the last item in the stack: the stack holds shells and
    // full-screen pages, and each of those holds its own entries.
    const RouteMatch &match = router.stack().last().entries.last().match;
    QCOMPARE(match.screen, QStringLiteral("AppointmentTicketScreen"));
    QVERIFY(!match.inShell);
    const QVariant shown = match.arguments.value(QStringLiteral("ticket"));
    // value<BookingTicket>() returns a default-constructed ticket when the variant holds something
    // else, so the type is checked before the fields are read.
    QCOMPARE(shown.metaType(), QMetaType::fromType<BookingTicket>());
    const auto ticket = shown.value<BookingTicket>();
    QTEST(ticket.id, "id");
    QTEST(ticket.doctorName, "doctorName");
    QTEST(ticket.clinicName, "clinicName");
    QTEST(ticket.date, "date");
    QTEST(ticket.time, "time");
    QTEST(ticket.fee, "fee");
}

void TestAppRouter::goKeepsTheShellBetweenShellRoutes()
{
    AppRouter router(AppScope::instance());
    // A new router already shows the splash before any go(), with nothing underneath to pop.
    QCOMPARE(router.location(), QStringLiteral("/splash"));
    QVERIFY(!router.canPop());

    router.go(QStringLiteral("/home"));
    QCOMPARE(router.stack().size(), 1);
    QVERIFY(router.stack().first().shell);
    // The key identifies one stack item over time. An unchanged key means the same shell is still
    // there, a different one means it was rebuilt.
    const int shell = router.stack().first().key;

    router.go(QStringLiteral("/cockpit?record_pk=4"));
    QCOMPARE(router.stack().size(), 1);
    QCOMPARE(router.stack().first().key, shell);
    // go() replaces the page inside the shell; the home entry must not stay below the cockpit.
    QCOMPARE(router.stack().first().entries.size(), 1);
    // location() keeps the query and path() drops it, so code that needs the parameters has to use
    // the former.
    QCOMPARE(router.location(), QStringLiteral("/cockpit?record_pk=4"));
    QCOMPARE(router.path(), QStringLiteral("/cockpit"));
    QCOMPARE(router.routeName(), QStringLiteral("cockpit"));

    // Going to a full-screen route discards the shell, so the later return to /home has to create
    // one with a new key.
    router.go(QStringLiteral("/reception/tv"));
    QVERIFY(!router.stack().first().shell);
    router.go(QStringLiteral("/home"));
    QVERIFY(router.stack().first().shell);
    QVERIFY(router.stack().first().key != shell);
}

void TestAppRouter::pushAndPop()
{
    AppRouter router(AppScope::instance());
    QSignalSpy navigated(&router, &AppRouter::navigated);
    router.go(QStringLiteral("/home"));
    const int shell = router.stack().first().key;

    // Inside the shell a push stacks a child page in the same shell.
    router.push(QStringLiteral("/plans?patient_pk=2"));
    QCOMPARE(router.stack().size(), 1);
    QCOMPARE(router.stack().first().key, shell);
    QCOMPARE(router.stack().first().entries.size(), 2);
    QVERIFY(router.canPop());

    // A full-screen route goes above the shell; a shell route pushed from it
    // gets a shell of its own.
    router.push(QStringLiteral("/workspace/5"));
    router.push(QStringLiteral("/cockpit"));
    // The stack is now the first shell with /home and /plans, then the full-screen workspace, then
    // a second shell with /cockpit: three items holding four entries.
    QCOMPARE(router.stack().size(), 3);
    QVERIFY(router.stack().last().shell);
    QVERIFY(router.stack().last().key != shell);

    // The cockpit is the only entry of the second shell, so popping it removes that shell too and
    // uncovers the workspace.
    QVERIFY(router.pop());
    QCOMPARE(router.path(), QStringLiteral("/workspace/5"));
    QVERIFY(router.pop());
    // The page underneath comes back with its query intact and in the shell it was pushed into, as
    // the key on the next line confirms.
    QCOMPARE(router.location(), QStringLiteral("/plans?patient_pk=2"));
    QCOMPARE(router.stack().first().key, shell);
    QVERIFY(router.pop());
    QCOMPARE(router.path(), QStringLiteral("/home"));
    QVERIFY(!router.canPop());
    // The last page cannot be popped: the call reports false and the location stays as it was.
    QVERIFY(!router.pop());
    QCOMPARE(router.path(), QStringLiteral("/home"));
    // One go, three pushes and three successful pops make 7 signals. The refused pop must not emit
    // one.
    QCOMPARE(navigated.size(), 7);
}

// Each location is open to the roles whose navigation shows its entry, or,
// without an entry of its own, the entries of the screens that open it.
void TestAppRouter::whoMayOpenWhat_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("allowed");
    const QStringList clinical{"DENTIST", "SURGEON", "DOCTOR", "HOSPITAL_ADMIN"};
    // NURSE stands for a role that the navigation does not list; it appears in no narrower list,
    // so only locations open to everybody accept it.
    const QStringList everyone =
        clinical + QStringList{"RECEPTIONIST", "CASHIER", "ACCOUNTANT", "DENTAL_LAB", "LABORATORY", "PATIENT", "NURSE"};
    // The union of the roles of /reception/queue and /reception/pos below: DENTIST and SURGEON
    // come from the first, ACCOUNTANT from the second, and the other three are in both. DOCTOR is
    // in neither.
    const QStringList frontDesk{"DENTIST", "SURGEON", "HOSPITAL_ADMIN", "RECEPTIONIST", "CASHIER", "ACCOUNTANT"};
    const QStringList directory = clinical + QStringList{"RECEPTIONIST", "PATIENT"};
    const QStringList patient{"PATIENT"};
    const auto row = [](const char *location, const QStringList &allowed) {
        QTest::newRow(location) << QString::fromLatin1(location) << allowed;
    };
    row("/", everyone);
    row("/splash", everyone);
    row("/login", everyone);
    row("/register", everyone);
    // An unknown location is refused to nobody, so that every role can be shown the error page.
    row("/no-such-screen", everyone);
    row("/profile", everyone);
    row("/home?tab=2", clinical + QStringList{"RECEPTIONIST"});
    row("/reception/queue", {"DENTIST", "SURGEON", "HOSPITAL_ADMIN", "RECEPTIONIST", "CASHIER"});
    row("/reception/pos", {"HOSPITAL_ADMIN", "RECEPTIONIST", "CASHIER", "ACCOUNTANT"});
    row("/reception/tv", frontDesk);
    row("/cockpit?record_pk=2&patient_pk=2", clinical);
    row("/workspace/5", clinical);
    row("/plans?patient_pk=2", clinical);
    row("/advanced-suite", clinical);
    row("/wms", clinical);
    row("/lab-orders", {"DENTIST", "SURGEON", "DOCTOR", "HOSPITAL_ADMIN", "DENTAL_LAB", "LABORATORY"});
    row("/commissions", {"DENTIST", "SURGEON", "DOCTOR", "HOSPITAL_ADMIN", "ACCOUNTANT"});
    row("/catalogs", {"HOSPITAL_ADMIN", "RECEPTIONIST", "CASHIER"});
    row("/directory", directory);
    // The doctor profile, the booking and its confirmation follow the directory's roles, so
    // whoever may open the directory can go through to the ticket.
    row("/doctor/3", directory);
    row("/book?doctorId=3", directory);
    row("/appointment-confirmation", directory);
    row("/telemedicine/room-9", clinical + patient);
    row("/my-appointments", patient);
    row("/payment/4?fee=10", patient);
    row("/dossier", patient);
    row("/emergency-id", patient);
    row("/vitals-tracker", patient);
    row("/family-vault", patient);
    row("/dependent-dossier/2", patient);
    row("/vaccinations", patient);
    row("/pill-reminder", patient);
}

void TestAppRouter::whoMayOpenWhat()
{
    QFETCH(QString, location);
    QFETCH(QStringList, allowed);
    const RouteMatch match = matchRoute(location);
    QStringList entryIds;
    for (const NavDestination &entry : allNavDestinations())
        entryIds.append(entry.id);
    // Every area a route names must be the id of an existing navigation entry, otherwise a
    // misspelt id would go unnoticed. A route that names no areas has nothing to check here.
    for (const QString &area : match.areas)
        QVERIFY2(entryIds.contains(area), qPrintable(area));
    // The same eleven roles as in the list for everyone. A new role has to be added here as well,
    // because names in a row that are missing from this list drop out of the comparison.
    const QStringList roles{"DENTIST",    "SURGEON",    "DOCTOR",     "HOSPITAL_ADMIN", "RECEPTIONIST", "CASHIER",
                            "ACCOUNTANT", "DENTAL_LAB", "LABORATORY", "PATIENT",        "NURSE"};
    QStringList mayOpen;
    for (const QString &role : roles)
        if (roleMayOpen(match, role))
            mayOpen.append(role);
    // Both lists are built by walking the roles in the same order, so the order in which a row
    // writes its roles does not matter.
    QStringList expected;
    for (const QString &role : roles)
        if (allowed.contains(role))
            expected.append(role);
    QCOMPARE(mayOpen, expected);
    // Read as the navigation reads it: no user is a DENTIST, case and blanks do not count.
    QCOMPARE(roleMayOpen(match, std::nullopt), allowed.contains(u"DENTIST"));
    QCOMPARE(roleMayOpen(match, QStringLiteral(" patient ")), allowed.contains(u"PATIENT"));
}

// Where a refused location leaves a signed-in user: the start screen of the
// splash's rule when the role may open it, else the first entry of its
// navigation.
void TestAppRouter::landingByRole_data()
{
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QVariant>("role");  // null: no user record
    QTest::addColumn<QString>("landing");
    QTest::newRow("signed out") << false << QVariant() << "/login";
    QTest::newRow("no user record") << true << QVariant() << "/home";
    QTest::newRow("DENTIST") << true << QVariant("DENTIST") << "/home";
    QTest::newRow("DOCTOR") << true << QVariant("doctor") << "/home";
    QTest::newRow("HOSPITAL_ADMIN") << true << QVariant("HOSPITAL_ADMIN") << "/home";
    QTest::newRow("RECEPTIONIST") << true << QVariant(" Receptionist ") << "/reception/queue";
    QTest::newRow("CASHIER") << true << QVariant("CASHIER") << "/reception/queue";
    // The splash's rule sends this role to /home, which its navigation does not list, so the
    // landing moves on to its first entry, the cash desk.
    QTest::newRow("ACCOUNTANT: the home is not theirs") << true << QVariant("ACCOUNTANT") << "/reception/pos";
    QTest::newRow("DENTAL_LAB") << true << QVariant("DENTAL_LAB") << "/lab-orders";
    QTest::newRow("LABORATORY") << true << QVariant("LABORATORY") << "/lab-orders";
    QTest::newRow("PATIENT") << true << QVariant("PATIENT") << "/dossier";
    QTest::newRow("an unlisted role") << true << QVariant("NURSE") << "/profile";
}

void TestAppRouter::landingByRole()
{
    QFETCH(bool, signedIn);
    QFETCH(QVariant, role);
    QFETCH(QString, landing);
    AuthState state;
    state.isAuthenticated = signedIn;
    // A null role leaves the user unset, which is a different state from a user whose role is an
    // empty text.
    if (!role.isNull()) {
        UserProfile user;
        user.role = role.toString();
        state.user = user;
    }
    QCOMPARE(landingLocation(state), landing);
    // The landing must itself be open to the role, or the user would be refused again on arrival.
    // Signed-out rows are exempt, as they have no role to test.
    QVERIFY(!signedIn || roleMayOpen(matchRoute(landing), signedInRole(state)));
}

// Needs no window system: screens appear in these tests only as names, and none is created.
QTEST_GUILESS_MAIN(TestAppRouter)
#include "tst_app_router.moc"
