// The dentist directory and doctor profile, and the patient's appointment
// list: how replies are read, the filter, the cards' texts and links (a name
// with "&" survives the route), one directory load per run and the reset at
// a change of user.
#include <QSignalSpy>
#include <QTest>

#include "booking_environment.h"
#include "reception/booking/dentist_directory.h"
#include "reception/booking/my_appointments_provider.h"
#include "shell/router/app_router.h"

namespace {
// Shared by the canned replies and the request counts, so a test counts requests on the same path
// it has answered.
const QString directoryPath = QStringLiteral("/api/catalog/doctors/");
const QString recordPath = QStringLiteral("/api/patient/my-health-record/");
}

// Qt Test runs the private slots as tests: a slot named x_data() fills a table and x() runs once
// per row of it. init() and cleanup() wrap each of those runs, so rows don't build on one another.
class DirectoryTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests but started and stopped around each run. The counts rely on this:
    // directoryLifetime() expects exactly 1 request although other tests use the same path.
    BookingEnvironment env;

private slots:
    // A failed QVERIFY here keeps Qt Test from running the test body, so no test works against an
    // environment that did not start.
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    // Search text and specialty chip must both let a doctor through. The rows vary one of the two
    // at a time, so a wrong result points to the condition that broke.
    void filter_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("specialty");
        QTest::addColumn<bool>("shown");
        const QString ali = R"({"full_name":"Dr. Ali","specialization":"implantology"})";
        QTest::newRow("name contains, any case") << ali << "ALI"
                                                 << "all" << true;
        // "ali" sits in the middle of "Khalil", so a match need not begin a word. This doctor has
        // "name" instead of "full_name", which shows that the search falls back to that key.
        QTest::newRow("inside another name") << QString(R"({"name":"Khalil"})") << "ali"
                                             << "all" << true;
        // The chip is "all" and lets the doctor pass, so the search alone must hide him: "ali"
        // stands in both specialty keys but not in "Dr. Omar".
        QTest::newRow("specialty text is not searched")
            << QString(R"({"full_name":"Dr. Omar","specialization":"ali","specialization_display":"ali"})") << "ali"
            << "all" << false;
        // Three blanks trim to an empty query, which matches any name; the chip alone then
        // decides.
        QTest::newRow("blanks only: every doctor of the chip") << ali << "   "
                                                               << "implantology" << true;
        QTest::newRow("query trimmed") << ali << "  ali "
                                       << "implantology" << true;
        // The empty search passes, so the refusal comes from the chip: implantology is not
        // endodontics.
        QTest::newRow("another chip") << ali << ""
                                      << "endodontics" << false;
        // This row and the next are a pair: a doctor without a specialty is listed under "all" and
        // hidden under a named chip.
        QTest::newRow("without specialty under all") << QString(R"({"full_name":"Dr. Huda"})") << ""
                                                     << "all" << true;
        QTest::newRow("without specialty under a chip") << QString(R"({"full_name":"Dr. Huda"})") << ""
                                                        << "pediatric" << false;
        QTest::newRow("Arabic name") << QString(R"({"full_name":"د. علي"})") << "علي"
                                     << "all" << true;
    }

    void filter()
    {
        QFETCH(QString, doctor);
        QFETCH(QString, search);
        QFETCH(QString, specialty);
        QFETCH(bool, shown);
        QCOMPARE(matchesDirectoryFilter(Json::parse(doctor.toStdString()), search, specialty), shown);
    }

    // An empty profile column stands for a card without links. cards() then expects the booking
    // link to be empty as well.
    void cards_data()
    {
        QTest::addColumn<QString>("doctor");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("specialty");
        QTest::addColumn<QString>("profile");
        QTest::newRow("whole fee") << QString(R"({"id":7,"consultation_fee":7000,"specialization":"implantology"})")
                                   << "7000 YER"
                                   << "implantology"
                                   << "/doctor/7";
        // The fee is printed in the form the reply used: 7000 gives "7000 YER", 7000.0 gives
        // "7000.0 YER". An id sent as the text "7" still makes the link /doctor/7.
        QTest::newRow("real fee as sent, display specialty first") << QString(
            R"({"id":"7","consultation_fee":7000.0,"specialization_display":"زراعة","specialization":"implantology"})")
                                                                   << "7000.0 YER"
                                                                   << "زراعة"
                                                                   << "/doctor/7";
        // A null fee counts as missing and takes the default text. That default has a thousands
        // separator, which fees taken from a reply don't get.
        QTest::newRow("no fee, no specialty") << QString(R"({"id":3,"consultation_fee":null})") << "5,000 YER"
                                              << "طب وجراحة الأسنان"
                                              << "/doctor/3";
        // Without a usable id there is nothing to link to, but the card is still built with its
        // default texts.
        QTest::newRow("no id: no links") << QString(R"({"full_name":"Dr. X"})") << "5,000 YER"
                                         << "طب وجراحة الأسنان"
                                         << "";
        QTest::newRow("unreadable id: no links") << QString(R"({"id":"abc"})") << "5,000 YER"
                                                 << "طب وجراحة الأسنان"
                                                 << "";
    }

    void cards()
    {
        QFETCH(QString, doctor);
        QFETCH(QString, fee);
        QFETCH(QString, specialty);
        QFETCH(QString, profile);
        const DoctorCardRow card = doctorCard(Json::parse(doctor.toStdString()));
        QCOMPARE(card.feeText, fee);
        QCOMPARE(card.specialty, specialty);
        QCOMPARE(card.profileLocation, profile);
        // Both links stand or fall together. The content of the booking link is checked in
        // nameSurvivesTheRoute().
        QCOMPARE(card.bookLocation.isEmpty(), profile.isEmpty());
    }

    // A name with "&", "+", "#" and blanks reaches the booking screen whole.
    void nameSurvivesTheRoute()
    {
        // Unescaped in a URL, "&" would split the arguments, "#" would start the fragment and "+"
        // could come back as a blank. The two blanks at the end show that the name isn't trimmed
        // either.
        const QString name = QStringLiteral("د. علي & سارة + Co #1  ");
        const DoctorCardRow card = doctorCard(Json{{"id", 12}, {"full_name", name.toStdString()}});
        // Goes through the real router, so building the link and reading it are checked against
        // each other instead of against a fixed encoded string.
        const RouteMatch match = appRouter().match(card.bookLocation);
        QCOMPARE(match.name, QStringLiteral("book_appointment"));
        QCOMPARE(match.arguments.value("doctorId").toLongLong(), 12);
        QCOMPARE(match.arguments.value("doctorName").toString(), name);
        QCOMPARE(appRouter().match(card.profileLocation).arguments.value("doctorId").toLongLong(), 12);
    }

    void directoryReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("doctors");
        // The list may come as data.results or, as in the next row, as data itself.
        QTest::newRow("results") << 200 << QByteArray(R"({"status":"success","data":{"results":[{"id":1},{"id":2}]}})")
                                 << false << 2;
        QTest::newRow("data a list") << 200 << QByteArray(R"({"status":"success","data":[{"id":1}]})") << false << 1;
        QTest::newRow("empty") << 200 << QByteArray(R"({"status":"success","data":[]})") << false << 0;
        // One bad element empties the whole list without counting as a failed load. The
        // appointment list is stricter: there the same kind of reply fails, see
        // appointmentReplies_data().
        QTest::newRow("an element not an object")
            << 200 << QByteArray(R"({"status":"success","data":[{"id":1},2]})") << false << 0;
        // HTTP 200 alone is not enough: an envelope without "status" is a failed load, even though
        // its data could be read.
        QTest::newRow("no status") << 200 << QByteArray(R"({"data":[{"id":1}]})") << true << 0;
        QTest::newRow("500") << 500 << QByteArray() << true << 0;
    }

    void directoryReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        QFETCH(int, doctors);
        // Registered before the controller exists, so the answer is in place whenever its load
        // starts.
        env.on("GET", directoryPath, status, body);
        DentistDirectoryController directory;
        QVERIFY(runUntil([&] { return !directory.load()->isLoading(); }));
        // The size alone can't tell an empty directory from a broken one: four rows expect 0
        // doctors, and two of those are failures.
        QCOMPARE(directory.load()->failed(), failed);
        QCOMPARE(directory.cards().size(), doctors);
    }

    // Loaded once per run; search and chips filter the kept list; a change
    // of user loads the next user's list.
    void directoryLifetime()
    {
        // Doctor 2 has no specialty on purpose: the implantology chip leaves 1 of the 2, and a
        // search for "mona" finds a doctor that chip would hide.
        env.on(
            "GET", directoryPath, 200,
            R"({"status":"success","data":[{"id":1,"full_name":"Dr. Ali","specialization":"implantology"},{"id":2,"full_name":"Dr. Mona"}]})");
        // Held by pointer so that it can be destroyed halfway, as when the screen closes.
        auto first = std::make_unique<DentistDirectoryController>();
        QVERIFY(runUntil([&] { return first->cards().size() == 2; }));
        first->setProperty("specialty", QStringLiteral("implantology"));
        QCOMPARE(first->cards().size(), 1);
        first.reset();
        DentistDirectoryController second;
        second.setProperty("search", QStringLiteral("mona"));
        // Checked without waiting, so the card can only come from the list that outlived the first
        // controller. It also shows that the chip was not carried over: with implantology still
        // set, Dr. Mona would be filtered out and the size would be 0.
        QCOMPARE(second.cards().size(), 1);
        // Gives a second request, if one was wrongly sent, time to arrive before the count is
        // read.
        QTest::qWait(20);
        QCOMPARE(env.count(directoryPath), 1);

        // Must be in place before the reset, because the reset leads to a new load.
        env.on("GET", directoryPath, 200, R"({"status":"success","data":[]})");
        AppScope::instance().resetUserData();
        // Read before the event loop runs again: the previous user's doctors must be gone at once,
        // not when the next reply arrives. With the old list kept, the search would still find Dr.
        // Mona here.
        QVERIFY(second.cards().isEmpty());
        // The count covers the whole test: one request before the reset and one after. Waiting for
        // it as well as for the end of loading makes sure the second load took place.
        QVERIFY(runUntil([&] { return env.count(directoryPath) == 2 && !second.load()->isLoading(); }));
        QVERIFY(second.cards().isEmpty());
    }

    // A profile is loaded while its screen is open; a failed load is an error
    // (with a retry), not a made-up doctor; missing keys take their defaults.
    void profile()
    {
        env.on("GET", QStringLiteral("/api/public/doctors/7/schedules/"), 200,
               R"({"status":"success","data":{"full_name":"د. منى & علي","consultation_fee":8000}})");
        // A list where the profile object is expected, so this reply fails in spite of its success
        // status.
        env.on("GET", QStringLiteral("/api/public/doctors/8/schedules/"), 200, R"({"status":"success","data":[]})");
        auto screen = std::make_unique<DoctorProfileController>();
        screen->setDoctorId(7);
        // Called by hand since no QML engine creates the controller here. As in QML, the
        // properties are set first and completion follows, so the id is known by then.
        screen->componentComplete();
        QVERIFY(runUntil([&] { return screen->load()->loaded(); }));
        const QVariantMap card = screen->card();
        QCOMPARE(card.value("feeText").toString(), QStringLiteral("8000 YER"));
        // The profile's default specialty is worded differently from the directory card's in
        // cards_data(); the two texts are not interchangeable.
        QCOMPARE(card.value("specialty").toString(), QStringLiteral("طب وجراحة الفم والأسنان"));
        QCOMPARE(card.value("centre").toString(), QString());
        QCOMPARE(appRouter().match(screen->bookLocation()).arguments.value("doctorName").toString(),
                 QStringLiteral("د. منى & علي"));

        // A new id on an open screen starts another load. The wait below depends on isLoading()
        // being true as soon as the id is set; otherwise it would end at once on the state of
        // doctor 7.
        screen->setDoctorId(8);
        QVERIFY(runUntil([&] { return !screen->load()->isLoading(); }));
        QVERIFY(screen->load()->failed());
        QCOMPARE(screen->load()->errorText(), QStringLiteral("تعذر تحميل ملف الطبيب"));
        screen.reset();
        DoctorProfileController again;
        again.setDoctorId(7);
        again.componentComplete();
        QVERIFY(runUntil([&] { return again.load()->loaded(); }));
        // Two requests for two screens: unlike the directory, a profile is not kept once its
        // controller is gone.
        QCOMPARE(env.count(QStringLiteral("/api/public/doctors/7/schedules/")), 2);
    }

    void appointmentReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<int>("cards");
        QTest::newRow("two") << QByteArray(R"({"status":"success","data":{"appointments":[{"id":1},{"id":2}]}})")
                             << false << 2;
        // A missing "appointments" key means that the patient has none. The next row differs: a
        // key that is there but holds no list is a failure.
        QTest::newRow("data without appointments: empty")
            << QByteArray(R"({"status":"success","data":{}})") << false << 0;
        QTest::newRow("appointments not a list")
            << QByteArray(R"({"status":"success","data":{"appointments":{}}})") << true << 0;
        // The whole reply is refused instead of showing the one readable appointment, so the
        // patient doesn't take a partial list for the full one.
        QTest::newRow("an element not an object")
            << QByteArray(R"({"status":"success","data":{"appointments":[{"id":1},"x"]}})") << true << 0;
        QTest::newRow("not success") << QByteArray(R"({"status":"error","message":"لا يوجد ملف"})") << true << 0;
    }

    void appointmentReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, failed);
        QFETCH(int, cards);
        env.on("GET", recordPath, 200, body);
        MyAppointmentsProvider &appointments = myAppointmentsProvider();
        // No reply can have been handled yet, so the list must read as empty while it loads.
        QVERIFY(appointments.cards().isEmpty());
        QVERIFY(runUntil([&] { return !appointments.isLoading(); }));
        QCOMPARE(appointments.failed(), failed);
        QCOMPARE(appointments.cards().size(), cards);
    }

    void appointmentCards_data()
    {
        QTest::addColumn<QString>("appointment");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QString>("payment");
        QTest::newRow("full") << QString(R"({"id":57,"status_display":"مؤكد","status":"confirmed"})")
                              << "موعد \u2066#57\u2069"
                              << "مؤكد"
                              << "/telemedicine/57"
                              << "/payment/57";
        // Without a display text the raw status is shown. The id is the text "58", and being
        // numeric it still gets a payment link.
        QTest::newRow("status without display")
            << QString(R"({"id":"58","status":"scheduled"})") << "موعد \u2066#58\u2069"
            << "scheduled"
            << "/telemedicine/58"
            << "/payment/58";
        QTest::newRow("no id: no room, no payment") << QString(R"({})") << "موعد \u2066#—\u2069"
                                                    << "مجدول"
                                                    << ""
                                                    << "";
        // The room link takes any text as id once it is percent-encoded: "/" becomes %2F and the
        // blank %20, so the id stays one path segment. The payment link needs a number and is left
        // out.
        QTest::newRow("text id: room encoded, no payment")
            << QString(R"({"id":"TM/9 a"})") << "موعد \u2066#TM/9 a\u2069"
            << "مجدول"
            << "/telemedicine/TM%2F9%20a"
            << "";
        // ".." has no character that percent-encoding would change, and as a path segment it means
        // the parent. The id is therefore shown in the number text but gets no room link.
        QTest::newRow("dot id: nothing") << QString(R"({"id":".."})") << "موعد \u2066#..\u2069"
                                         << "مجدول"
                                         << ""
                                         << "";
    }

    void appointmentCards()
    {
        QFETCH(QString, appointment);
        QFETCH(QString, number);
        QFETCH(QString, status);
        QFETCH(QString, room);
        QFETCH(QString, payment);
        const MyAppointmentCard card = appointmentCard(Json::parse(appointment.toStdString()));
        QCOMPARE(card.numberText, number);
        QCOMPARE(card.status, status);
        QCOMPARE(card.roomLocation, room);
        QCOMPARE(card.paymentLocation, payment);
        // No row has a date, time or doctor, so each card must show the same placeholders.
        QCOMPARE(card.dateLine, QStringLiteral("التاريخ: \u2066--\u2069 • الوقت: \u2066--:--\u2069"));
        QCOMPARE(card.doctorLine, QStringLiteral("الطبيب: د. استشاري الأسنان"));
        if (!room.isEmpty())
            QCOMPARE(appRouter().match(room).name, QStringLiteral("telemedicine_room"));
        // Reads the id back out of the number text. The word, its blank, the isolate mark and "#"
        // take 7 characters, so mid(7) leaves "57" plus the closing mark, which chopped(1)
        // removes.
        if (!payment.isEmpty())
            QCOMPARE(appRouter().match(payment).arguments.value("appointmentId").toLongLong(),
                     card.numberText.mid(7).chopped(1).toLongLong());
    }

    // Kept for the run; gone at sign-out, the next user's list after a sign-in.
    void appointmentsFollowTheUser()
    {
        env.on("GET", recordPath, 200,
               R"({"status":"success","data":{"appointments":[{"id":1,"doctor_name":"د. أ"}]}})");
        MyAppointmentsProvider &appointments = myAppointmentsProvider();
        QVERIFY(runUntil([&] { return appointments.cards().size() == 1; }));
        QCOMPARE(env.count(recordPath), 1);

        // Registered before the resets, so a reload meets the next user's list. It has two entries
        // against one before, so the size tells the lists apart.
        env.on("GET", recordPath, 200, R"({"status":"success","data":{"appointments":[{"id":2},{"id":3}]}})", 100);
        AppScope::instance().resetUserData();  // sign-out
        // Must hold straight after the reset, with no event loop in between, or the next user
        // could see the previous one's appointments.
        QVERIFY(appointments.cards().isEmpty());
        AppScope::instance().resetUserData();  // another user's sign-in
        QVERIFY(appointments.cards().isEmpty());
        QVERIFY(runUntil([&] { return appointments.cards().size() == 2; }));
        // The reply's order is kept: id 2 came first and is the first card.
        QCOMPARE(appointments.cards().first().numberText, QStringLiteral("موعد \u2066#2\u2069"));
    }
};

// Supplies main() with an application object and event loop, which the waits need. The class is
// declared in a .cpp file, so its moc output has to be included below it.
QTEST_MAIN(DirectoryTest)
#include "tst_directory.moc"
