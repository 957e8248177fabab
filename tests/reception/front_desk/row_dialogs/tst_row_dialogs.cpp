// The front desk's row dialogs against the fake backend: the walk-in
// registration's phone, bodies, replies and cockpit link; the triage vitals'
// reading of typed numbers and their body; the quick edit's and insurance
// check's encoded ids and the hub rule; the follow-up's records, its
// picker's range and the links it opens.
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "core/app_scope.h"
#include "data/patient_links.h"
#include "front_desk_environment.h"
#include "net/client_links.h"
#include "reception/front_desk/follow_up_controller.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/insurance_check_controller.h"
#include "reception/front_desk/patient_quick_edit.h"
#include "reception/front_desk/quick_add_patient_controller.h"
#include "reception/front_desk/reception_launchers.h"
#include "reception/front_desk/triage_vitals_controller.h"
#include "task_outcome.h"
#include "ui/locale_notifier.h"
#include "ui/navigation.h"
#include "ui/overlays.h"
#include "ui/snack_bar.h"

namespace {
// Stands in for the application's router: records where it was sent, and
// refuses the locations of `refusedPaths` as a role's route table does.
class FakeRouter : public Navigation
{
    Q_OBJECT
public:
    // go() and push() both append here and drop their extra value, so a test sees where the router
    // was sent and in what order, but not by which of the two.
    QStringList locations;
    QStringList refusedPaths;
    void go(const QString &location, const QVariant &) override { locations.append(location); }
    void push(const QString &location, const QVariant &) override { locations.append(location); }
    bool pop() override { return false; }
    bool canPop() const override { return false; }
    // The query is cut off before the lookup, so "/cockpit?record_pk=7" is refused when
    // refusedPaths holds "/cockpit". Entries therefore have to be written without a query.
    bool mayOpen(const QString &location) const override
    {
        return !refusedPaths.contains(location.section(QLatin1Char('?'), 0, 0));
    }
};

// Answers every request with a success envelope and keeps its request line
// exactly as it was sent.
class RequestLineServer : public QTcpServer
{
public:
    QByteArrayList lines;

protected:
    // Takes over the connection's descriptor directly instead of queueing it for
    // nextPendingConnection(). The socket is a child of the server, so it lives at most as long as
    // the server a test keeps on its stack.
    void incomingConnection(qintptr handle) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // readyRead can fire before the first line is complete and again when a body follows
            // the headers. The first check waits for a whole line; the "answered" property keeps a
            // later signal from recording a header as a request line or sending a second reply.
            if (!socket->canReadLine() || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            lines.append(socket->readLine().trimmed());
            const QByteArray body = R"({"status":"success","data":{}})";
            // Content-Length tells the client where the body ends, and "Connection: close" makes
            // it open a new connection for its next request. That matters because a socket here
            // answers once: a second request on the same one would wait without a reply.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // Closes only after the bytes written above have gone out, so the reply isn't cut
            // short.
            socket->disconnectFromHost();
        });
    }
};

// The single-digit hour and minute and the spare 30 seconds are there to show the format: the
// appointment has to carry "09:05", padded and without seconds.
const QDateTime fixedNow(QDate(2026, 12, 16), QTime(9, 5, 30));

// Gives the body of the latest request to the path, or an empty array when none arrived, so a
// comparison then fails with a readable difference instead of reading past the end of an empty
// list.
QByteArray bodyTo(FakeBackend &backend, const QString &path)
{
    const auto sent = backend.requestsTo(path);
    return sent.isEmpty() ? QByteArray() : sent.last().body;
}

const QString patientsPath = QStringLiteral("/api/patients/");
const QString appointmentsPath = QStringLiteral("/api/appointments/");
}

class TestRowDialogs : public QObject
{
    Q_OBJECT
    FrontDeskEnvironment env;

    // Looked up on each call because env.start() and env.stop() clear the scope; a reference kept
    // from one test would not outlive it.
    SnackBar &snackBar() { return AppScope::instance().get<SnackBar>(); }

private slots:
    // Qt Test runs init() and cleanup() around each data row too, not just around each function.
    // Every row thus starts with a new backend without recorded requests, a cleared scope and
    // nothing left in the snack bar by the row before.
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    // The rows pin the order of the steps. Everything but digits goes first, then one prefix:
    // "+967 77-123-4567" becomes 967771234567 and then 771234567. Just one prefix is removed, so
    // 00967771234567 loses a single zero and keeps its code. The code is cut by its digits and not
    // by the length of the number, which is why the nine digits 967123456 shrink to 123456.
    void walkInPhoneIsNormalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("country code") << "967771234567"
                                      << "771234567";
        QTest::newRow("leading zero") << "0771234567"
                                      << "771234567";
        QTest::newRow("two zeros keep the code") << "00967771234567"
                                                 << "0967771234567";
        QTest::newRow("nine digits starting 967") << "967123456"
                                                  << "123456";
        QTest::newRow("signs and blanks") << " +967 77-123-4567 "
                                          << "771234567";
        QTest::newRow("plain") << "731234567"
                               << "731234567";
    }
    void walkInPhoneIsNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QCOMPARE(walkInPhone(typed), sent);
    }

    void walkInSendsThePatientThenTheAppointment()
    {
        // The reply's name differs from the typed one, so the later checks can tell which of them
        // is used. The two ids also differ in type: 12 is a number and "40" below is text, and
        // both have to be accepted.
        env.backend->on("POST", patientsPath, ScriptedReply::json(201, R"({"id":12,"full_name":"سارة & علي"})"));
        env.backend->on("POST", appointmentsPath,
                        ScriptedReply::json(201, R"({"status":"success","data":{"id":"40"}})"));
        FakeRouter router;
        QuickAddPatientController controller;
        controller.setRouter(&router);
        // Without a fixed clock the date and time in the appointment's body would change with each
        // run.
        controller.setClock([] { return fixedNow; });
        QSignalSpy closing(&controller, &DialogController::closeRequested);

        // The name and the allergy are typed with blanks around them and another field is only
        // blanks. The bodies below show the result: trimmed texts, a null age and an empty
        // address. The closing true asks for the appointment as well.
        const auto done =
            settle(controller.registerTask({QStringLiteral(" سارة "), QStringLiteral("0771234567"), QStringLiteral("F"),
                                            QStringLiteral("  "), QStringLiteral("  بنسلين "), QString(), true}));
        QCOMPARE(done.value, true);

        // Counts the requests to all paths, so an extra call anywhere would fail here. The order
        // matters because the appointment's body needs the id from the patient's reply.
        const auto sent = env.backend->requests();
        QCOMPARE(int(sent.size()), 2);
        QCOMPARE(sent[0].path, patientsPath);
        QCOMPARE(sent[1].path, appointmentsPath);
        // Bodies are compared byte for byte, so the order of the keys counts as well as their
        // values. The phone goes out under two keys, without its country code, which has a key of
        // its own. In the appointment that follows, the allergy is added to the complaint as a
        // warning.
        QCOMPARE(sent[0].body,
                 QByteArray(R"({"full_name":"سارة","phone_number":"771234567","phone":"771234567",)"
                            R"("phone_code":"+967","gender":"F","age":null,"address":"",)"
                            R"("allergies":"بنسلين"})"));
        // The server's name is the one used from here on.
        QCOMPARE(sent[1].body,
                 QByteArray(R"({"patient_id":"12","patient_name":"سارة & علي",)"
                            R"("patient_phone":"771234567","date":"2026-12-16","time":"09:05",)"
                            "\"chief_complaint\":\"كشفية أسنان فورية (تنبيه: بنسلين)\",\"status\":\"waiting\"}"));

        QCOMPARE(closing.size(), 1);
        QCOMPARE(snackBar().text(),
                 QStringLiteral("تم فتح الملف الطبي للمريض \"سارة & علي\" وإدراجه بطابور اليوم بنجاح!"));
        QCOMPARE(snackBar().colour(), SnackBar::successColour());
        // The two escapes are Unicode's left-to-right isolate and its end. They keep "360°" in
        // reading order inside the right-to-left label.
        QCOMPARE(snackBar().actionLabel(), QStringLiteral("مخطط الأسنان \u2066360°\u2069"));
        QCOMPARE(snackBar().durationMs(), 0);
        // Presses the action to see where it leads. record_pk is the appointment's id and
        // patient_pk the patient's. The name is percent-encoded: its blank becomes %20 and its "&"
        // %26, which would otherwise start a new query parameter.
        snackBar().triggerAction();
        QCOMPARE(router.locations,
                 QStringList{QStringLiteral("/cockpit?record_pk=40&patient_pk=12&name="
                                            "%D8%B3%D8%A7%D8%B1%D8%A9%20%26%20%D8%B9%D9%84%D9%8A")});
    }

    // Each row scripts both replies and says what the user ends up with. An empty banner means the
    // registration went through. An appointmentStatus of 0 means no reply is scripted because no
    // appointment should be sent. snacks holds pairs in the order shown, and an empty location
    // means that pressing the action leads nowhere.
    void walkInReplies_data()
    {
        QTest::addColumn<int>("patientStatus");
        QTest::addColumn<QByteArray>("patientReply");
        QTest::addColumn<bool>("enqueue");
        QTest::addColumn<int>("appointmentStatus");
        QTest::addColumn<QByteArray>("appointmentReply");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<int>("appointmentsSent");
        QTest::addColumn<QStringList>("snacks");  // text, then its action label
        QTest::addColumn<QString>("location");

        const QString queued = QStringLiteral("تم فتح الملف الطبي للمريض \"Huda\" وإدراجه بطابور اليوم بنجاح!");
        const QString notQueued = QStringLiteral("تم فتح الملف الطبي للمريض \"Huda\" بنجاح!");
        const QString action = QuickAddPatientController::cockpitActionLabel();
        // A 201 counts as success although the reply has no status, and the id is found inside
        // "data" as well as at the top level, as in later rows.
        QTest::newRow("201 without status")
            << 201 << QByteArray(R"({"data":{"id":7}})") << true << 201
            << QByteArray(R"({"status":"success","data":{"id":70}})") << QString() << 1 << QStringList{queued, action}
            << "/cockpit?record_pk=70&patient_pk=7&name=Huda";
        QTest::newRow("400 with a message")
            << 400 << QByteArray(R"({"message":"الرقم مسجل مسبقاً"})") << true << 0 << QByteArray()
            << QStringLiteral("الرقم مسجل مسبقاً") << 0 << QStringList{} << QString();
        QTest::newRow("400 without one") << 400 << QByteArray("{}") << true << 0 << QByteArray()
                                         << QStringLiteral("فشل تسجيل المريض") << 0 << QStringList{} << QString();
        // A message that is empty, only blanks or null must not reach the banner as an empty
        // error; the general text takes its place. Each form is tried twice, as a 400 and as a 200
        // that reports an error.
        for (const char *blank : {R"({"message":""})", R"({"message":"  ","error":""})", R"({"message":null})"}) {
            QTest::addRow("400 blank: %s", blank)
                << 400 << QByteArray(blank) << true << 0 << QByteArray() << QStringLiteral("فشل تسجيل المريض") << 0
                << QStringList{} << QString();
            // Puts the status in front of the existing key: {"message":""} becomes
            // {"status":"error","message":""}. Each text has a single opening brace, so the
            // replacement happens once.
            QTest::addRow("200 refusal blank: %s", blank)
                << 200 << QByteArray(blank).replace("{", R"({"status":"error",)") << true << 0 << QByteArray()
                << QStringLiteral("فشل تسجيل المريض") << 0 << QStringList{} << QString();
        }
        QTest::newRow("400 with only an error")
            << 400 << QByteArray(R"({"error":"phone taken"})") << true << 0 << QByteArray()
            << QStringLiteral("phone taken") << 0 << QStringList{} << QString();
        QTest::newRow("200 refusal with only an error")
            << 200 << QByteArray(R"({"status":"error","error":"phone taken"})") << true << 0 << QByteArray()
            << QStringLiteral("phone taken") << 0 << QStringList{} << QString();
        QTest::newRow("200 that says it failed")
            << 200 << QByteArray(R"({"status":"error","message":"مرفوض"})") << true << 0 << QByteArray()
            << QStringLiteral("مرفوض") << 0 << QStringList{} << QString();
        // The patient already exists when the appointment fails, so the dialog still closes. Two
        // snacks follow: first the failure, then the confirmation that doesn't mention the queue.
        // Without an appointment id, record_pk falls back to the patient's id, 7.
        QTest::newRow("failed appointment keeps the patient")
            << 201 << QByteArray(R"({"id":7})") << true << 500 << QByteArray("{}") << QString() << 1
            << QStringList{QuickAddPatientController::enqueueFailedText(), QString(), notQueued, action}
            << "/cockpit?record_pk=7&patient_pk=7&name=Huda";
        // The appointment's id is read from "data" in a success envelope. Here 70 stands at the
        // top level beside the status "waiting", so it isn't used and the link carries 7 twice,
        // yet the patient still counts as queued.
        QTest::newRow("appointment without a usable id")
            << 201 << QByteArray(R"({"id":7})") << true << 201 << QByteArray(R"({"id":70,"status":"waiting"})")
            << QString() << 1 << QStringList{queued, action} << "/cockpit?record_pk=7&patient_pk=7&name=Huda";
        // An id that isn't an integer can't make a cockpit link. The appointment is still sent and
        // the confirmation still shown, but without an action, even though the appointment itself
        // has the usable id 70.
        QTest::newRow("no integer id") << 201 << QByteArray(R"({"id":"P-9","patient_id":"P-9"})") << true << 201
                                       << QByteArray(R"({"status":"success","data":{"id":70}})") << QString() << 1
                                       << QStringList{queued, QString()} << QString();
        // With enqueue false no appointment is sent, and the confirmation leaves the queue out.
        QTest::newRow("enqueue cleared") << 201 << QByteArray(R"({"id":7})") << false << 0 << QByteArray() << QString()
                                         << 0 << QStringList{notQueued, action}
                                         << "/cockpit?record_pk=7&patient_pk=7&name=Huda";
    }
    void walkInReplies()
    {
        QFETCH(int, patientStatus);
        QFETCH(QByteArray, patientReply);
        QFETCH(bool, enqueue);
        QFETCH(int, appointmentStatus);
        QFETCH(QByteArray, appointmentReply);
        QFETCH(QString, banner);
        QFETCH(int, appointmentsSent);
        QFETCH(QStringList, snacks);
        QFETCH(QString, location);

        env.backend->on("POST", patientsPath, ScriptedReply::json(patientStatus, patientReply));
        if (appointmentStatus)
            env.backend->on("POST", appointmentsPath, ScriptedReply::json(appointmentStatus, appointmentReply));
        FakeRouter router;
        QuickAddPatientController controller;
        controller.setRouter(&router);
        QSignalSpy closing(&controller, &DialogController::closeRequested);
        settle(controller.registerTask({QStringLiteral("Huda"), QStringLiteral("771234567"), QStringLiteral("M"),
                                        QString(), QString(), QString(), enqueue}));

        QCOMPARE(controller.errorText(), banner);
        // After a success the controller stays busy, so a dialog that is on its way out can't send
        // the same patient again. After a refusal it is free, so the user can correct the form and
        // retry.
        QCOMPARE(controller.busy(), banner.isEmpty());
        QCOMPARE(int(env.backend->requestsTo(appointmentsPath).size()), appointmentsSent);
        QCOMPARE(closing.size(), snacks.isEmpty() ? 0 : 1);
        // The snack bar shows one message at a time, and dismiss() brings up the next. The loop
        // moves by a text and its label, and leaves the last message up because its action is
        // pressed below.
        for (qsizetype i = 0; i < snacks.size(); i += 2) {
            QCOMPARE(snackBar().text(), snacks[i]);
            QCOMPARE(snackBar().actionLabel(), snacks[i + 1]);
            if (i + 2 < snacks.size())
                snackBar().dismiss();
        }
        if (snacks.isEmpty())
            QVERIFY(!snackBar().showing());
        // Also run for the rows without a message or an action, where it must not navigate.
        snackBar().triggerAction();
        QCOMPARE(router.locations, location.isEmpty() ? QStringList() : QStringList{location});
    }

    // The confirmation offers the cockpit only to a role that may open it:
    // a receptionist's goes without the action, and times out as a plain one.
    void walkInOffersTheCockpitOnlyWhereItLeads_data()
    {
        QTest::addColumn<bool>("mayOpenCockpit");
        QTest::newRow("dentist") << true;
        QTest::newRow("receptionist") << false;
    }
    // The same registration runs for both roles; what differs is whether the router's mayOpen()
    // accepts the cockpit. A refusal takes away the label and gives the snack its default duration
    // in place of 0, and pressing the missing action goes nowhere.
    void walkInOffersTheCockpitOnlyWhereItLeads()
    {
        QFETCH(bool, mayOpenCockpit);
        env.backend->on("POST", patientsPath, ScriptedReply::json(201, R"({"id":7})"));
        FakeRouter router;
        if (!mayOpenCockpit)
            router.refusedPaths = {QStringLiteral("/cockpit")};
        QuickAddPatientController controller;
        controller.setRouter(&router);
        QCOMPARE(settle(controller.registerTask({QStringLiteral("Huda"), QStringLiteral("771234567"),
                                                 QStringLiteral("M"), QString(), QString(), QString(), false}))
                     .value,
                 true);

        QCOMPARE(snackBar().text(), QStringLiteral("تم فتح الملف الطبي للمريض \"Huda\" بنجاح!"));
        QCOMPARE(snackBar().actionLabel(),
                 mayOpenCockpit ? QuickAddPatientController::cockpitActionLabel() : QString());
        QCOMPARE(snackBar().durationMs(), mayOpenCockpit ? 0 : SnackBar::defaultDurationMs);
        snackBar().triggerAction();
        QCOMPARE(router.locations,
                 mayOpenCockpit ? QStringList{QStringLiteral("/cockpit?record_pk=7&patient_pk=7&name=Huda")}
                                : QStringList());
    }

    // Deletes the controller while its task is waiting for the patient's reply. The task has to go
    // on without touching the controller: it still sends the appointment and ends with true, while
    // the close signal and the snack are left out.
    void walkInClosedMeanwhileStillQueuesButShowsNothing()
    {
        // The 200 ms delay keeps the first registration running while the second press and the
        // deletion below take place.
        env.backend->on("POST", patientsPath, ScriptedReply::json(201, R"({"id":7})", 200));
        env.backend->on("POST", appointmentsPath, ScriptedReply::json(201, R"({"status":"success","data":{"id":8}})"));
        auto *controller = new QuickAddPatientController;
        QSignalSpy closing(controller, &DialogController::closeRequested);
        // The task starts running at the call, before anything waits for it, so it is already
        // under way when the second press comes. The fields left out take their defaults, which
        // have to include queueing, as one appointment is expected at the end.
        auto task = controller->registerTask({QStringLiteral("Huda"), QStringLiteral("771234567")});
        // A second press while the first runs sends nothing.
        QCOMPARE(settle(controller->registerTask({QStringLiteral("Huda"), QStringLiteral("771234567")})).value, false);
        // Hidden first and deleted second, while the task is still held. Settling the task
        // afterwards shows that it can finish without its controller.
        controller->setShown(false);
        delete controller;
        QCOMPARE(settle(std::move(task)).value, true);
        QCOMPARE(int(env.backend->requestsTo(patientsPath).size()), 1);
        QCOMPARE(int(env.backend->requestsTo(appointmentsPath).size()), 1);
        QCOMPARE(closing.size(), 0);
        QVERIFY(!snackBar().showing());
    }

    // Opens the dialog twice and closes it once with true, as after a registration, and once with
    // an empty value, as when it is dismissed. The opener's callback may run for the first alone,
    // so the count ends at 1.
    void walkInLauncherTellsTheOpenerOnlyAfterARegistration()
    {
        Overlays &overlays = AppScope::instance().get<Overlays>();
        QSignalSpy opened(&overlays, &Overlays::openRequested);
        int created = 0;
        for (const QVariant &result : {QVariant(true), QVariant()}) {
            // The launcher's task waits until the overlay is closed. The test therefore reads the
            // id from the open request and reports the closing itself before it settles the task;
            // settling first would wait for a closing that hasn't been reported.
            auto task = showQuickAddPatientDialog([&created] { ++created; });
            QCOMPARE(opened.last().at(1).toString(), QStringLiteral("qrc:/app/reception/QuickAddPatientDialog.qml"));
            QCOMPARE(opened.last().at(4).toBool(), false);
            overlays.notifyClosed(opened.last().at(0).toInt(), result);
            QVERIFY(settle(std::move(task)));
        }
        QCOMPARE(created, 1);
    }

    // The texts stand in the order systolic, diastolic, pulse, temperature, glucose. A row expects
    // either a body or a list of refused fields: one bad text is enough to leave no body. The
    // refused names are listed alphabetically, as keys() returns them.
    void vitalsAreReadStrictly_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("refused");
        // Pressures and pulse are whole numbers, temperature and glucose are reals: the typed
        // "110" goes out as 110.0.
        QTest::newRow("presets") << QStringList{"120", "80", "75", "37.0", "110"}
                                 << QByteArray(R"({"systolic_bp":120,"diastolic_bp":80,"pulse_rate":75,)"
                                               R"("temperature":37.0,"blood_glucose":110.0})")
                                 << QStringList{};
        // Arabic-Indic digits and the Arabic decimal mark are read like Western ones, also mixed
        // within one text as in "37٫5", and blanks around a number are dropped.
        QTest::newRow("Arabic-Indic digits and mark") << QStringList{"١٣٠", " ٨٥ ", "٩٠", "37٫5", "١٢٠٫٥"}
                                                      << QByteArray(R"({"systolic_bp":130,"diastolic_bp":85,)"
                                                                    R"("pulse_rate":90,"temperature":37.5,)"
                                                                    R"("blood_glucose":120.5})")
                                                      << QStringList{};
        QTest::newRow("whole temperature stays a real") << QStringList{"120", "80", "75", "37", "95"}
                                                        << QByteArray(R"({"systolic_bp":120,"diastolic_bp":80,)"
                                                                      R"("pulse_rate":75,"temperature":37.0,)"
                                                                      R"("blood_glucose":95.0})")
                                                        << QStringList{};
        // A whole reading written with a decimal is refused, as the
        // portal's vitals form refuses it.
        QTest::newRow("whole readings written with a decimal")
            << QStringList{"120.0", "80", "٧٥٫٠", "37", "95"} << QByteArray()
            << QStringList{"pulse_rate", "systolic_bp"};
        // All five texts are bad in different ways and all five are reported, so reading doesn't
        // stop at the first error. "80.5" would be a number elsewhere, but the diastolic pressure
        // has to be whole.
        QTest::newRow("letter O, blank, fraction in a whole field")
            << QStringList{"12O", "80.5", "", "37.0.1", "abc"} << QByteArray()
            << QStringList{"blood_glucose", "diastolic_bp", "pulse_rate", "systolic_bp", "temperature"};
    }
    void vitalsAreReadStrictly()
    {
        QFETCH(QStringList, texts);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, refused);
        const TriageVitalsReading reading = readTriageVitals({texts[0], texts[1], texts[2], texts[3], texts[4]});
        QCOMPARE(reading.body ? compactJson(*reading.body) : QByteArray(), body);
        QCOMPARE(reading.fieldErrors.keys(), refused);
    }

    void vitalsSaveOnceAndClose()
    {
        // Held until the test ends so that a front desk is open while the vitals are saved; the
        // reload checked below is its doing.
        const auto desk = frontDeskProvider();
        // The delay keeps the first save waiting for its reply while the second is tried.
        env.backend->on("POST", QStringLiteral("/api/appointments/31/vitals/"),
                        ScriptedReply::json(200, R"({"status":"success"})", 100));
        TriageVitalsController controller;
        controller.setAppointmentId(31);
        QSignalSpy closing(&controller, &DialogController::closeRequested);
        auto first = controller.saveTask({QStringLiteral(" 118 "), QStringLiteral("76"), QStringLiteral("72"),
                                          QStringLiteral("37.5"), QStringLiteral("95")});
        // A save started while another runs returns false without sending. The default texts would
        // pass the reading, so it is the running save that stops it and not a refused field.
        QCOMPARE(settle(controller.saveTask({})).value, false);
        QCOMPARE(settle(std::move(first)).value, true);
        // One request with the first save's numbers shows that the second sent nothing. The blanks
        // around 118 are gone from the body.
        const auto sent = env.backend->requestsTo(QStringLiteral("/api/appointments/31/vitals/"));
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.constFirst().method, QByteArray("POST"));
        QCOMPARE(sent.constFirst().body,
                 QByteArray(R"({"systolic_bp":118,"diastolic_bp":76,"pulse_rate":72,)"
                            R"("temperature":37.5,"blood_glucose":95.0})"));
        QCOMPARE(closing.size(), 1);
        // The open front desk reloads its queue.
        QVERIFY(runUntil([&] { return !env.backend->requestsTo(QStringLiteral("/api/queue/live/")).isEmpty(); }));
        QCOMPARE(snackBar().text(), QStringLiteral("✅ تم حفظ المؤشرات الحيوية بنجاح في ملف المريض"));
        QVERIFY(!controller.busy());
    }

    // Only the pulse is changed. The other texts keep their defaults, which are readable numbers,
    // so pulse_rate is the single error. The reading is checked before anything is sent, which
    // leaves the backend without a request and the controller free for another try.
    void vitalsRefusedSendNothing()
    {
        TriageVitalsController controller;
        controller.setAppointmentId(31);
        TriageVitalsTexts texts;
        texts.pulse = QStringLiteral("سبعون");
        QCOMPARE(settle(controller.saveTask(texts)).value, false);
        QCOMPARE(controller.fieldErrors().keys(), QStringList{QStringLiteral("pulse_rate")});
        QVERIFY(env.backend->requests().isEmpty());
        QVERIFY(!controller.busy());
    }

    // Three outcomes: a success closes the sheet and confirms, a 200 with another status does
    // neither, and an error status keeps the sheet open and shows the server's message behind
    // "Error: ".
    void rowSheetReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("snack");
        QTest::newRow("success") << 200 << QByteArray(R"({"status":"success"})") << true
                                 << QStringLiteral("✅ تم تحديث ملف المريض بنجاح");
        QTest::newRow("another status is silent") << 200 << QByteArray(R"({"status":"pending"})") << false << QString();
        QTest::newRow("error status") << 500 << QByteArray(R"({"message":"تعطل الخادم"})") << false
                                      << QStringLiteral("Error: تعطل الخادم");
    }
    void rowSheetReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(bool, closes);
        QFETCH(QString, snack);
        const QString path = QStringLiteral("/api/patients/12/quick-update/");
        env.backend->on("POST", path, ScriptedReply::json(status, reply));
        PatientQuickEditController controller;
        controller.setPatientId(QStringLiteral("12"));
        QSignalSpy closing(&controller, &DialogController::closeRequested);
        // The texts are trimmed at their ends only. The phone keeps its plus and inner blank,
        // unlike walkInPhone(), which reduces a number to digits. A blank name goes out as empty
        // text; it is neither refused nor left out of the body.
        settle(controller.quickUpdateTask({QStringLiteral("  "), QStringLiteral(" +967 77 "), QString()}));
        QCOMPARE(bodyTo(*env.backend, path), QByteArray(R"({"full_name":"","phone":"+967 77","allergies":""})"));
        QCOMPARE(closing.size(), closes ? 1 : 0);
        QCOMPARE(snackBar().text(), snack);
        // Checked after all three outcomes: whatever the reply, the sheet can be used again.
        QVERIFY(!controller.busy());
    }

    // Hides the sheet during the 100 ms before the reply. The save still counts, so its task ends
    // with true, but a hidden sheet must neither ask to be closed again nor put its confirmation
    // over another page.
    void rowSheetClosedBeforeTheReplyShowsNothing()
    {
        env.backend->on("POST", QStringLiteral("/api/appointments/31/vitals/"),
                        ScriptedReply::json(200, R"({"status":"success"})", 100));
        TriageVitalsController controller;
        controller.setAppointmentId(31);
        QSignalSpy closing(&controller, &DialogController::closeRequested);
        auto task = controller.saveTask({});
        controller.setShown(false);
        QCOMPARE(settle(std::move(task)).value, true);
        QCOMPARE(closing.size(), 0);
        QVERIFY(!snackBar().showing());
    }

    void idsTravelAsOneSegment()
    {
        // The fake backend decodes paths: the request line is read as sent.
        RequestLineServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // Replaces the scope's client before the controllers send anything, so that both requests
        // reach the server above and not the fake backend.
        AppScope::instance().install(std::make_shared<ApiClient>(
            ApiClientConfig{QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()), {}, {}}));
        // Each of the three signs would change the address if sent raw: "/" would add a segment,
        // "?" would start a query and "#" would cut off the rest. They have to travel as %2F, %3F
        // and %23.
        const QString id = QStringLiteral("7/x?y#z");
        PatientQuickEditController edit;
        edit.setPatientId(id);
        QCOMPARE(settle(edit.quickUpdateTask({})).value, true);
        InsuranceCheckController insurance;
        insurance.setPatientId(id);
        QVERIFY(settle(insurance.verifyTask()));
        QCOMPARE(insurance.errorText(), QString());
        QCOMPARE(server.lines,
                 (QByteArrayList{"POST /api/patients/7%2Fx%3Fy%23z/quick-update/ HTTP/1.1",
                                 "GET /api/reception/insurance/verify/7%2Fx%3Fy%23z/ HTTP/1.1"}));
    }

    // Rows that come from another desk's hub carry masked data, such as the phone "MASKED", and
    // saving an edit would write the mask over the real value. So the edit is offered while the
    // queue comes from the service and withdrawn once it comes from the hub.
    void hubRowsOfferNoQuickEdit()
    {
        const auto desk = frontDeskProvider();
        QVERIFY(offersQuickEdit());
        env.setOnline(false);
        env.hubAnswers = true;
        env.hub->on("GET", QStringLiteral("/api/queue/live"),
                    ScriptedReply::json(200, R"({"status":"success","data":{"current":[],"waiting":[
                        {"appointment_id":9,"status":"waiting","patient":{"id":4,"full_name":"Ahmed A.","phone":"MASKED"}}]}})"));
        // The source of the queue changes only with a refresh, so this has to finish before the
        // flag and the offer are checked again.
        QVERIFY(settle(desk->refreshFrontDeskTask()));
        QVERIFY(desk->state().queueFromHub);
        QVERIFY(!offersQuickEdit());
        Overlays &overlays = AppScope::instance().get<Overlays>();
        // The launcher checks the rule itself and doesn't rely on the caller having hidden the
        // button: its task ends at once, and no overlay is open afterwards.
        QVERIFY(settle(
            showPatientQuickEditSheet({{QStringLiteral("phone"), QStringLiteral("MASKED")}}, QStringLiteral("4"))));
        QCOMPARE(overlays.openCount(), 0);
    }

    // An empty error marks the row that ends with a cover. share is the percentage as text, and
    // stays empty where no cover is expected.
    void insuranceReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("share");
        QTest::newRow("cover") << 200
                               << QByteArray(
                                      R"({"status":"success","data":{"company_name":"اليمنية","policy_number":"P-1",)"
                                      R"("coverage_percentage":80,"expiry_date":"2027-01-31"}})")
                               << 0 << QString() << "80";
        // A success status isn't enough: data that isn't an object is shown as no cover, just like
        // a status other than success.
        QTest::newRow("data that is not an object") << 200 << QByteArray(R"({"status":"success","data":"none"})") << 0
                                                    << InsuranceCheckController::noCoverText() << QString();
        QTest::newRow("another status") << 200 << QByteArray(R"({"status":"not_found"})") << 0
                                        << InsuranceCheckController::noCoverText() << QString();
        QTest::newRow("500") << 500 << QByteArray("{}") << 0 << QStringLiteral("حدث خطأ أثناء معالجة الطلب.")
                             << QString();
        for (const char *blank : {R"({"message":""})", R"({"message":"  "})", R"({"message":null})"})
            QTest::addRow("500 blank: %s", blank)
                << 500 << QByteArray(blank) << 0 << QStringLiteral("حدث خطأ أثناء معالجة الطلب.") << QString();
        // The reply takes 1500 ms. That is within the 2000 ms limit insuranceReplies() gives its
        // client but beyond the 300 ms one, so the wait ends with the time-out text although the
        // reply would report success.
        QTest::newRow("time-out") << 200 << QByteArray(R"({"status":"success","data":{}})") << 1500
                                  << QStringLiteral("انتهت مهلة انتظار الخادم.") << QString();
    }
    void insuranceReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, delayMs);
        QFETCH(QString, error);
        QFETCH(QString, share);
        // A client with short limits replaces the usual one, so the time-out row ends quickly. It
        // has to be installed before the controller sends its request.
        AppScope::instance().install(std::make_shared<ApiClient>(ApiClientConfig{
            env.backend->baseUrl().toString(), {}, {std::chrono::milliseconds(2000), std::chrono::milliseconds(300)}}));
        env.backend->on("GET", QStringLiteral("/api/reception/insurance/verify/12/"),
                        ScriptedReply::json(status, reply, delayMs));
        InsuranceCheckController controller;
        controller.setPatientId(QStringLiteral("12"));
        // The controller counts as loading from the start, before any request, so a newly opened
        // dialog shows progress and not an empty result.
        QVERIFY(controller.isLoading());
        QVERIFY(settle(controller.verifyTask()));
        QVERIFY(!controller.isLoading());
        QCOMPARE(controller.errorText(), error);
        // Once loading ends there is either a cover or an error, not both and not neither.
        QCOMPARE(controller.hasCover(), error.isEmpty());
        // A missing key gives an empty value whose text is empty, so the same comparison also
        // holds for the rows without a cover.
        QCOMPARE(controller.coverage().value(QStringLiteral("coverage_percentage")).toString(), share);
        if (!share.isEmpty())
            QCOMPARE(controller.coverage().value(QStringLiteral("company_name")).toString(), QStringLiteral("اليمنية"));
    }

    // A reply that arrives after the dialog was closed is dropped. The controller stays as it was,
    // loading and without a cover, even though the reply itself was a success.
    void insuranceClosedMeanwhileKeepsLoading()
    {
        env.backend->on("GET", QStringLiteral("/api/reception/insurance/verify/12/"),
                        ScriptedReply::json(200, R"({"status":"success","data":{}})", 100));
        InsuranceCheckController controller;
        controller.setPatientId(QStringLiteral("12"));
        auto task = controller.verifyTask();
        controller.setShown(false);
        QVERIFY(settle(std::move(task)));
        QVERIFY(controller.isLoading());
        QVERIFY(controller.coverage().isEmpty());
    }

    // control is a small script for the sheet's buttons: "call:" and an outcome, "wa:" and a
    // template, or "reschedule", alone or followed by hour, minute and reason.
    void followUpRecords_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("confirmed") << "call:confirmed" << QByteArray(R"({"action":"call_log","outcome":"confirmed"})");
        QTest::newRow("no answer") << "call:no_answer" << QByteArray(R"({"action":"call_log","outcome":"no_answer"})");
        QTest::newRow("cancelled") << "call:cancelled_by_patient"
                                   << QByteArray(R"({"action":"call_log","outcome":"cancelled_by_patient"})");
        QTest::newRow("reminder") << "wa:reminder"
                                  << QByteArray(R"({"action":"whatsapp_outreach","template_type":"reminder"})");
        QTest::newRow("missed") << "wa:missed_noshow"
                                << QByteArray(R"({"action":"whatsapp_outreach","template_type":"missed_noshow"})");
        // With nothing picked the new date is the day after the clock's, the time 16:00 and the
        // reason the default text.
        QTest::newRow("reschedule untouched")
            << "reschedule"
            << QByteArray(R"({"action":"reschedule","new_date":"2027-01-01",)"
                          R"("new_time":"16:00","reschedule_reason":"تم التنسيق والتأجيل هاتفياً"})");
        // Hour 9 and minute 5 have to become "09:05". The reason, three blanks, is trimmed to
        // empty text and isn't replaced by the default.
        QTest::newRow("reschedule early, blank reason")
            << "reschedule:9:05:   "
            << QByteArray(R"({"action":"reschedule","new_date":"2027-01-01",)"
                          R"("new_time":"09:05","reschedule_reason":""})");
    }
    void followUpRecords()
    {
        QFETCH(QString, control);
        QFETCH(QByteArray, body);
        const QString path = QStringLiteral("/api/appointments/31/follow-up/");
        env.backend->on("POST", path, ScriptedReply::json(200, R"({"status":"success","message":"تم"})"));
        FollowUpController controller;
        // Late on New Year's Eve: 24 hours later is the next day.
        controller.setClock([] { return QDateTime(QDate(2026, 12, 31), QTime(23, 30)); });
        controller.setAppointmentId(31);
        QSignalSpy closing(&controller, &DialogController::closeRequested);
        // The longest script splits into four parts, "reschedule", "9", "05" and the blanks. The
        // reason is the last part, so it can't hold a colon.
        const QStringList parts = control.split(u':');
        if (parts[0] == u"call")
            controller.logCall(parts[1]);
        else if (parts[0] == u"wa")
            controller.sendWhatsApp(parts[1]);
        else if (parts.size() == 1)
            controller.confirmReschedule(FollowUpController::defaultReason());
        else {
            controller.pickTime(parts[1].toInt(), parts[2].toInt());
            controller.confirmReschedule(parts[3]);
        }
        // The buttons' methods are called here without a task to settle, so the test waits for the
        // close signal instead. If that doesn't come within five seconds, runUntil() returns false
        // and the test fails.
        QVERIFY(runUntil([&] { return closing.size() == 1; }));
        QCOMPARE(bodyTo(*env.backend, path), body);
        // The server's own message is shown when it sends one; the replies without a message in
        // followUpOpensOnlyWebLinks() get a general text.
        QCOMPARE(snackBar().text(), QStringLiteral("تم"));
    }

    // The new time in the language's form, in Western digits in Arabic too.
    void followUpTimeIsShownInWesternDigits_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Arabic afternoon") << true << 16 << QStringLiteral("4:00 م");
        QTest::newRow("Arabic morning") << true << 9 << QStringLiteral("9:00 ص");
        QTest::newRow("English afternoon") << false << 16 << QStringLiteral("4:00 PM");
    }
    void followUpTimeIsShownInWesternDigits()
    {
        QFETCH(bool, arabic);
        QFETCH(int, hour);
        LocaleNotifier &locale = AppScope::instance().get<LocaleNotifier>();
        // The notifier can only be toggled, so the current language is checked first; toggling
        // without the check could turn to the wrong one.
        if (locale.isArabic() != arabic)
            locale.toggleLocale();
        FollowUpController controller;
        controller.pickTime(hour, 0);
        // QTEST compares with the row's "shown" column, so that column isn't fetched above.
        QTEST(controller.rescheduleTimeText(), "shown");
        // Turns back to Arabic after the English row, so the language doesn't carry over into what
        // runs next.
        if (!locale.isArabic())
            locale.toggleLocale();
    }

    // The range has both ends included: from 16 December, 15 days lead to the 31st, 31 more to the
    // end of January and 14 more to 14 February, 60 in all. The keys are the dates as numbers,
    // 20261216 and 20270214.
    void followUpPickerOffersSixtyDaysFromToday()
    {
        FollowUpController controller;
        // Set after the controller was made, and the default date still follows it: the day after
        // the 16th, not after the real today.
        controller.setClock([] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); });
        QCOMPARE(controller.rescheduleDateText(), QStringLiteral("2026-12-17"));
        QCOMPARE(controller.firstDayKey(), 20261216);
        QCOMPARE(controller.lastDayKey(), 20270214);
        // One day before the range and one day after it. Such a date is ignored, not moved to the
        // nearest end, so the earlier choice of the 17th stays.
        for (const QDate &outside : {QDate(2026, 12, 15), QDate(2027, 2, 15)}) {
            controller.setRescheduleDate(outside);
            QCOMPARE(controller.rescheduleDate(), QDate(2026, 12, 17));
        }
        controller.pickDay(2027, 2, 14);
        QCOMPARE(controller.rescheduleDateText(), QStringLiteral("2027-02-14"));
        controller.pickDay(2026, 12, 16);
        QCOMPARE(controller.rescheduleDateText(), QStringLiteral("2026-12-16"));
    }

    // Only web addresses from the reply may be opened. A refused one adds a snack of its own,
    // shown before the usual confirmation, because the follow-up itself was still recorded. A
    // reply without a link just confirms.
    void followUpOpensOnlyWebLinks_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("launched");
        QTest::addColumn<QStringList>("snacks");
        const QString done = QStringLiteral("تم إكمال العملية بنجاح");
        const QString refused = QStringLiteral("تعذر فتح الرابط");
        QTest::newRow("https") << QByteArray(
            "{\"status\":\"success\",\"data\":{\"wa_url\":\"https://wa.me/967771234567?text=%D9%85\"}}")
                               << QStringList{"https://wa.me/967771234567?text=%D9%85"} << QStringList{done};
        QTest::newRow("file") << QByteArray("{\"status\":\"success\",\"data\":{\"wa_url\":\"file:///etc/passwd\"}}")
                              << QStringList{} << QStringList{refused, done};
        QTest::newRow("javascript") << QByteArray(
            "{\"status\":\"success\",\"data\":{\"wa_url\":\"javascript:alert(1)\"}}")
                                    << QStringList{} << QStringList{refused, done};
        QTest::newRow("custom scheme") << QByteArray(
            "{\"status\":\"success\",\"data\":{\"wa_url\":\"whatsapp://send?phone=1\"}}")
                                       << QStringList{} << QStringList{refused, done};
        QTest::newRow("no data") << QByteArray(R"({"status":"success"})") << QStringList{} << QStringList{done};
        // The link here would be acceptable, but the reply's status isn't success. It is therefore
        // not opened, and no snack appears either.
        QTest::newRow("refused reply opens nothing")
            << QByteArray("{\"status\":\"fail\",\"data\":{\"wa_url\":\"https://wa.me/1\"}}") << QStringList{}
            << QStringList{};
    }
    void followUpOpensOnlyWebLinks()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, launched);
        QFETCH(QStringList, snacks);
        env.backend->on("POST", QStringLiteral("/api/appointments/31/follow-up/"), ScriptedReply::json(200, reply));
        FollowUpController controller;
        controller.setAppointmentId(31);
        settle(controller.submitFollowUp(whatsAppOutreachRecord(QStringLiteral("reminder"))));
        QStringList opened;
        // The encoded form keeps "%D9%85" as the server sent it; a decoded text would hide a
        // change in the escaping.
        for (const QUrl &url : env.fakes.urlLauncher->launched)
            opened.append(QString::fromLatin1(url.toEncoded()));
        QCOMPARE(opened, launched);
        // Takes the messages off one by one in their expected order. The check after the loop then
        // shows that no further message was waiting.
        for (const QString &text : snacks) {
            QCOMPARE(snackBar().text(), text);
            snackBar().dismiss();
        }
        QVERIFY(!snackBar().showing());
    }

    // The link is the point of the action, so it opens even if the sheet is closed and its
    // controller deleted before the reply comes. Only the confirmation is dropped.
    void followUpClosedMeanwhileStillOpensTheLink()
    {
        env.backend->on(
            "POST", QStringLiteral("/api/appointments/31/follow-up/"),
            ScriptedReply::json(200, "{\"status\":\"success\",\"data\":{\"wa_url\":\"https://wa.me/1\"}}", 100));
        auto *controller = new FollowUpController;
        controller->setAppointmentId(31);
        auto task = controller->submitFollowUp(callLogRecord(QStringLiteral("confirmed")));
        controller->setShown(false);
        delete controller;
        QCOMPARE(settle(std::move(task)).value, true);
        QCOMPARE(int(env.fakes.urlLauncher->launched.size()), 1);
        QVERIFY(!snackBar().showing());
    }

    // Digits are kept and other signs dropped, except for a plus at the very start once blanks are
    // trimmed. "777+123" therefore gives tel:777123, and "1;ext=2?x" gives tel:12, without the
    // extension or query it tries to add. A text without digits gives no link.
    void phoneLinks_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("link");
        QTest::newRow("international") << " +967 777-123 456 "
                                       << "tel:+967777123456";
        QTest::newRow("local") << "0777123456"
                               << "tel:0777123456";
        QTest::newRow("plus inside is dropped") << "777+123"
                                                << "tel:777123";
        QTest::newRow("no digit") << "MASKED"
                                  << "";
        QTest::newRow("a second link smuggled") << "1;ext=2?x"
                                                << "tel:12";
    }
    void phoneLinks()
    {
        QFETCH(QString, phone);
        QFETCH(QString, link);
        // An empty expected link means nothing was launched at all, which the comparison below
        // reads as empty text.
        callPatientPhone(phone);
        QCOMPARE(env.fakes.urlLauncher->launched.isEmpty()
                     ? QString()
                     : QString::fromLatin1(env.fakes.urlLauncher->launched.first().toEncoded()),
                 link);
    }

    void serviceLinksAreWebLinksOnly()
    {
        QVERIFY(isServiceLink(QUrl(QStringLiteral("https://wa.me/1"))));
        QVERIFY(isServiceLink(QUrl(QStringLiteral("HTTP://example.org/report.pdf"))));
        for (const char *refused : {"tel:123", "file:///tmp/x", "javascript:alert(1)", "https:///nohost", "wa.me/1"})
            QVERIFY2(!isServiceLink(QUrl(QString::fromLatin1(refused))), refused);
    }
};

// These tests need an event loop for the network and the timers but no window, so the main without
// a GUI is enough. The moc include below is needed because classes with Q_OBJECT are defined in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestRowDialogs)
#include "tst_row_dialogs.moc"
