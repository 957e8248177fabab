// Every request the program can make gets an answer from the demo service
// that the program's own readers accept. The list of requests below is held
// against the program's sources: a path that the program builds and no row
// below sends fails the test, so a new endpoint comes with its stand-in
// answer. The rows run in order on one service, as a clinic's day would:
// later reads see the earlier writes.
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <functional>
#include <memory>

#include "clinical/cockpit/tooth_history.h"
#include "clinical/plans/treatment_plan_records.h"
#include "clinical/radiology/radiology_ai_analysis.h"
#include "clinical/suite/aligner_tracker.h"
#include "clinical/suite/implant_stability.h"
#include "data/record_reading.h"
#include "data/reply_lists.h"
#include "demo_service.h"
#include "home/dashboard/doctor_day.h"
#include "net/reply_envelope.h"
#include "net/request_pipeline.h"
#include "operations/lab/lab_records.h"
#include "portal/patient_area/portal_records.h"
#include "reception/booking/booking_controller.h"
#include "reception/booking/dentist_directory.h"
#include "reception/booking/my_appointments_provider.h"
#include "reception/hub/live_queue_reply.h"

namespace {
// Signs requests as users of a demo clinic, passes them to DemoService by a plain call and judges
// the replies with the program's own readers. initTestCase fetches the access tokens, request
// builds and signs what the tests send, and checks turns a name in a data row into a test of the
// reply. everyRequestIsAnswered runs its rows on one shared service, so their order matters; its
// paths are then held against the literals in the sources. The later tests build fresh services
// for refusals, access by role and owner, changed reads and repeated writes. m_now is the clock
// throughout.
const QByteArray signingKey = "test-signing-key-0021";
// The macro gives the fixtures' path when the test is compiled, so the test does not depend on the
// directory it is started from.
const QString fixtures = QStringLiteral(ORVANE_DEMO_FIXTURES);
// A Monday morning of the demo's clinic.
const QDate monday(2026, 12, 14);
// With monday at 2026-12-14 this is 2026-12-15 and yesterday is 2026-12-13. Several rows further
// down write the 14th and 15th out as text, so moving monday means changing those rows as well.
const QString tomorrow = monday.addDays(1).toString(Qt::ISODate);
const QString yesterday = monday.addDays(-1).toString(Qt::ISODate);

// Paths the program's sources name that are no request to this service.
const QStringList notRequests{
    QStringLiteral("dental/print/treatment-plan/"),  // a page of the production web address, opened outside
    QStringLiteral("api/records/"),                  // an example in a header's comment
};

// With false as the last argument the parser returns a discarded value instead of throwing. A
// reply that is not JSON therefore fails its check as an ordinary test failure, with the reply in
// the message, and does not end the run with an exception.
Json parsed(const QByteArray &text)
{
    return Json::parse(text.toStdString(), nullptr, false);
}

// True when the body is a success envelope whose data is an object holding all the keys. The order
// of the conditions matters, since data is dereferenced last. A key counts as present even if its
// value is null; a check that cares about the value has to look at it as well, as "shift" does
// with starting_cash.
bool dataObjectHas(const Json &body, std::initializer_list<const char *> keys)
{
    const Json *data = firstPresent(body, {"data"});
    if (!isSuccessEnvelope(body) || !data || !data->is_object())
        return false;
    for (const char *key : keys)
        if (!data->contains(key))
            return false;
    return true;
}

// How a reply is read: the program's reader for that request, or the
// envelope rule of the write's caller.
using Check = std::function<bool(const QByteArray &)>;
// Rows name their check by text because a test data column carries a QString more easily than a
// function. The table is a static local, built on the first call and shared from then on. To add a
// kind of reply, add an entry here and use its name in a row; everyRequestIsAnswered fails on a
// name that is not in the table.
const QHash<QString, Check> &checks()
{
    static const QHash<QString, Check> table{
        {QStringLiteral("success"), [](const QByteArray &t) { return isSuccessEnvelope(parsed(t)); }},
        {QStringLiteral("dataObject"),
         [](const QByteArray &t) {
             const Json body = parsed(t);
             const Json *data = firstPresent(body, {"data"});
             return isSuccessEnvelope(body) && data && data->is_object();
         }},
        {QStringLiteral("dataList"), [](const QByteArray &t) { return successListOfObjects(parsed(t)).has_value(); }},
        {QStringLiteral("token"),
         [](const QByteArray &t) {
             return dataObjectHas(parsed(t), {"access", "refresh"});
         }},
        {QStringLiteral("refreshed"), [](const QByteArray &t) { return parsed(t).contains("access"); }},
        {QStringLiteral("doctorDay"), [](const QByteArray &t) { return readDoctorDay(parsed(t)).has_value(); }},
        {QStringLiteral("liveQueue"),
         [](const QByteArray &t) {
             // The floor of ten counts patients in treatment and those waiting together, so a row
             // may move a patient from one list to the other without failing a later reading of
             // the queue.
             const auto reply = readLiveQueueReply(t);
             return reply && reply->result.current.size() + reply->result.waiting.size() >= 10;
         }},
        {QStringLiteral("patients"),
         [](const QByteArray &t) {
             // The list has to be found where the program's picker looks, hold nothing but objects
             // and have at least twenty of them. The row that searches by a family name uses
             // "success" instead, because a filtered list may be shorter.
             const Json body = parsed(t);
             const Json *list = pickedDataList(body);
             return list && listOfObjects(*list) && list->size() >= 20;
         }},
        {QStringLiteral("doctors"),
         [](const QByteArray &t) {
             const auto doctors = readDoctorDirectory(parsed(t));
             return doctors && doctors->size() == 3;
         }},
        // The till shows the float as received: a number under `starting_cash`.
        {QStringLiteral("shift"),
         [](const QByteArray &t) {
             const Json body = parsed(t);
             return dataObjectHas(body, {"id", "cashier_name"}) && body["data"]["starting_cash"].is_number();
         }},
        {QStringLiteral("noShift"),
         [](const QByteArray &t) {
             // A till without an open shift is a success whose data is null, not a failure. The
             // envelope is tested first, so data is looked up only in a body already known to be a
             // success.
             const Json body = parsed(t);
             return isSuccessEnvelope(body) && body["data"].is_null();
         }},
        {QStringLiteral("insurance"),
         [](const QByteArray &t) {
             return dataObjectHas(parsed(t), {"company_name", "policy_number", "coverage_percentage", "expiry_date"});
         }},
        {QStringLiteral("followUpLink"),
         [](const QByteArray &t) {
             const Json body = parsed(t);
             return dataObjectHas(body, {"wa_url"})
                 && textOf(body["data"], {"wa_url"}, QString()).startsWith("https://");
         }},
        {QStringLiteral("slots"),
         [](const QByteArray &t) {
             const auto times = readAvailableSlots(parsed(t));
             return times && !times->empty();
         }},
        {QStringLiteral("noSlots"),
         [](const QByteArray &t) {
             // Differs from "slots" in the second half alone. The reader must accept the reply in
             // both cases; a day without free times is an empty list, which is not the same as a
             // reply that cannot be read, where the optional itself is empty.
             const auto times = readAvailableSlots(parsed(t));
             return times && times->empty();
         }},
        {QStringLiteral("doctorProfile"),
         [](const QByteArray &t) {
             const auto doctor = readDoctorProfile(parsed(t));
             return doctor && doctor->contains("bio") && doctor->contains("consultation_fee");
         }},
        {QStringLiteral("booked"),
         [](const QByteArray &t) {
             // A missing id counts as 0 and fails, so the reply has to bring a usable positive id.
             // The rows use this check for a new patient as well as for appointments.
             const Json body = parsed(t);
             return isSuccessEnvelope(body) && intOf(body["data"], {"id"}).value_or(0) > 0;
         }},
        // The demo patient: today's appointment 7001 first, then the past visits.
        {QStringLiteral("myAppointments"),
         [](const QByteArray &t) {
             const auto list = readMyAppointments(parsed(t));
             return list && list->size() >= 4 && textOf((*list)[0], {"id"}) == QStringLiteral("7001");
         }},
        {QStringLiteral("portalRecord"), [](const QByteArray &t) { return readPortalRecord(parsed(t)).has_value(); }},
        {QStringLiteral("portalList"),
         [](const QByteArray &t) {
             const auto list = readPortalList(parsed(t));
             return list && !list->empty();
         }},
        {QStringLiteral("treatmentPlans"),
         [](const QByteArray &t) {
             const auto plans = readTreatmentPlans(parsed(t));
             return plans && !plans->isEmpty();
         }},
        {QStringLiteral("alignerPlans"),
         [](const QByteArray &t) {
             const auto plans = readAlignerPlans(parsed(t));
             return plans && !plans->isEmpty();
         }},
        {QStringLiteral("radiology"),
         [](const QByteArray &t) { return readRadiologyAiAnalysis(parsed(t)).has_value(); }},
        {QStringLiteral("stream"),
         [](const QByteArray &t) { return t.startsWith("data: ") && t.endsWith("data: [DONE]\n\n"); }},
        {QStringLiteral("image"), [](const QByteArray &t) { return t.startsWith("\xFF\xD8\xFF"); }},
        {QStringLiteral("toothHistory"), [](const QByteArray &t) { return readToothHistory(parsed(t)).has_value(); }},
        {QStringLiteral("implantReadings"),
         [](const QByteArray &t) {
             // Besides being readable, the list must start with a reading that has a warranty
             // certificate. The rows post a reading for implant 3 just before they fetch this
             // list.
             const auto readings = readStabilityReadings(parsed(t));
             return readings && !readings->isEmpty() && readings->first().warrantyCertificateId;
         }},
        {QStringLiteral("workspace"),
         [](const QByteArray &t) {
             // The keys must be there even when a section has nothing to show, since the check
             // tests for presence and not for content.
             return dataObjectHas(parsed(t),
                                  {"record", "patient", "vitals", "macros", "prescriptions", "lab_orders",
                                   "radiology_orders", "procedures", "past_records"});
         }},
        {QStringLiteral("labPartners"),
         [](const QByteArray &t) {
             const auto partners = readLabPartners(parsed(t));
             return partners && !partners->isEmpty();
         }},
        // The demo lab's: two of the demo patient's three orders.
        {QStringLiteral("labOrders"),
         [](const QByteArray &t) {
             const auto orders = readLabOrders(parsed(t));
             return orders && orders->size() >= 2;
         }},
    };
    return table;
}

// A multipart form as Qt sends one: text fields, and a file part for a name
// that starts with "@".
QByteArray formBody(const QStringList &fields)
{
    // Each field is written "name=value". For "amount=5000" the part gets the name amount and the
    // content 5000; for "@receipt_image=PNG" the @ is dropped from the name, a file name and an
    // image type are added, and the three letters PNG are the whole file.
    QByteArray body;
    for (const QString &field : fields) {
        const QString name = field.section(u'=', 0, 0);
        body +=
            "--b\r\nContent-Disposition: form-data; name=\"" + name.mid(name.startsWith(u'@') ? 1 : 0).toUtf8() + "\"";
        if (name.startsWith(u'@'))
            body += "; filename=\"picture.png\"\r\nContent-Type: image/png";
        // The blank line ends the part's headers. section with a start of 1 and no end takes
        // everything after the first "=", so a value may itself contain that character.
        body += "\r\n\r\n" + field.section(u'=', 1).toUtf8() + "\r\n";
    }
    // The boundary is the single letter b and has to agree with the Content-Type header that
    // request sets for forms. The two dashes after it mark the end of the form, so an empty field
    // list still yields a closed body.
    return body + "--b--\r\n";
}
}

// The test slots share the tokens and the clock, but the service only where they use m_service. Qt
// Test runs the slots in the order they are declared, and two of them rely on it: the list of sent
// paths must be filled before the sources are compared with it.
class TestDemoEndpoints : public QObject
{
    Q_OBJECT

    qint64 m_now = QDateTime(monday, QTime(8, 30)).toMSecsSinceEpoch();
    // Used for the sign-ins and for the rows of everyRequestIsAnswered, which build on each
    // other's writes. The other tests make a DemoService of their own, so what those rows changed
    // does not reach them.
    std::unique_ptr<DemoService> m_service;
    // Access token by user name, filled once in initTestCase. The tokens are also accepted by the
    // fresh services, which are built with the same signing key and clock.
    QHash<QString, QString> m_access;
    // Overwritten at each sign-in, so after initTestCase it holds the refresh token of the last
    // user in the list, the lab.
    QString m_refresh;
    QStringList m_sent;  // every path the rows sent

    // Makes a request the way the program's own pipeline sends it: path and query apart, a bearer
    // token for a named user, and a time and signature on writes. It changes nothing in the test
    // object, so a test may build a request, add headers to it and then pass it on.
    RecordedRequest request(const QByteArray &method, const QString &path, const QByteArray &body, bool form,
                            const QString &user) const
    {
        // The text before "?" becomes the path and the rest the query:
        // "/api/queue/live/?doctor_id=6" is split into "/api/queue/live/" and "doctor_id=6".
        // Without a "?" the query is empty.
        RecordedRequest made{method,
                             path.section(QLatin1Char('?'), 0, 0),
                             path.section(QLatin1Char('?'), 1).toUtf8(),
                             {{"Content-Type", form ? "multipart/form-data; boundary=b" : "application/json"}},
                             body};
        // An empty user name leaves the header out. That is how the sign-in, refresh and
        // registration requests go, and the radiology preview picture.
        if (!user.isEmpty())
            made.headers.append({"Authorization", "Bearer " + m_access.value(user).toUtf8()});
        // Reads go unsigned. For writes the header and the signature must be made from the same
        // m_now, or the two would not belong together.
        if (method != "GET") {
            made.headers.append({"X-Timestamp", QByteArray::number(m_now)});
            // A form is signed as if its body were empty, while a JSON write is signed over the
            // exact bytes sent. Changing a JSON body after this point would make its signature
            // wrong.
            made.headers.append(
                {"X-Request-Signature", requestSignature(signingKey, m_now, form ? QByteArray() : body)});
        }
        return made;
    }

private slots:
    // Qt Test runs this before the other slots, and a failure here skips them all, so the later
    // tests can count on a token for each of the five users.
    void initTestCase()
    {
        // The service gets a function and not a fixed time. It reads m_now at each call, so a test
        // that moves m_now moves the service's clock with it, as the expired token in
        // aRepeatedSyncIdIsAppliedOnce needs.
        m_service = std::make_unique<DemoService>(fixtures, signingKey, [this] { return m_now; });
        for (const QString &user : QStringList{"dentist", "reception", "patient", "accountant", "lab"}) {
            const QByteArray login = "{\"username\":\"" + user.toUtf8() + "\",\"password\":\"demo1234\"}";
            // Sent without a user, since the token is what this request is meant to fetch. The
            // tokens are read from the reply's data object, with an empty text as the fallback for
            // a missing key.
            const Json session = parsed(m_service->answer(request("POST", "/api/token/", login, false, {})).body);
            m_access.insert(user, textOf(session["data"], {"access"}, QString()));
            m_refresh = textOf(session["data"], {"refresh"}, QString());
            // An empty token would show up later as a long series of refused requests; stopping
            // here names the user whose sign-in failed.
            QVERIFY2(!m_access.value(user).isEmpty(), qPrintable(user));
        }
    }

    // The rows form one story on one service. Moving a row can break a later one: the shift must
    // be closed before "noShift" can hold, and opened again before the next "shift". A new request
    // of the program gets its row here, placed where the state it needs exists.
    void everyRequestIsAnswered_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("form");
        QTest::addColumn<QString>("check");
        // The list is rebuilt with the rows, so calling this slot again does not leave the paths
        // in it twice.
        m_sent.clear();
        // Adds a row and notes its path in one step, so a request cannot be tested without also
        // counting as listed. The row's name is the method and the path, which is what a failing
        // test prints.
        const auto json = [this](const char *user, const char *method, const QString &path, const QByteArray &body,
                                 const char *check) {
            m_sent.append(path);
            QTest::addRow("%s %s", method, qPrintable(path)) << QString::fromLatin1(user) << QByteArray(method) << path
                                                             << body << false << QString::fromLatin1(check);
        };
        const auto get = [&](const char *user, const QString &path, const char *check) {
            json(user, "GET", path, {}, check);
        };
        // The form variant of the helper above: the fields are encoded here, the form flag is set
        // so that request picks the multipart header, and the reply has only to be a success
        // envelope.
        const auto form = [this](const char *user, const char *method, const QString &path, const QStringList &fields) {
            m_sent.append(path);
            QTest::addRow("%s %s", method, qPrintable(path)) << QString::fromLatin1(user) << QByteArray(method) << path
                                                             << formBody(fields) << true << QStringLiteral("success");
        };
        // The closing slash for the slot paths, which end in a date: adding tomorrow and this
        // gives "/api/appointments/slots/1/2026-12-15/".
        const QString at = QStringLiteral("/");

        // Session.
        json("", "POST", "/api/token/", R"({"username":"reception","password":"demo1234"})", "token");
        // REFRESH is a marker, not a body. The test slot replaces it with JSON that holds the
        // refresh token from the sign-in.
        json("", "POST", "/api/token/refresh/", "REFRESH", "refreshed");
        json(
            "", "POST", "/api/auth/register/",
            R"({"first_name":"منصور","phone":"777300001","email":"m@demo.invalid","password":"p4ss!","role":"dentist",)"
            "\"organization_name\":\"عيادة منصور\",\"specialization\":\"implantology\"}",
            "token");
        get("dentist", "/api/profile/", "dataObject");
        form("dentist", "PATCH", "/api/profile/", {"first_name=سامي الحداد", "bio=استشاري تقويم"});

        // Reception: the day's queue, a walk-in registered, checked in, triaged, billed.
        get("reception", "/api/queue/live/", "liveQueue");
        get("reception", "/api/queue/live/?doctor_id=6", "success");
        get("reception", "/api/reception/dashboard/", "dataObject");
        get("reception", "/api/queue/tasks/", "dataList");
        json("reception", "POST", "/api/queue/tasks/801/resolve/", "{}", "success");
        get("reception", "/api/catalog/doctors/", "doctors");
        get("reception", "/api/patients/search/", "patients");
        get("reception", "/api/patients/search/?q=" + QString::fromUtf8(QUrl::toPercentEncoding("العمري")), "success");
        json("reception", "POST", "/api/patients/",
             R"({"full_name":"وليد السياني","phone_number":"777300777","phone":"777300777","phone_code":"+967",)"
             "\"gender\":\"M\",\"age\":\"29\",\"address\":\"صنعاء\",\"allergies\":\"البنسلين\"}",
             "booked");
        // A walk-in is booked for the current day at 08:30, the very time the test clock shows,
        // and goes straight to the status waiting.
        json("reception", "POST", "/api/appointments/",
             R"({"patient_id":"P-101","patient_name":"خالد العمري","patient_phone":"777200101","date":"2026-12-14",)"
             "\"time\":\"08:30\",\"chief_complaint\":\"حالة طارئة\",\"status\":\"waiting\"}",
             "booked");
        json("reception", "POST", "/api/check-in-patient-ajax/504/", R"({"appointment_id":504,"is_paid":false})",
             "success");
        // The same endpoint is called with an empty body here and with a status from the dentist
        // further down; it must answer both with success.
        json("reception", "POST", "/api/appointments/509/status/", "", "success");
        json("reception", "POST", "/api/appointments/504/vitals/",
             R"({"systolic_bp":120,"diastolic_bp":80,"pulse_rate":75,"temperature":37.0,"blood_glucose":110.0})",
             "success");
        json("reception", "POST", "/api/patients/102/quick-update/",
             R"({"full_name":"سلوى الحكيمي","phone":"777200102","allergies":"البنسلين، اللاتكس"})", "success");
        get("reception", "/api/reception/insurance/verify/101/", "insurance");
        // A queue row names its patient by the patient code.
        get("reception", "/api/reception/insurance/verify/P-101/", "insurance");
        // One endpoint serves several follow-ups, told apart by the action in the body. Logging a
        // call and rescheduling need only a success; the outreach message must also bring back a
        // link that starts with https, so it has a check of its own.
        json("reception", "POST", "/api/appointments/504/follow-up/", R"({"action":"call_log","outcome":"confirmed"})",
             "success");
        json("reception", "POST", "/api/appointments/504/follow-up/",
             R"({"action":"whatsapp_outreach","template_type":"reminder"})", "followUpLink");
        json("reception", "POST", "/api/appointments/510/follow-up/",
             "{\"action\":\"reschedule\",\"new_date\":\"" + tomorrow.toUtf8()
                 + "\",\"new_time\":\"16:30\",\"reschedule_reason\":\"تم التنسيق\"}",
             "success");
        // This booking names a doctor, a fee and procedures but no date or time, unlike the
        // walk-in above, and must still return a new appointment's id.
        json("reception", "POST", "/api/appointments/",
             R"({"patient_id":"P-103","doctor_id":6,"consultation_fee":4000.0,"procedure_service_ids":[1],)"
             "\"chief_complaint\":\"خلع\",\"payment_method\":\"cash\"}",
             "booked");
        json("reception", "POST", "/api/reception/pos/adhoc-charge/",
             R"({"appointment_id":504,"item_name":"أشعة ذروية","amount":3000.0,"category":"radiology"})", "success");
        json("reception", "POST", "/api/finance/quick-advance-deposit/",
             R"({"patient_id":"101","amount":20000.0,"payment_method":"cash","notes":"دفعة زراعة"})", "success");
        get("reception", "/api/hospital/cashier/shifts/", "shift");
        // Closes the shift that the row before has read. The next read must find none, then a new
        // shift is opened and read again, so these rows have to stay together and in this order.
        json("reception", "POST", "/api/hospital/cashier/shifts/31/close/",
             R"({"counted_cash":40000.0,"notes":"إقفال الصندوق"})", "success");
        get("reception", "/api/hospital/cashier/shifts/", "noShift");
        json("reception", "POST", "/api/hospital/cashier/shifts/", R"({"starting_cash":15000.0,"offline_id":"a-1"})",
             "success");
        get("reception", "/api/hospital/cashier/shifts/", "shift");

        // A patient: the directory, a doctor's week, a slot booked, the fee paid, the dossier.
        get("patient", "/api/public/doctors/1/schedules/", "doctorProfile");
        get("patient", "/api/appointments/slots/1/" + tomorrow + at, "slots");
        get("patient", "/api/appointments/slots/1/" + yesterday + at, "noSlots");
        // Books tomorrow at 09:00, after the row that lists tomorrow's free times and before the
        // one that reads the patient's appointments.
        json("patient", "POST", "/api/appointments/",
             "{\"doctor_id\":1,\"date\":\"" + tomorrow.toUtf8()
                 + "\",\"time\":\"09:00\",\"chief_complaint\":\"فحص دوري\"}",
             "booked");
        get("patient", "/api/patient/my-health-record/", "myAppointments");
        // A payment notice has to be a form, with the receipt as a file part. The same endpoint
        // sent JSON is one of the refusals in failureShapes_data.
        form("patient", "POST", "/api/appointments/7001/submit-payment/",
             {"provider_type=kuraimi", "amount=5000", "transaction_reference=TX-1", "sender_name=خالد",
              "sender_phone=777200101", "@receipt_image=PNG"});
        get("patient", "/api/patient/emergency-id/", "dataObject");
        get("patient", "/api/patient/family/", "portalList");
        json("patient", "POST", "/api/patient/family/", R"({"full_name":"سعد العمري","relation_type":"child"})",
             "success");
        get("patient", "/api/patient/family/141/dossier/", "portalRecord");
        get("patient", "/api/patient/vitals/", "portalList");
        json("patient", "POST", "/api/patient/vitals/", R"({"vital_type":"pulse_rate","pulse_rate":72})", "success");
        get("patient", "/api/patient/adherence/", "portalList");
        json("patient", "POST", "/api/patient/adherence/",
             R"({"medication_name":"Amoxicillin 500mg","status":"taken","notes":""})", "success");
        get("patient", "/api/patient/vaccinations/", "portalList");

        // The dentist: the day, the cockpit, pathway sheets, plans, workspace, staff.
        get("dentist", "/api/doctor/appointments/today/", "doctorDay");
        json("dentist", "POST", "/api/appointments/503/status/", R"({"status":"with_doctor"})", "success");
        get("dentist", "/api/catalog/essential-formulary/", "dataObject");
        get("dentist", "/api/dental/catalog/procedures/", "dataList");
        json("dentist", "POST", "/dental/ajax/procedures/quick-create/",
             R"({"cdt_code":"D2740","name":"Crown","name_ar":"تاج","category":"prostho","standard_fee":60000.0})",
             "success");
        json("dentist", "PUT", "/api/dental/catalog/procedures/2/", R"({"standard_fee":45000.0})", "success");
        json("dentist", "POST", "/dental/ajax/procedures/seed-bundle/", "", "success");
        get("dentist", "/api/dental/workspace/1/odontogram/", "dataList");
        json("dentist", "POST", "/api/dental/workspace/1/odontogram/",
             R"({"tooth_number_fdi":36,"surface":"O","clinical_state":"caries"})", "success");
        json("dentist", "POST", "/api/dental/workspace/1/tooth-prognosis/", R"({"tooth_fdi":36,"prognosis":"fair"})",
             "success");
        json("dentist", "POST", "/api/dental/workspace/1/workflow/restorative/",
             R"({"tooth_number_fdi":36,"surfaces_involved":"MO","material":"composite"})", "success");
        get("dentist", "/api/dental/patient/101/tooth/36/history/", "toothHistory");
        json("dentist", "POST", "/api/dental/whatsapp/dispatch-care-card/",
             R"({"phone":"777200101","card_type":"extraction"})", "success");
        get("dentist", "/api/dental/patient/101/treatment-plans/", "treatmentPlans");
        json("dentist", "POST", "/api/dental/patient/101/treatment-plans/",
             R"({"title":"خطة","plan_tier":"ideal","total_estimated_cost":100.0,"discount_percentage":0.0,)"
             "\"insurance_estimated_coverage\":0.0,\"status\":\"draft\",\"phases\":[{\"phase_name\":\"حشو\","
             "\"estimated_cost\":100.0}]}",
             "success");
        json("dentist", "POST", "/api/dental/treatment-plans/phases/311/toggle/", R"({"is_completed":true})",
             "success");
        form("dentist", "POST", "/api/dental/treatment-plans/TP-2026-031/sign/", {"@signature_image=PNG"});
        get("dentist", "/api/dental/patient/101/aligner-tracker/", "alignerPlans");
        json("dentist", "POST", "/api/dental/patient/101/aligner-tracker/",
             R"({"plan_name":"تقويم","total_stages":24,"current_stage":9,"days_per_stage":14})", "success");
        json("dentist", "POST", "/api/dental/voice-assistant/1/analyze/", R"({"transcript":"حشوة على 36"})", "success");
        json("dentist", "POST", "/api/dental/voice-assistant/1/commit/", R"({"soap":{}})", "success");
        get("dentist", "/api/dental/radiology/1/ai-analysis/", "radiology");
        // Asking for a new analysis answers in the same shape as reading the stored one, so both
        // rows use the radiology reader.
        json("dentist", "POST", "/api/dental/radiology/1/ai-analysis/", "{}", "radiology");
        get("dentist", "/api/dental/radiology/1/ai-stream/", "stream");
        get("", "/api/radiology/order/1/preview.jpg", "image");
        form("dentist", "POST", "/api/patients/upload-external/",
             {"inv_type=radiology", "custom_name=OPG", "@report_file=JPG"});
        // Posted before the list is read, so that the read comes from a service that has already
        // taken a reading.
        json("dentist", "POST", "/api/dental/implant/3/rfa-warranty/",
             R"({"isq_value":76,"stage":"Week 4 Loading Phase"})", "success");
        get("dentist", "/api/dental/implant/3/rfa-warranty/", "implantReadings");
        get("dentist", "/api/doctor/workspace/7001/", "workspace");
        json("dentist", "POST", "/api/doctor/workspace/7001/",
             R"({"primary_diagnosis":"تسوس عميق","icd_10_code":"K02.1","history_of_present_illness":"ألم",)"
             "\"dental_exam\":\"\",\"treatment_notes\":\"حشوة\",\"educational_notes\":\"\"}",
             "success");
        json("dentist", "POST", "/api/doctor/workspace/7001/add-prescription-ajax/",
             R"({"medication_id":1,"medication_name":"Ibuprofen 400mg","dose":"1","frequency":"8h","duration":"3d"})",
             "success");
        // Expects an object in data and not merely a success, which tells this row from the other
        // workspace writes around it.
        json("dentist", "POST", "/api/doctor/workspace/7001/quick-sick-leave/",
             R"({"days_count":2,"clinical_reason":"خلع جراحي"})", "dataObject");
        json("dentist", "POST", "/api/doctor/macros/",
             R"({"field_name":"treatment_notes","text_en":"Composite filling","text_ar":"حشوة تجميلية"})", "success");
        json("dentist", "POST", "/dental/ajax/quick-create-dentist/",
             R"({"full_name":"د. عادل","phone":"777300002","password":"p4ss!","specialization":"endodontics",)"
             "\"consultation_fee\":4000,\"default_doctor_percent\":35}",
             "success");
        form("dentist", "POST", "/api/doctor/receptionists/quick-create/",
             {"first_name=ليلى", "last_name=القدسي", "username=desk9", "password=s3cret!"});
        json("dentist", "POST", "/api/hospital/emergency/code-blue/", R"({"location":"كرسي 2"})", "success");

        // Stores.
        get("dentist", "/api/dental/wms/stores/", "dataList");
        get("dentist", "/api/dental/wms/stores/2/inventory/", "dataList");
        json("dentist", "POST", "/dental_financial/stores/ajax/adjust-stock/",
             R"({"inventory_item_id":201,"adjustment_type":"SUB","quantity":2.0})", "success");
        json("dentist", "POST", "/api/dental/wms/requisition/",
             R"({"source_store_id":1,"items":[{"inventory_item_id":101,"quantity":10.0}]})", "success");
        json("dentist", "POST", "/dental_financial/stores/ajax/create-store/",
             R"({"name":"مخزن الكرسي 3","code":"WH-CHAIR-03","store_type":"chair_room","room_or_chair_number":"3"})",
             "success");
        json("dentist", "POST", "/dental_financial/stores/ajax/add-stock-item/",
             R"({"store_id":3,"custom_item_name":"قفازات","batch_number":"LOT-9","quantity_on_hand":50.0})", "success");
        json("dentist", "POST", "/dental_financial/stores/ajax/seed-turnkey-supplies/", "", "success");

        // The lab.
        get("lab", "/api/dental/lab/partners/", "labPartners");
        get("lab", "/api/dental/patient/101/lab-orders/", "labOrders");
        // Partner 9 is the one the lab account belongs to. With another partner's number the same
        // request is refused, as outsidersReachOnlyTheirOwn_data shows.
        form("lab", "POST", "/api/dental/lab/work-orders/dispatch/101/",
             {"lab_partner_id=9", "catalog_item_id=31", "teeth_numbers_fdi=11", "shade_body_primary=A2",
              "stump_prep_shade=ND2", "target_delivery_date=2026-12-20", "lab_cost_yer=25000", "is_rush_order=false",
              "is_implant_case=false", "technician_special_notes="});
        // The audit that approves order 501 comes before the row that marks it as seated. In
        // listsHoldOnlyTheCallersOwn a newly sent order, without an audit, gets 400 for that same
        // status.
        json("lab", "POST", "/api/dental/lab-orders/501/qa-audit/",
             R"({"is_approved_for_patient_delivery":true,"is_remake_required":false,"defect_classification":"none",)"
             "\"qa_narrative_notes\":\"\"}",
             "success");
        json("lab", "PATCH", "/api/dental/lab-orders/501/status/", R"({"status":"seated_and_cemented"})", "success");

        // The accountant.
        get("accountant", "/api/dental/commissions/ledger/", "dataList");
        get("accountant", "/api/dental/commissions/summary/", "dataObject");
        json("accountant", "POST", "/dental_financial/commissions/ajax/preview-split/",
             R"({"gross_tariff":100000,"discount_amount":0,"lab_cost":0,"discount_mode":"PROPORTIONAL"})", "success");
        json("accountant", "POST", "/dental_financial/commissions/ajax/save-split/",
             R"({"doctor_id":1,"patient_id":101,"procedure_name":"حشوة","gross_tariff":20000,"discount_amount":0,)"
             "\"discount_mode\":\"PROPORTIONAL\"}",
             "success");
        json("accountant", "POST", "/dental_financial/commissions/ajax/save-plan/",
             R"({"doctor_id":1,"default_doctor_percent":42})", "success");
        // Settling, batch settling and voiding work on three different splits, 301, 303 and 305,
        // so none of these rows meets a split that another one has already changed.
        json("accountant", "POST", "/dental_financial/commissions/ajax/settle-payout/301/", "", "success");
        json("accountant", "POST", "/dental_financial/commissions/ajax/batch-settle/", R"({"split_ids":[303]})",
             "success");
        json("accountant", "POST", "/dental_financial/commissions/ajax/void-split/305/", "", "success");
    }

    // Sends one row to the shared service and tests the reply in two steps, first the status and
    // then the body through the named check. State left behind by a row is kept for the rows after
    // it.
    void everyRequestIsAnswered()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, form);
        QFETCH(QString, check);
        // Done before the request is built, because the signature covers the body and has to be
        // made over the final text.
        if (body == "REFRESH")
            body = "{\"refresh\":\"" + m_refresh.toUtf8() + "\"}";
        const ScriptedReply reply = m_service->answer(request(method, path, body, form, user));
        // The status comes first, so that a refused request is reported with its number and the
        // start of its reply and not as a body the reader could not make sense of.
        QVERIFY2(reply.status >= 200 && reply.status < 300,
                 qPrintable(QString::number(reply.status) + u' ' + QString::fromUtf8(reply.body.left(300))));
        // For a missing name value would return an empty std::function, and calling that throws.
        // This turns a misspelled name in a row into a plain failure that shows the name.
        QVERIFY2(checks().contains(check), qPrintable(check));
        QVERIFY2(checks().value(check)(reply.body),
                 qPrintable(check + QStringLiteral(": ") + QString::fromUtf8(reply.body.left(600))));
    }

    // Every path literal of the program's request-building code is sent by
    // a row above (a literal may end where the code appends an id).
    void everyRequestOfTheProgramIsListed()
    {
        // The paths are collected while the rows of everyRequestIsAnswered are built. Picking this
        // slot alone on the command line leaves the list empty, and the message tells why.
        QVERIFY2(!m_sent.isEmpty(), "the rows of everyRequestIsAnswered are listed first");
        // Finds string literals that begin with one of the three path roots straight after the
        // quote, so the program's paths are matched in their form without a leading slash. The
        // text may not contain white space, which keeps sentences that merely start the same way
        // out.
        static const QRegularExpression literal(QStringLiteral("\"((?:api|dental|dental_financial)/[^\"\\s]*)\""));
        QStringList missing;
        int found = 0;
        QDirIterator files(QStringLiteral(ORVANE_APP_SOURCE_DIR), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            auto it = literal.globalMatch(QString::fromUtf8(file.readAll()));
            while (it.hasNext()) {
                const QString path = it.next().captured(1);
                // Compared as a whole text: an entry in notRequests excuses that exact literal and
                // not the longer paths that begin with it.
                if (notRequests.contains(path))
                    continue;
                ++found;
                // %1 and <name> stand for one segment the code fills in.
                QString pattern = QRegularExpression::escape(path);
                // escape has already put a backslash before the percent sign, so the expression
                // looks for a backslash, "%" and one digit. A literal such as
                // "api/patients/%1/quick-update/" then accepts "/api/patients/102/quick-update/",
                // as the placeholder matches one segment and cannot run over a slash.
                pattern.replace(QRegularExpression(QStringLiteral("\\\\%\\d")), QStringLiteral("[^/]+"));
                // The same for a named placeholder: escape has turned "<id>" into "\<id\>", and
                // the expression takes both backslashes along.
                pattern.replace(QRegularExpression(QStringLiteral("\\\\<[^>]*\\\\>")), QStringLiteral("[^/]+"));
                // The slash that the literals lack is added here. The expression is tied to the
                // start of the path but not to its end, so a literal that stops where an id is
                // appended is met by any row that goes on from there.
                const QRegularExpression sent(QStringLiteral("^/") + pattern);
                if (std::none_of(m_sent.begin(), m_sent.end(),
                                 [&](const QString &p) { return sent.match(p).hasMatch(); }))
                    missing.append(QFileInfo(file).fileName() + QStringLiteral(": ") + path);
            }
        }
        // If the source directory were wrong or the expression stopped matching, nothing would be
        // missing and the test would pass without having compared anything. The floor of fifty
        // makes that case fail.
        QVERIFY(found > 50);
        // A path used several times in one file is reported once.
        missing.removeDuplicates();
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no stand-in row for: ") + missing.join(u", ")));
    }

    // Requests the service must refuse, with the status and the exact message. The choice of
    // status follows a pattern in these rows: 404 for something that does not exist, 400 for a
    // request that exists but cannot be carried out as sent.
    void failureShapes_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("a patient without cover") << QByteArray("GET") << "/api/reception/insurance/verify/104/"
                                                 << QByteArray() << 404 << "لا توجد تغطية تأمينية نشطة للمريض.";
        // Each row meets a fresh service, so the taken time is part of its starting data and not a
        // booking left by another row.
        QTest::newRow("a time already booked") << QByteArray("POST") << "/api/appointments/"
                                               << QByteArray(R"({"doctor_id":1,"date":"2026-12-14","time":"10:00"})")
                                               << 400 << "هذا الموعد محجوز، اختر وقتاً آخر";
        QTest::newRow("slots of an unknown doctor") << QByteArray("GET") << "/api/appointments/slots/77/2026-12-15/"
                                                    << QByteArray() << 404 << "الطبيب غير موجود";
        // The doctor exists, but 13 is no month and 40 no day, so this is a 400 about the date and
        // not the 404 of the row above.
        QTest::newRow("slots of a day that is no date") << QByteArray("GET") << "/api/appointments/slots/1/2026-13-40/"
                                                        << QByteArray() << 400 << "التاريخ غير صحيح";
        QTest::newRow("another shift's close") << QByteArray("POST") << "/api/hospital/cashier/shifts/99/close/"
                                               << QByteArray(R"({"counted_cash":1.0})") << 404 << "الوردية غير موجودة";
        // A fresh service starts with a shift open, number 31 in the other tests, which is why
        // opening one more is refused without any preparation.
        QTest::newRow("a second open shift")
            << QByteArray("POST") << "/api/hospital/cashier/shifts/" << QByteArray(R"({"starting_cash":1.0})") << 400
            << "توجد وردية مفتوحة بالفعل";
        QTest::newRow("vitals of an unknown visit")
            << QByteArray("POST") << "/api/appointments/999/vitals/" << QByteArray("{}") << 404 << "الموعد غير موجود";
        QTest::newRow("an unknown follow-up") << QByteArray("POST") << "/api/appointments/504/follow-up/"
                                              << QByteArray(R"({"action":"fax"})") << 400 << "إجراء متابعة غير معروف";
        // The test sends all these rows as JSON, so the endpoint gets no multipart body to read.
        QTest::newRow("a payment notice that is no form")
            << QByteArray("POST") << "/api/appointments/7001/submit-payment/" << QByteArray("{}") << 400
            << "نموذج السداد غير مكتمل";
    }

    // A refusal is the service's failure envelope, with the text the
    // screens show as it is.
    void failureShapes()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, message);
        // A fresh service: its tokens are those of the one that signed the users in.
        DemoService demo(fixtures, signingKey, [this] { return m_now; });
        // The rows go out as the reception, a role that is allowed on these endpoints. The
        // refusals therefore come from the request itself and not from the access rules.
        const ScriptedReply reply = demo.answer(request(method, path, body, false, QStringLiteral("reception")));
        QCOMPARE(reply.status, status);
        const Json parsedReply = parsed(reply.body);
        QVERIFY(isFailureEnvelope(parsedReply));
        // The whole message is compared, since the screens show it unchanged; a new wording in the
        // service has to be entered in the rows too.
        QCOMPARE(textOf(parsedReply, {"message"}, QString()), message);
    }

    // As the service would, the stand-in answers a patient or a lab 403 on
    // the clinic's own endpoints (the queue, the dashboards, the cashier,
    // the staff accounts, the code blue, the stores, the commissions), and
    // the centre's staff as before; the patient's and the lab's own
    // endpoints stay theirs.
    void clinicEndpointsRefuseAPatientOrALab_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        // The table lists 21 endpoints. Crossed with four users it gives 84 rows, and a new clinic
        // endpoint needs one line here to be tried with all four.
        const struct {
            const char *method;
            const char *path;
            const char *body;
        } clinic[] = {
            {"GET", "/api/queue/live/", ""},
            {"GET", "/api/queue/tasks/", ""},
            {"POST", "/api/queue/tasks/801/resolve/", "{}"},
            {"POST", "/api/check-in-patient-ajax/504/", R"({"appointment_id":504})"},
            {"POST", "/api/appointments/509/status/", R"({"status":"with_doctor"})"},
            {"POST", "/api/appointments/504/vitals/", R"({"pulse_rate":75})"},
            {"POST", "/api/appointments/504/follow-up/", R"({"action":"call_log","outcome":"confirmed"})"},
            {"GET", "/api/reception/dashboard/", ""},
            {"GET", "/api/reception/insurance/verify/P-101/", ""},
            {"GET", "/api/doctor/appointments/today/", ""},
            {"GET", "/api/hospital/cashier/shifts/", ""},
            {"POST", "/api/reception/pos/adhoc-charge/", R"({"appointment_id":504,"item_name":"x","amount":1.0})"},
            {"POST", "/api/finance/quick-advance-deposit/", R"({"patient_id":"101","amount":1.0})"},
            {"POST", "/dental/ajax/quick-create-dentist/", R"({"full_name":"د. عادل","phone":"777300009"})"},
            {"POST", "/api/doctor/receptionists/quick-create/", "{}"},
            {"POST", "/api/hospital/emergency/code-blue/", R"({"location":"كرسي 2"})"},
            {"GET", "/api/dental/wms/stores/", ""},
            {"POST", "/dental_financial/stores/ajax/adjust-stock/",
             R"({"inventory_item_id":201,"adjustment_type":"SUB","quantity":1.0})"},
            {"GET", "/api/dental/commissions/ledger/", ""},
            {"GET", "/api/dental/commissions/summary/", ""},
            {"POST", "/dental_financial/commissions/ajax/settle-payout/301/", ""},
        };
        for (const auto &endpoint : clinic) {
            // The dentist stands for the staff and must get through; the other three must be
            // refused. The name "laboratory" is not a fixture user but tells the test slot to use
            // an account it registers itself.
            for (const char *user : {"patient", "lab", "laboratory", "dentist"})
                QTest::addRow("%s: %s %s", user, endpoint.method, endpoint.path)
                    << QString::fromLatin1(user) << QByteArray(endpoint.method) << QString::fromUtf8(endpoint.path)
                    << QByteArray(endpoint.body) << (qstrcmp(user, "dentist") != 0);
        }
        // From here on come requests that must get through, so that the refusals above cannot be
        // met by a service that simply turns these roles away everywhere.
        QTest::addRow("reception: the queue")
            << "reception" << QByteArray("GET") << "/api/queue/live/" << QByteArray() << false;
        QTest::addRow("accountant: the ledger")
            << "accountant" << QByteArray("GET") << "/api/dental/commissions/ledger/" << QByteArray() << false;
        QTest::addRow("patient: own record")
            << "patient" << QByteArray("GET") << "/api/patient/my-health-record/" << QByteArray() << false;
        // The body is put together from two raw strings with the date between them, giving a
        // booking for tomorrow at 11:30.
        QTest::addRow("patient: a booking")
            << "patient" << QByteArray("POST") << "/api/appointments/"
            << QByteArray(R"({"doctor_id":1,"date":")" + tomorrow.toUtf8() + R"(","time":"11:30"})") << false;
        QTest::addRow("patient: the directory")
            << "patient" << QByteArray("GET") << "/api/catalog/doctors/" << QByteArray() << false;
        QTest::addRow("lab: its orders") << "lab" << QByteArray("GET") << "/api/dental/patient/101/lab-orders/"
                                         << QByteArray() << false;
        QTest::addRow("lab: the patient picker")
            << "lab" << QByteArray("GET") << "/api/patients/search/" << QByteArray() << false;
    }

    void clinicEndpointsRefuseAPatientOrALab()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        // A new service for each row, so a stock change or a settled payout in one row cannot
        // influence the next.
        DemoService demo(fixtures, signingKey, [this] { return m_now; });
        // A LABORATORY account: the fixture's lab is a DENTAL_LAB.
        const Json registered = parsed(
            demo.answer(request("POST", "/api/auth/register/",
                                R"({"first_name":"مختبر","phone":"777300088","password":"p4ss!","role":"laboratory"})",
                                false, {}))
                .body);
        // Registered in the service of this row, so it is done again for each row, including those
        // that do not use the account.
        const QString laboratory = textOf(registered["data"], {"access"}, QString());
        QVERIFY(!laboratory.isEmpty());
        // The laboratory account has no entry in m_access. The request is therefore built without
        // a user, and its token is added by hand; adding the header afterwards is harmless to the
        // signature, which covers the time and the body.
        RecordedRequest made = request(method, path, body, false, user == u"laboratory" ? QString() : user);
        if (user == u"laboratory")
            made.headers.append({"Authorization", "Bearer " + laboratory.toUtf8()});
        const ScriptedReply reply = demo.answer(made);
        if (refused) {
            QCOMPARE(reply.status, 403);
            QVERIFY(isFailureEnvelope(parsed(reply.body)));
        } else {
            // Only access is judged here. An allowed user may still get another error for the
            // content, such as for the empty JSON object sent to the receptionist endpoint,
            // without failing the row.
            QVERIFY2(reply.status != 403 && reply.status != 401,
                     qPrintable(QString::number(reply.status) + u' ' + QString::fromUtf8(reply.body.left(300))));
        }
    }

    // A patient reaches its own records (patient 101, the demo patient) and
    // a lab the orders made with it (partner 9); another's record is refused
    // 403 whether it exists or not, for reads and writes alike, whether the
    // path, the query or the body names it. The clinician's own tools are
    // the clinic's, the patient's own record included. The staff reach all.
    void outsidersReachOnlyTheirOwn_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("form");
        QTest::addColumn<bool>("refused");
        // The row's name includes the body when there is one, because many rows share user, method
        // and path and differ in the body alone. For a form the text is split at "&":
        // "provider_type=kuraimi&amount=5000" becomes two fields for formBody.
        const auto row = [](const char *user, const char *method, const char *path, const char *body, bool refused,
                            bool form = false) {
            QTest::addRow("%s: %s %s%s%s", user, method, path, *body ? " " : "", body)
                << QString::fromLatin1(user) << QByteArray(method) << QString::fromUtf8(path)
                << (form ? formBody(QString::fromUtf8(body).split(u'&')) : QByteArray(body)) << form << refused;
        };
        // Names for the last argument, so that a row reads as its expected outcome and not as a
        // bare true or false.
        const bool refused = true;
        const bool served = false;
        // The patient's own, served.
        row("patient", "GET", "/api/patients/search/", "", served);
        row("patient", "GET", "/api/dental/patient/101/treatment-plans/", "", served);
        row("patient", "GET", "/api/dental/patient/101/aligner-tracker/", "", served);
        row("patient", "GET", "/api/dental/patient/101/lab-orders/", "", served);
        row("patient", "GET", "/api/dental/patient/101/tooth/36/history/", "", served);
        row("patient", "GET", "/api/dental/workspace/7001/odontogram/", "", served);
        // Three bookings by the patient that must all pass: without a patient, with the number 101
        // and with the code "P-101". All of them mean the patient's own record, and the service
        // has to recognise both spellings.
        row("patient", "POST", "/api/appointments/", R"({"doctor_id":1,"date":"2026-12-15","time":"12:00"})", served);
        row("patient", "POST", "/api/appointments/",
            R"({"patient_id":101,"doctor_id":1,"date":"2026-12-15","time":"12:30"})", served);
        row("patient", "POST", "/api/appointments/",
            R"({"patient_id":"P-101","doctor_id":1,"date":"2026-12-15","time":"13:00"})", served);
        row("patient", "POST", "/api/appointments/7001/submit-payment/", "provider_type=kuraimi&amount=5000", served,
            true);
        // Another patient's, or none that exists: refused alike.
        row("patient", "GET", "/api/dental/patient/102/treatment-plans/", "", refused);
        row("patient", "GET", "/api/dental/patient/999/treatment-plans/", "", refused);
        row("patient", "GET", "/api/dental/patient/102/aligner-tracker/", "", refused);
        row("patient", "GET", "/api/dental/patient/102/lab-orders/", "", refused);
        row("patient", "GET", "/api/dental/patient/102/tooth/36/history/", "", refused);
        // The number in a workspace path is a visit, not a patient. Visit 7001 is the demo
        // patient's and is served above, while 503 and 1 are refused.
        row("patient", "GET", "/api/dental/workspace/503/odontogram/", "", refused);
        row("patient", "GET", "/api/dental/workspace/1/odontogram/", "", refused);
        row("patient", "POST", "/api/patients/102/quick-update/", R"({"full_name":"x"})", refused);
        // The counterpart to the patient's own bookings: the same two spellings, number and code,
        // now for patient 102. Checking just one of them would leave the other as a way to book
        // for someone else.
        row("patient", "POST", "/api/appointments/",
            R"({"patient_id":102,"doctor_id":1,"date":"2026-12-15","time":"14:00"})", refused);
        row("patient", "POST", "/api/appointments/",
            R"({"patient_id":"P-102","doctor_id":1,"date":"2026-12-15","time":"14:30"})", refused);
        row("patient", "POST", "/api/appointments/503/submit-payment/", "provider_type=kuraimi&amount=5000", refused,
            true);
        // The clinician's tools and writes: the clinic's, on its own record too.
        row("patient", "POST", "/api/patients/101/quick-update/", R"({"full_name":"x"})", refused);
        row("patient", "GET", "/api/doctor/workspace/7001/", "", refused);
        row("patient", "POST", "/api/doctor/workspace/503/", R"({"treatment_notes":"x"})", refused);
        row("patient", "POST", "/api/doctor/workspace/7001/add-prescription-ajax/", R"({"medication_name":"x"})",
            refused);
        // The patient may read the chart of visit 7001, as a row above shows, but not write to it;
        // the method decides and not just the path.
        row("patient", "POST", "/api/dental/workspace/7001/odontogram/",
            R"({"tooth_number_fdi":36,"surface":"O","clinical_state":"caries"})", refused);
        row("patient", "POST", "/api/dental/workspace/7001/workflow/restorative/", R"({"tooth_number_fdi":36})",
            refused);
        row("patient", "POST", "/api/dental/patient/101/treatment-plans/", R"({"title":"x"})", refused);
        row("patient", "POST", "/api/dental/treatment-plans/phases/311/toggle/", R"({"is_completed":true})", refused);
        row("patient", "POST", "/api/dental/treatment-plans/TP-2026-031/sign/", "@signature_image=PNG", refused, true);
        row("patient", "POST", "/api/dental/patient/101/aligner-tracker/", R"({"total_stages":2,"current_stage":1})",
            refused);
        row("patient", "GET", "/api/dental/implant/3/rfa-warranty/", "", refused);
        row("patient", "POST", "/api/dental/implant/3/rfa-warranty/", R"({"isq_value":76})", refused);
        row("patient", "GET", "/api/dental/radiology/1/ai-analysis/", "", refused);
        row("patient", "GET", "/api/dental/radiology/1/ai-stream/", "", refused);
        row("patient", "POST", "/api/dental/whatsapp/dispatch-care-card/", R"({"phone":"777200102"})", refused);
        row("patient", "GET", "/api/dental/lab/partners/", "", refused);
        row("patient", "POST", "/api/dental/lab-orders/501/qa-audit/", R"({"is_approved_for_patient_delivery":true})",
            refused);
        row("patient", "POST", "/api/patients/", R"({"full_name":"x","phone":"1"})", refused);
        // The lab's pipeline: its partner entry, any patient's orders cut to
        // its own, the order form's patient search, its own orders' writes.
        row("lab", "GET", "/api/patients/search/", "", served);
        row("lab", "GET", "/api/dental/lab/partners/", "", served);
        // The lab may ask for any patient's orders because the answer is cut to its own. What the
        // list then holds is tested in listsHoldOnlyTheCallersOwn.
        row("lab", "GET", "/api/dental/patient/102/lab-orders/", "", served);
        row("lab", "POST", "/api/dental/lab/work-orders/dispatch/102/", "lab_partner_id=9&teeth_numbers_fdi=14", served,
            true);
        row("lab", "POST", "/api/dental/lab-orders/501/qa-audit/", R"({"is_approved_for_patient_delivery":true})",
            served);
        // Here the form's content decides: partner 12 is not this lab, so the dispatch is refused
        // although the same path pattern with partner 9 is served.
        row("lab", "POST", "/api/dental/lab/work-orders/dispatch/101/", "lab_partner_id=12&teeth_numbers_fdi=36",
            refused, true);
        // Order 502 is on patient 101's list but not among the lab's own, which are 501 and 503.
        // Neither its audit nor its status may be changed by the lab.
        row("lab", "POST", "/api/dental/lab-orders/502/qa-audit/", R"({"is_approved_for_patient_delivery":true})",
            refused);
        row("lab", "PATCH", "/api/dental/lab-orders/502/status/", R"({"status":"seated_and_cemented"})", refused);
        row("lab", "POST", "/api/dental/lab-orders/99999/qa-audit/", R"({"is_approved_for_patient_delivery":true})",
            refused);
        row("lab", "GET", "/api/dental/patient/101/treatment-plans/", "", refused);
        row("lab", "GET", "/api/dental/patient/101/tooth/36/history/", "", refused);
        row("lab", "GET", "/api/dental/workspace/7001/odontogram/", "", refused);
        row("lab", "GET", "/api/doctor/workspace/7001/", "", refused);
        row("lab", "POST", "/api/patients/102/quick-update/", R"({"full_name":"x"})", refused);
        row("lab", "POST", "/api/appointments/",
            R"({"patient_id":102,"doctor_id":1,"date":"2026-12-15","time":"15:00"})", refused);
        row("lab", "POST", "/api/appointments/7001/submit-payment/", "provider_type=kuraimi&amount=5000", refused,
            true);
        // The staff as before.
        row("dentist", "GET", "/api/dental/patient/102/treatment-plans/", "", served);
        row("dentist", "GET", "/api/doctor/workspace/503/", "", served);
        // The very write that is refused for the lab above must pass for the dentist, which shows
        // that the order exists and that the refusal depended on the caller.
        row("dentist", "POST", "/api/dental/lab-orders/502/qa-audit/", R"({"is_approved_for_patient_delivery":true})",
            served);
        row("reception", "POST", "/api/patients/102/quick-update/", R"({"full_name":"سلوى الحكيمي"})", served);
        row("reception", "POST", "/api/appointments/",
            R"({"patient_id":"P-102","doctor_id":1,"date":"2026-12-15","time":"15:30"})", served);
    }

    void outsidersReachOnlyTheirOwn()
    {
        QFETCH(QString, user);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, form);
        QFETCH(bool, refused);
        // Each row starts from unchanged data, so the rows can be run singly or in another order.
        DemoService demo(fixtures, signingKey, [this] { return m_now; });
        const ScriptedReply reply = demo.answer(request(method, path, body, form, user));
        // Made once for both outcomes, with the status and the start of the body. It is a named
        // variable because the checks below take a pointer into it.
        const QByteArray shown = QByteArray::number(reply.status) + ' ' + reply.body.left(300);
        if (refused) {
            // Exactly 403 is asked for. A 404 for patient 999 or order 99999 would fail the row,
            // since it would tell an outsider which records exist.
            QVERIFY2(reply.status == 403, shown.constData());
            QVERIFY(isFailureEnvelope(parsed(reply.body)));
        } else {
            QVERIFY2(reply.status >= 200 && reply.status < 300, shown.constData());
        }
    }

    // A list that holds others' records comes cut to the caller's own.
    void listsHoldOnlyTheCallersOwn()
    {
        DemoService demo(fixtures, signingKey, [this] { return m_now; });
        // Fetches a list as the given user and returns one number from each item, in the order of
        // the reply. An empty list name means that data is the array itself, as with partners and
        // lab orders; the patient search keeps its items under "results".
        const auto ids = [&](const char *user, const QString &path, const char *list, const char *key) {
            const Json body = parsed(demo.answer(request("GET", path, {}, false, QString::fromLatin1(user))).body);
            // A reference into body, which lives until the lambda returns. The numbers are copied
            // out before that.
            const Json &items = *list ? body["data"][list] : body["data"];
            QList<int> found;
            for (const Json &item : items)
                found.append(item[key].get<int>());
            return found;
        };
        const QString search = QStringLiteral("/api/patients/search/");
        QCOMPARE(ids("patient", search, "results", "id"), QList<int>{101});
        // 110 shares the family name: the patient still finds only itself.
        QCOMPARE(ids("patient", search + "?q=" + QString::fromUtf8(QUrl::toPercentEncoding("العمري")), "results", "id"),
                 QList<int>{101});
        // The reception and the lab get the same search without the cut, so the single result for
        // the patient is due to the caller and not to a short list.
        QCOMPARE(ids("reception", search, "results", "id").size(), 20);
        QCOMPARE(ids("lab", search, "results", "id").size(), 20);
        QCOMPARE(ids("lab", "/api/dental/lab/partners/", "", "partner"), QList<int>{9});
        // The extra brackets keep the macro from taking the comma between 9 and 12 as the start of
        // another argument; a list with one number does not need them.
        QCOMPARE(ids("dentist", "/api/dental/lab/partners/", "", "partner"), (QList<int>{9, 12}));
        QCOMPARE(ids("lab", "/api/dental/patient/101/lab-orders/", "", "id"), (QList<int>{501, 503}));
        QCOMPARE(ids("dentist", "/api/dental/patient/101/lab-orders/", "", "id"), (QList<int>{501, 502, 503}));
        // The orders are cut by partner for the lab but not for the patient, who gets all three of
        // their own orders, the one with the other partner included.
        QCOMPARE(ids("patient", "/api/dental/patient/101/lab-orders/", "", "id"), (QList<int>{501, 502, 503}));
        // A work order the lab sends is its own from then on.
        const ScriptedReply sent =
            demo.answer(request("POST", "/api/dental/lab/work-orders/dispatch/104/",
                                formBody({"lab_partner_id=9", "teeth_numbers_fdi=11"}), true, QStringLiteral("lab")));
        QCOMPARE(sent.status, 201);
        const int order = parsed(sent.body)["data"]["id"].get<int>();
        // The list for patient 104 holds the new order and nothing else, so the lab sees what it
        // has just sent without any further step.
        QCOMPARE(ids("lab", "/api/dental/patient/104/lab-orders/", "", "id"), QList<int>{order});
        // The answer is 400 and not 403: the lab is let through to its own new order, and it is
        // the change of status that is refused.
        QCOMPARE(demo.answer(request("PATCH", QStringLiteral("/api/dental/lab-orders/%1/status/").arg(order),
                                     R"({"status":"seated_and_cemented"})", false, QStringLiteral("lab")))
                     .status,
                 400);
    }

    void writesChangeLaterReads()
    {
        DemoService demo(fixtures, signingKey, [this] { return m_now; });
        // Returns just the parsed body. Where the status matters, as for the second close of the
        // shift below, the test calls the service directly.
        const auto send = [&](const char *user, const QByteArray &method, const QString &path,
                              const QByteArray &body = {}) {
            return parsed(demo.answer(request(method, path, body, false, QString::fromLatin1(user))).body);
        };
        const QString slotsPath = "/api/appointments/slots/1/" + tomorrow + u'/';
        // Asks for the day's free times anew at each call, so two calls around a booking see the
        // state before and after it.
        const auto free = [&](const char *time) {
            const Json times = send("patient", "GET", slotsPath)["data"]["slots"];
            return std::find(times.begin(), times.end(), Json(time)) != times.end();
        };
        // Tested before the booking; otherwise the later check that 09:30 is gone would also pass
        // if it had not been on offer at all.
        QVERIFY(free("09:30"));
        const Json booked = send("patient", "POST", "/api/appointments/",
                                 "{\"doctor_id\":1,\"date\":\"" + tomorrow.toUtf8() + "\",\"time\":\"09:30\"}");
        QVERIFY(isSuccessEnvelope(booked));
        // The booked time leaves the list; the patient sees the booking; today's queue does not.
        QVERIFY(!free("09:30"));
        // A neighbouring time must still be there. Without this, a service that emptied the whole
        // day after one booking would pass.
        QVERIFY(free("10:00"));
        const auto mine = readMyAppointments(send("patient", "GET", "/api/patient/my-health-record/"));
        // Found by the id from the booking reply, so the test does not depend on where the new
        // appointment stands in the list.
        QVERIFY(mine && std::any_of(mine->begin(), mine->end(), [&](const Json &a) {
                    return a["id"] == booked["data"]["id"];
                }));
        const auto queue =
            readLiveQueueReply(demo.answer(request("GET", "/api/queue/live/", {}, false, "reception")).body);
        QVERIFY(queue);
        // The booking is for tomorrow, so it may be neither in treatment nor waiting today. Both
        // lists are walked through pointers, which avoids copying them.
        for (const auto *list : {&queue->result.current, &queue->result.waiting})
            for (const LiveQueueEntry &entry : *list)
                QVERIFY(entry.appointmentId != booked["data"]["id"].get<int>());
        // A closed shift is no longer the current one.
        QVERIFY(isSuccessEnvelope(
            send("reception", "POST", "/api/hospital/cashier/shifts/31/close/", R"({"counted_cash":20000.0})")));
        QVERIFY(send("reception", "GET", "/api/hospital/cashier/shifts/")["data"].is_null());
        // Shift 31 exists but is already closed, hence 400; an unknown shift such as 99 gets 404
        // in failureShapes_data.
        QCOMPARE(demo.answer(request("POST", "/api/hospital/cashier/shifts/31/close/", R"({"counted_cash":1.0})", false,
                                     "reception"))
                     .status,
                 400);
    }

    // The offline queue sends a write again when it cannot tell that the
    // first one arrived: the stand-in applies it once and answers the same.
    void aRepeatedSyncIdIsAppliedOnce()
    {
        DemoService demo(fixtures, signingKey, [this] { return m_now; });
        const QByteArray walkIn =
            R"({"patient_id":"P-105","patient_name":"يوسف الريمي","patient_phone":"777200105",)"
            "\"date\":\"2026-12-14\",\"time\":\"08:40\",\"chief_complaint\":\"ألم\",\"status\":\"waiting\"}";
        // A normal signed write of the reception with two more headers, one marking it as sent
        // from the offline queue and one with the id by which a repeat is recognised.
        const auto queued = [&](const QByteArray &method, const QString &path, const QByteArray &body, const char *id) {
            RecordedRequest made = request(method, path, body, false, QStringLiteral("reception"));
            made.headers.append({QByteArray("X-Offline-Sync-Task"), QByteArray("true")});
            made.headers.append({QByteArray("X-Sync-ID"), QByteArray(id)});
            return demo.answer(made);
        };
        // Reads the total from the service each time, so it shows whether a write was really
        // applied, whatever its reply said.
        const auto queueSize = [&] {
            return parsed(demo.answer(request("GET", "/api/queue/live/", {}, false, "reception")).body)["data"]["total"]
                .get<int>();
        };
        // Kept as the base for the counts below, which are given as differences so that the
        // fixtures may gain or lose patients.
        const int before = queueSize();
        const ScriptedReply first =
            queued("POST", "/api/appointments/", walkIn, "3f1c9a52-0b7e-4d1a-9c55-1e2f3a4b5c6d");
        const ScriptedReply again =
            queued("POST", "/api/appointments/", walkIn, "3f1c9a52-0b7e-4d1a-9c55-1e2f3a4b5c6d");
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, first.status);
        // The repeat gets the first reply again, byte for byte, so the sender learns the same
        // appointment id. The queue then proves that it grew by one and not by two.
        QCOMPARE(again.body, first.body);
        QCOMPARE(queueSize(), before + 1);
        // Another write under the same id is refused; a new id is a new write.
        QCOMPARE(queued("POST", "/api/check-in-patient-ajax/504/", "{}", "3f1c9a52-0b7e-4d1a-9c55-1e2f3a4b5c6d").status,
                 409);
        // The body is the same as before and only the id is new. It is applied, which shows that
        // repeats are told by their id and not by their content.
        QCOMPARE(queued("POST", "/api/appointments/", walkIn, "8d0e6f1a-2b3c-4d5e-8f90-a1b2c3d4e5f6").status, 201);
        QCOMPARE(queueSize(), before + 2);
        // A write refused for its token reached nothing: sent again with a
        // fresh token it is applied, once.
        m_now += DemoService::accessLifetimeMs + 1;
        // The clock is one millisecond past the lifetime of the access token. The request is
        // stamped with the same moved clock, so its timestamp still agrees with the service and
        // the token is what has run out.
        QCOMPARE(queued("POST", "/api/appointments/", walkIn, "c0ffee00-1111-4222-8333-444455556666").status, 401);
        // Setting the clock back makes the old token valid again, which stands in for fetching a
        // fresh one.
        m_now -= DemoService::accessLifetimeMs + 1;
        // The same id as in the refused try. If the service had stored the 401 under it, this
        // would return that refusal and the write would be lost.
        QCOMPARE(queued("POST", "/api/appointments/", walkIn, "c0ffee00-1111-4222-8333-444455556666").status, 201);
        QCOMPARE(queued("POST", "/api/appointments/", walkIn, "c0ffee00-1111-4222-8333-444455556666").status, 201);
        // Three more than at the start: the first walk-in, the one under a new id, and the one
        // that was refused, sent again and then repeated.
        QCOMPARE(queueSize(), before + 3);
    }
};

// The service is called directly and shows nothing, so an application without a display is enough.
QTEST_GUILESS_MAIN(TestDemoEndpoints)
#include "tst_demo_endpoints.moc"
