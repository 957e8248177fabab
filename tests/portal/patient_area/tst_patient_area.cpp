// The patient's own area: which replies count (and which are errors), what
// the cards show, the family links and their round trip through the route
// table, the vitals and dose bodies as sent, the links handed to the
// operating system, the health passport's link and QR code, and that a
// change of user leaves nothing of the previous patient.
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include "account/auth/auth_notifier.h"
#include "booking_environment.h"
#include "net/build_environment.h"
#include "portal/patient_area/health_passport.h"
#include "portal/patient_area/portal_forms.h"
#include "portal/patient_area/portal_launchers.h"
#include "portal/patient_area/portal_providers.h"
#include "portal/patient_area/portal_records.h"
#include "shell/router/app_router.h"
#include "task_outcome.h"
#include "ui/locale_notifier.h"
#include "ui/qr_code.h"

namespace {
// The value a task ended with; false when it raised.
bool ended(const TaskOutcome<bool> &outcome)
{
    // A raised task and a task that returned false read the same here, so the refusal checks below
    // accept either ending.
    return outcome.value.value_or(false);
}

Json parsed(const QByteArray &text)
{
    // A plain char pointer is read up to its terminating zero. The text "null" parses to a JSON
    // null, which is how the "no body" row hands the readers a reply that is not an object.
    return Json::parse(text.constData());
}

QByteArray bytesOf(const PortalForm &form)
{
    // A bare none is not valid JSON, so a form without a body can't be mistaken for one that has a
    // body.
    return form.body ? compactJson(*form.body) : QByteArray("none");
}

QString decodeQr(const QImage &image)
{
    // One byte per pixel is what the Lum format below expects. The view only points into these
    // bytes, so grey has to stay alive until the read is done.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // QImage pads each row to a multiple of four bytes: a grey row 170 pixels wide takes 172.
    // Without the real row length each row would be read a little further off and the code would
    // not decode.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    // The marker makes a failed read show up as a readable mismatch with the link. fromStdString
    // needs text() to return UTF-8, which ZX_USE_UTF8 selects, so that define has to stand before
    // the include.
    return result.isValid() ? QString::fromStdString(result.text()) : QStringLiteral("<nothing decoded>");
}

QStringList field(const QVariantList &cards, const char *key)
{
    QStringList values;
    // A card without the key adds an empty string, so the result keeps one value per card in card
    // order. An expected "" therefore doesn't tell a missing key from an empty value.
    for (const QVariant &card : cards)
        values.append(card.toMap().value(QString::fromLatin1(key)).toString());
    return values;
}
}

class PatientAreaTest : public QObject
{
    Q_OBJECT
    BookingEnvironment env;

private slots:
    // Qt Test calls init and cleanup around each data row, not once per function. The exact
    // request counts and snack lists below rely on that fresh start.
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    // Each body goes to both readers, and each column holds the answer of one of them. No row is
    // accepted by both: an object under data can be a record, an array or null a list.
    void repliesThatCount_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("record");
        QTest::addColumn<bool>("list");
        QTest::newRow("record") << QByteArray(R"({"status":"success","data":{"prescriptions":[{"dose":"1g"}]}})")
                                << true << false;
        // An object with no sections is still a good record, for a patient who has nothing on file
        // yet.
        QTest::newRow("empty record") << QByteArray(R"({"status":"success","data":{}})") << true << false;
        QTest::newRow("list") << QByteArray(R"({"status":"success","data":[{"vital_type":"spo2"}]})") << false << true;
        // Null under data is taken as a list but refused as a record, so the two readers differ on
        // the same reply.
        QTest::newRow("null data") << QByteArray(R"({"status":"success","data":null})") << false << true;
        // The status is good and data is an object, but lab_results holds text in place of a list.
        // The whole record is refused, not just that section.
        QTest::newRow("list key not a list")
            << QByteArray(R"({"status":"success","data":{"lab_results":"x"}})") << false << false;
        // A single entry that is not an object refuses the whole list; it is not skipped.
        QTest::newRow("entry not an object") << QByteArray(R"({"status":"success","data":[1]})") << false << false;
        QTest::newRow("error status") << QByteArray(R"({"status":"error","data":{}})") << false << false;
        // An array alone is not enough: without a status of success the reply does not count.
        QTest::newRow("no status") << QByteArray(R"({"data":[]})") << false << false;
        QTest::newRow("no body") << QByteArray("null") << false << false;
    }
    void repliesThatCount()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, record);
        QFETCH(bool, list);
        QCOMPARE(readPortalRecord(parsed(body)).has_value(), record);
        QCOMPARE(readPortalList(parsed(body)).has_value(), list);
    }

    // A failed load is an error, never sample values; a later good reply shows.
    void failedLoadIsAnErrorUntilARetryWorks()
    {
        // The reply has to be registered before the card is first asked for, because that already
        // sets off the request.
        env.on("GET", "/api/patient/emergency-id/", 503, "{}");
        EmergencyIdProvider &card = emergencyIdProvider();
        // No start() has been called yet, but the wait below expects a failed load: asking for the
        // view is enough to begin it. At this moment the view is still an invalid QVariant.
        QVERIFY(!card.view().isValid());
        QTRY_VERIFY(card.failed());
        QVERIFY(!card.shown());
        QVERIFY(!card.errorText().isEmpty());
        // This takes the place of the 503 for the same method and path, so the same provider
        // object gets a good reply on its next start().
        env.on("GET", "/api/patient/emergency-id/", 200, R"({"status":"success","data":{"blood_group":"A-"}})");
        card.start();
        QTRY_VERIFY(card.shown());
        QCOMPARE(card.view().toMap().value("bloodGroup").toString(), QStringLiteral("A-"));
        // One request for the first load and one for the retry. A third would mean that reading
        // the view or the error text had fetched again.
        QCOMPARE(env.count("/api/patient/emergency-id/"), 2);
    }

    // A failed load speaks the UI language: the service's own text as it
    // came, else the request failure's text, else the default.
    void loadErrorsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("english");
        const QString none = QStringLiteral("تعذر تحميل البيانات");
        QTest::newRow("refused without a text")
            << 200 << QByteArray(R"({"status":"error"})") << none << QStringLiteral("Could not load the data");
        // A message of blanks counts as no message, so the default text is shown in place of an
        // empty-looking error.
        QTest::newRow("refused with a blank text") << 200 << QByteArray(R"({"status":"error","message":" "})") << none
                                                   << QStringLiteral("Could not load the data");
        // Text from the service is passed through untranslated, which is why both language columns
        // hold the same word.
        QTest::newRow("refused with its own text") << 200 << QByteArray(R"({"status":"error","message":"مرفوض"})")
                                                   << QStringLiteral("مرفوض") << QStringLiteral("مرفوض");
        QTest::newRow("server error") << 503 << QByteArray("{}") << QStringLiteral("حدث خطأ أثناء معالجة الطلب.")
                                      << QStringLiteral("Server processing error.");
        // An empty message in a failed request doesn't blank out the error: the text for the
        // server failure is used instead.
        QTest::newRow("server error with an empty text")
            << 500 << QByteArray(R"({"message":""})") << QStringLiteral("حدث خطأ أثناء معالجة الطلب.")
            << QStringLiteral("Server processing error.");
    }
    void loadErrorsFollowTheLanguage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        env.on("GET", "/api/patient/vitals/", status, body);
        VitalsLogProvider &vitals = vitalsLogProvider();
        vitals.start();
        QTRY_VERIFY(vitals.failed());
        LocaleNotifier &locale = AppScope::instance().get<LocaleNotifier>();
        // The checks read Arabic first and English after one toggle, so they hold only if the row
        // begins in Arabic.
        QVERIFY(locale.isArabic());
        QTEST(vitals.errorText(), "arabic");
        // The spy has to be connected before the toggle, or it would miss the signal that tells a
        // page to read errorText() again.
        QSignalSpy redrawn(&vitals, &JsonLoad::changed);
        locale.toggleLocale();
        // The guard toggles without looking at the current language, so it belongs right after the
        // first toggle. It also runs when a later check fails and returns early, so Arabic is
        // restored for what follows.
        const auto arabicAgain = qScopeGuard([&locale] { locale.toggleLocale(); });
        QVERIFY(!redrawn.isEmpty());
        // No start() lies between the two reads: the same failure is put into words again in the
        // new language, not kept as finished text.
        QTEST(vitals.errorText(), "english");
    }

    void ownDossier()
    {
        // "\/" is "/" in JSON: a "//" inside a raw text would end the moc parser.
        const QVariantMap sections = ownDossierSections(parsed(
            R"({ "prescriptions":[{"dose":"1g","duration":"5 days"},{"medication_name":"Ibuprofen","frequency":"x3"}], "lab_results":[{"result_value":5.4,"report_file":"https:\/\/x.test/r.pdf"},{"service_name":"CBC","report_file":null}, {"report_file":""}], "radiology_reports":[{"date_completed":"2026-01-10T09:30:00Z","dicom_link":"https:\/\/x.test/d"},{"dicom_link":""}]})"));
        const QVariantList prescriptions = sections.value("prescriptions").toList();
        // The first prescription has no medication_name and falls back to the generic Arabic word
        // for a medicine.
        QCOMPARE(field(prescriptions, "title"), (QStringList{"دواء", "Ibuprofen"}));
        // Dose, frequency and duration are joined with a bullet, and an absent part keeps its
        // separators. With "1g", nothing and "5 days" the line has two bullets with two blanks
        // between them; with only "x3" it begins and ends with a bullet.
        QCOMPARE(field(prescriptions, "line"), (QStringList{"1g •  • 5 days", " • x3 • "}));
        const QVariantList labs = sections.value("labResults").toList();
        QCOMPARE(field(labs, "title"), (QStringList{"تحليل مخبري", "CBC", "تحليل مخبري"}));
        // The number 5.4 is turned into text, and a missing result_value is shown as two dashes.
        QCOMPARE(field(labs, "line"), (QStringList{"النتيجة: 5.4", "النتيجة: --", "النتيجة: --"}));
        // A null report_file and an empty one both give an empty link, the same as having no
        // report to open.
        QCOMPARE(field(labs, "link"), (QStringList{"https://x.test/r.pdf", "", ""}));
        const QVariantList scans = sections.value("radiologyReports").toList();
        QCOMPARE(field(scans, "title"), (QStringList{"أشعة سينية", "أشعة سينية"}));
        // Only the day of 2026-01-10T09:30:00Z may appear. The next check makes sure that the time
        // is cut off.
        QVERIFY(field(scans, "line").at(0).contains("2026-01-10"));
        QVERIFY(!field(scans, "line").at(0).contains("T09"));
        QVERIFY(field(scans, "line").at(1).contains("--"));
        QCOMPARE(field(scans, "link"), (QStringList{"https://x.test/d", ""}));
    }

    // Built without a language argument like the patient's own dossier, but the fallback titles
    // and labels expected here are English. This dossier also has an appointments section, titled
    // by the doctor's name.
    void dependentDossier()
    {
        const QVariantMap sections = dependentDossierSections(parsed(
            R"({ "prescriptions":[{}], "appointments":[{"doctor_name":"د. علي","date":"2026-02-01","time":"10:00"}], "lab_results":[{"result_value":"7"}], "radiology_reports":[{"date_completed":"2026-01-10T09:30:00Z"}]})"));
        QCOMPARE(field(sections.value("prescriptions").toList(), "title"), QStringList{"Medication"});
        QCOMPARE(field(sections.value("appointments").toList(), "title"), QStringList{"د. علي"});
        // Here the result arrives as the text "7", where the patient's own dossier test sends the
        // number 5.4; both forms have to be accepted.
        QCOMPARE(field(sections.value("labResults").toList(), "line"), QStringList{"Result: 7"});
        QCOMPARE(field(sections.value("labResults").toList(), "title"), QStringList{"Laboratory Test"});
        // U+2066 and U+2069 wrap the date as a left-to-right isolate, so its parts keep their
        // order inside right-to-left text.
        QCOMPARE(field(sections.value("radiologyReports").toList(), "line"),
                 QStringList{u"Date: \u20662026-01-10\u2069"_qs});
    }

    void emergencyCardShowsOnlyWhatWasSent_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("bloodGroup");
        QTest::addColumn<QString>("allergies");
        QTest::addColumn<QString>("contactLine");
        QTest::addColumn<QString>("dialled");
        QTest::newRow("empty") << QByteArray("{}") << "—"
                               << "—"
                               << "—"
                               << "";
        // With no name, a general Arabic label for the emergency contact stands before the number.
        // The shown number keeps its spacing, while the dialled one loses the blank and the dash
        // but keeps the plus: +967 777-123 becomes +967777123.
        QTest::newRow("phone only") << QByteArray(R"({"emergency_contact_phone":"+967 777-123"})") << "—"
                                    << "—" << QString("جهة اتصال الطوارئ (\u2066+967 777-123\u2069)")
                                    << "tel:+967777123";
        QTest::newRow("full") << QByteArray(
            R"({"blood_group":"B+","severe_allergies":"لاتكس","emergency_contact_name":"أم","emergency_contact_phone":"777"})")
                              << "B+"
                              << "لاتكس" << QString("أم (\u2066777\u2069)") << "tel:777";
        // Two dashes hold no digits, so the contact line shows the name without brackets and
        // nothing is dialled.
        QTest::newRow("phone without digits")
            << QByteArray(R"({"emergency_contact_name":"أم","emergency_contact_phone":"--"})") << "—"
            << "—"
            << "أم"
            << "";
    }
    void emergencyCardShowsOnlyWhatWasSent()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, dialled);
        const QVariantMap card = emergencyCard(parsed(record));
        QTEST(card.value("bloodGroup").toString(), "bloodGroup");
        QTEST(card.value("allergies").toString(), "allergies");
        QTEST(card.value("contactLine").toString(), "contactLine");
        PortalLaunchers launchers(AppScope::instance());
        // The phone is taken from the finished card, not from the raw record, so the row covers
        // the whole way from the reply to the dialler.
        launchers.callPhone(card.value("contactPhone").toString());
        // last() must not be called on an empty list, so a call that launched nothing is compared
        // as an empty string, which equals the "" in the rows.
        QCOMPARE(env.fakes.urlLauncher->launched.isEmpty() ? QString()
                                                           : env.fakes.urlLauncher->launched.last().toString(),
                 dialled);
    }

    void serviceLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://files.test/report.pdf" << true;
        QTest::newRow("http") << "http://files.test/scan" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("custom scheme") << "dicomviewer://open?x=1" << false;
        // A tel link in a service field is refused, although callPhone() opens tel links built
        // from the contact's number. The two ways out have separate rules.
        QTest::newRow("tel from the service") << "tel:195" << false;
        // The scheme alone is not enough: an https link with an empty host is refused too.
        QTest::newRow("no host") << "https:///x" << false;
    }
    void serviceLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opened);
        QCOMPARE(openServiceLink(link), opened);
        // A refused link must not reach the launcher at all, and an opened one reaches it once.
        QCOMPARE(env.fakes.urlLauncher->launched.size(), opened ? 1 : 0);
        // A refusal shows one Arabic message that the link could not be opened; a link that opens
        // shows none.
        QCOMPARE(env.snacks, opened ? QStringList() : QStringList{"تعذر فتح الرابط"});
    }

    void familyLinks_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("relation");
        QTest::addColumn<QString>("id");
        // The outer id 99 belongs to the link entry, so the nested patient_id 41 has to win. The
        // display text sent by the service is likewise preferred to the code "child".
        QTest::newRow("nested") << QByteArray(
            R"({"id":99,"relation_type":"child","relation_type_display":"ابن", "dependent_patient":{"full_name":"سالم علي","patient_id":41}})")
                                << "سالم علي"
                                << "ابن"
                                << "41";
        // Without a nested patient the outer fields are used. With no display text, the code
        // "spouse" is turned into its Arabic label.
        QTest::newRow("flat") << QByteArray(R"({"full_name":"Mona","id":"12","relation_type":"spouse"})") << "Mona"
                              << "زوج / زوجة"
                              << "12";
        // A relation code without a label of its own is shown as it came.
        QTest::newRow("unknown code") << QByteArray(R"({"full_name":"Z","id":"13","relation_type":"cousin"})") << "Z"
                                      << "cousin"
                                      << "13";
        // The nested patient has no patient_id, so its own id 5 is used. The missing name and
        // relation get general Arabic words.
        QTest::newRow("nested id falls back to its id")
            << QByteArray(R"({"dependent_patient":{"id":5}})") << "فرد العائلة"
            << "تابع"
            << "5";
        QTest::newRow("no id") << QByteArray(R"({"full_name":"X"})") << "X"
                               << "تابع"
                               << "";
        QTest::newRow("id with a slash") << QByteArray(R"({"full_name":"Y","id":"a/b"})") << "Y"
                                         << "تابع"
                                         << "a/b";
    }
    // The link opens the dossier of the record's own id, and the route table
    // gives back exactly the id and the name that went in.
    void familyLinks()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, name);
        QFETCH(QString, id);
        const QVariantMap link = dependentLink(parsed(entry), true);
        QCOMPARE(link.value("name").toString(), name);
        QTEST(link.value("relation").toString(), "relation");
        const QString location = link.value("location").toString();
        // A dependent without an id gets no location, so there is no dossier to open and nothing
        // to match against the routes.
        if (id.isEmpty()) {
            QVERIFY(location.isEmpty());
            return;
        }
        // The location goes through the app's own route table, so building the link and reading it
        // back are checked as a pair.
        const RouteMatch match = AppScope::instance().get<AppRouter>().match(location);
        QCOMPARE(match.name, QStringLiteral("dependent_dossier"));
        QCOMPARE(match.arguments.value("dependentId").toString(), id);
        QCOMPARE(match.arguments.value("dependentName").toString(), name);
        // The id is percent-encoded as a single path segment: a/b becomes a%2Fb. Left as it is,
        // the slash would split the path and ask for a different address. A missing path compares
        // as "none" and fails.
        QCOMPARE(
            dependentDossierPath(id).value_or("none"),
            QStringLiteral("api/patient/family/%1/dossier/").arg(QString::fromLatin1(QUrl::toPercentEncoding(id))));
    }

    void nameWithBlanksAndArabicSurvivesTheRoute()
    {
        // The outer blanks catch trimming, and the plus catches decoding that reads a plus as a
        // blank.
        const QString name = QStringLiteral("  ليلى بنت أحمد + 2 ");
        const QVariantMap link = dependentLink(Json{{"full_name", name.toStdString()}, {"id", 8}}, false);
        // Blanks must already be encoded in the location itself, not only come back right after
        // matching.
        QVERIFY(!link.value("location").toString().contains(u' '));
        const RouteMatch match = AppScope::instance().get<AppRouter>().match(link.value("location").toString());
        QCOMPARE(match.arguments.value("dependentName").toString(), name);
    }

    void dependentBodies_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("age");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ageRefused");
        // Name and age lose their outer blanks, and the age is sent as a JSON string, not a
        // number.
        QTest::newRow("typed") << " سالم "
                               << " 7 "
                               << QByteArray(R"({"full_name":"سالم","relation_type":"child","gender":"M","age":"7"})")
                               << false;
        // The age is optional: left empty, it is sent as an empty string and no error is set.
        QTest::newRow("empty age") << "Sam"
                                   << ""
                                   << QByteArray(R"({"full_name":"Sam","relation_type":"child","gender":"M","age":""})")
                                   << false;
        // Arabic-Indic digits are sent as Latin ones, so the service gets "12" whichever keyboard
        // was used.
        QTest::newRow("Arabic digits") << "Sam"
                                       << "١٢"
                                       << QByteArray(
                                              R"({"full_name":"Sam","relation_type":"child","gender":"M","age":"12"})")
                                       << false;
        // The age travels as typed: a decimal stays as written.
        QTest::newRow("a decimal kept")
            << "Sam"
            << "12.0" << QByteArray(R"({"full_name":"Sam","relation_type":"child","gender":"M","age":"12.0"})")
            << false;
        // The Arabic decimal mark becomes a dot and the last zero stays, giving "12.50". Passing
        // the age through a number type would lose that zero.
        QTest::newRow("Arabic decimal mark")
            << "Sam"
            << "١٢٫٥٠" << QByteArray(R"({"full_name":"Sam","relation_type":"child","gender":"M","age":"12.50"})")
            << false;
        QTest::newRow("letters") << "Sam"
                                 << "ten" << QByteArray("none") << true;
        QTest::newRow("two decimal marks") << "Sam"
                                           << "1.2.3" << QByteArray("none") << true;
        // No body is made for a blank name, but the age 7 is fine, so no error may be set on the
        // age field.
        QTest::newRow("blank name") << "   "
                                    << "7" << QByteArray("none") << false;
    }
    void dependentBodies()
    {
        QFETCH(QString, name);
        QFETCH(QString, age);
        const PortalForm form = newDependent(name, "child", "M", age, true);
        QTEST(bytesOf(form), "body");
        // Only the age key is looked at, so errors on other fields don't affect this column.
        QTEST(form.fieldErrors.contains("age"), "ageRefused");
    }

    void vitalBodies_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("refused");
        QTest::newRow("pressure") << "blood_pressure"
                                  << "135"
                                  << "85"
                                  << QByteArray(
                                         R"({"vital_type":"blood_pressure","systolic_bp":135,"diastolic_bp":85})")
                                  << QStringList();
        // One bad half refuses the whole pressure reading, and only the bad field is named; 135
        // alone is not sent.
        QTest::newRow("pressure, letters") << "blood_pressure"
                                           << "135"
                                           << "abc" << QByteArray("none") << QStringList{"diastolic_bp"};
        QTest::newRow("pulse with blanks")
            << "pulse_rate"
            << " 88 "
            << "" << QByteArray(R"({"vital_type":"pulse_rate","pulse_rate":88})") << QStringList();
        // A fraction is refused for a whole-number vital; it is neither rounded nor cut to 72.
        QTest::newRow("a fraction for an integer") << "pulse_rate"
                                                   << "72.5"
                                                   << "" << QByteArray("none") << QStringList{"pulse_rate"};
        // Even 120.0, which equals a whole number, is refused once a decimal mark is typed, in
        // Latin or Arabic digits. Both fields are reported together, and the names are listed in
        // the order keys() gives them, diastolic first, not in the order of entry.
        QTest::newRow("a whole number written with a decimal")
            << "blood_pressure"
            << "120.0"
            << "٨٠٫٠" << QByteArray("none") << QStringList{"diastolic_bp", "systolic_bp"};
        QTest::newRow("whole in Arabic digits")
            << "spo2"
            << "٩٧"
            << "" << QByteArray(R"({"vital_type":"spo2","spo2":97})") << QStringList();
        QTest::newRow("empty") << "spo2"
                               << ""
                               << "" << QByteArray("none") << QStringList{"spo2"};
        // Glucose is a decimal vital, so a typed 110 goes out as 110.0, while the pulse and
        // pressure rows send plain integers.
        QTest::newRow("glucose whole") << "glucose"
                                       << "110"
                                       << "" << QByteArray(R"({"vital_type":"glucose","glucose_value":110.0})")
                                       << QStringList();
        // A comma is read as the decimal mark, not as a thousands separator: 38,2 is sent as 38.2.
        QTest::newRow("temperature comma")
            << "temperature"
            << "38,2"
            << "" << QByteArray(R"({"vital_type":"temperature","temperature":38.2})") << QStringList();
        QTest::newRow("temperature Arabic")
            << "temperature"
            << "٣٨٫٢"
            << "" << QByteArray(R"({"vital_type":"temperature","temperature":38.2})") << QStringList();
        QTest::newRow("temperature letters") << "temperature"
                                             << "hot"
                                             << "" << QByteArray("none") << QStringList{"temperature"};
        QTest::newRow("two marks") << "glucose"
                                   << "1.2.3"
                                   << "" << QByteArray("none") << QStringList{"glucose_value"};
    }
    void vitalBodies()
    {
        QFETCH(QString, type);
        QFETCH(QString, first);
        QFETCH(QString, second);
        const PortalForm form = newVitalReading(type, first, second, false);
        QTEST(bytesOf(form), "body");
        QTEST(form.fieldErrors.keys(), "refused");
    }

    // The exact bytes on the wire, and a refused reading sends nothing.
    void vitalSaveSendsTheReadingOnce()
    {
        env.on("POST", "/api/patient/vitals/", 201, R"({"id":3})", 150);
        env.on("GET", "/api/patient/vitals/", 200, R"({"status":"success","data":[]})");
        LogVitalController form;
        // Choosing a type fills the input fields with starting values: 110 for glucose, and 80 as
        // the second value for blood pressure.
        form.applyVitalTypeDefaults("glucose");
        QCOMPARE(form.firstText(), QStringLiteral("110"));
        form.applyVitalTypeDefaults("blood_pressure");
        QCOMPARE(form.secondText(), QStringLiteral("80"));
        form.applyVitalTypeDefaults("temperature");
        // The type is now temperature, so this text must be refused under the temperature key
        // before any request is made.
        form.setFirstText("x");
        QVERIFY(!ended(settle(form.saveVitalReadingTask())));
        QCOMPARE(env.count("/api/patient/vitals/"), 0);
        QVERIFY(form.fieldErrors().contains("temperature"));
        form.setFirstText("37.5");
        // The first save is held unfinished so that a second can be tried during it. busy() is
        // already true on the next line, so the task sets it before the event loop runs again.
        auto first = form.saveVitalReadingTask();
        QVERIFY(form.busy());
        // The reading is valid this time, so the refusal comes from the save still under way; the
        // single POST checked below confirms it.
        QVERIFY(!ended(settle(form.saveVitalReadingTask())));
        // settle() takes over the task, so first must not be used after this.
        QVERIFY(ended(settle(std::move(first))));
        const auto posts = env.backend->requestsTo("/api/patient/vitals/");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().method, QByteArray("POST"));
        QCOMPARE(posts.first().body, QByteArray(R"({"vital_type":"temperature","temperature":37.5})"));
        // A single message for three attempts: neither the refused reading nor the second save
        // during the first shows one.
        QCOMPARE(env.snacks, QStringList{"تم حفظ القراءة بنجاح"});
    }

    void saveFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("snack");
        // HTTP 200 is still a failure when the envelope says error, and its message is shown after
        // the "Error: " prefix.
        QTest::newRow("envelope failure")
            << 200 << QByteArray(R"({"status":"error","message":"duplicate"})") << "Error: duplicate";
        // An empty snack column means that only the prefix is checked for this row.
        QTest::newRow("server error") << 500 << QByteArray("{}") << "";
        QTest::newRow("server error in English") << 500 << QByteArray("{}") << "Error: Server processing error.";
    }
    // A failure is red, keeps the form open and reloads nothing.
    void saveFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, snack);
        env.on("POST", "/api/patient/adherence/", status, reply);
        LocaleNotifier &locale = AppScope::instance().get<LocaleNotifier>();
        // The language comes from the row's name, so a row has to end in "in English" to run in
        // English.
        const bool english = QString::fromLatin1(QTest::currentDataTag()).endsWith("in English");
        // The two flags are equal just when the language is the wrong one: Arabic while English is
        // wanted, or the other way round.
        if (locale.isArabic() == english)
            locale.toggleLocale();
        // Unlike a plain toggle, this looks at the language first, so it is right for rows that
        // never changed it.
        const auto restore = qScopeGuard([&locale] {
            if (!locale.isArabic())
                locale.toggleLocale();
        });
        LogDoseController form;
        QSignalSpy closed(&form, &DialogController::closeRequested);
        // The blank medicine name is trimmed to an empty string and still sent, as the body check
        // below shows; " late " becomes "late". It is the service's reply that makes the save
        // fail.
        QVERIFY(!ended(settle(form.saveDoseLogTask("  ", "delayed", " late "))));
        QCOMPARE(closed.count(), 0);
        QCOMPARE(env.snacks.size(), 1);
        QVERIFY(env.snacks.first().startsWith("Error: "));
        if (!snack.isEmpty())
            QCOMPARE(env.snacks.first(), snack);
        QCOMPARE(env.snackColours.first(), AppScope::instance().get<SnackBar>().errorColour());
        QCOMPARE(env.backend->requestsTo("/api/patient/adherence/").first().body,
                 QByteArray(R"({"medication_name":"","status":"delayed","notes":"late"})"));
        // Counting goes by path, so a reload of the dose list after the failure would make this
        // two.
        QCOMPARE(env.count("/api/patient/adherence/"), 1);
    }

    void doseBadges_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("timeLine");
        // With no notes the line still ends in the blank that follows the date; the bullet appears
        // only together with a note.
        QTest::newRow("taken") << QByteArray(R"({"status":"taken","scheduled_time":"2026-12-16T08:00:00Z"})") << "taken"
                               << "Taken"
                               << "Time: \u20662026-12-16\u2069 ";
        // An entry without a status counts as taken, while a status that is not known, as in the
        // last row, is shown as skipped.
        QTest::newRow("no status") << QByteArray(R"({"notes":"after food"})") << "taken"
                                   << "Taken"
                                   << "Time: \u2066--\u2069 • after food";
        QTest::newRow("skipped") << QByteArray(R"({"status":"skipped"})") << "skipped"
                                 << "Skipped"
                                 << "Time: \u2066--\u2069 ";
        QTest::newRow("delayed") << QByteArray(R"({"status":"delayed"})") << "delayed"
                                 << "Delayed"
                                 << "Time: \u2066--\u2069 ";
        QTest::newRow("unknown") << QByteArray(R"({"status":"lost"})") << "skipped"
                                 << "Skipped"
                                 << "Time: \u2066--\u2069 ";
    }
    void doseBadges()
    {
        QFETCH(QByteArray, entry);
        const QVariantMap card = doseCard(parsed(entry), false);
        QTEST(card.value("state").toString(), "state");
        QTEST(card.value("badge").toString(), "badge");
        QTEST(card.value("timeLine").toString(), "timeLine");
        QVERIFY(!doseCard(parsed(entry), true).value("badge").toString().contains(u'a'));
    }

    void vitalsAndVaccinationCards()
    {
        const QVariantMap spo2 = vitalReadingCard(parsed(R"({"vital_type":"spo2","spo2":97})"), false);
        QCOMPARE(spo2.value("valueLine").toString(), QStringLiteral("97% SpO2"));
        QCOMPARE(spo2.value("dateLine").toString(), QStringLiteral("Date: \u2066--\u2069"));
        // With no vital_type the reading is shown as blood pressure.
        const QVariantMap untyped = vitalReadingCard(parsed(R"({"systolic_bp":120,"diastolic_bp":80})"), true);
        QCOMPARE(untyped.value("valueLine").toString(), QStringLiteral("120/80 mmHg"));
        // The decimal is kept for a whole temperature: 37.0 is shown as "37.0", not "37".
        const QVariantMap temperature =
            vitalReadingCard(parsed(R"({"vital_type":"temperature","temperature":37.0})"), true);
        QCOMPARE(temperature.value("valueLine").toString(), QStringLiteral("37.0 °C"));

        const QVariantMap due = vaccinationCard(parsed(R"({"vaccine_name":"MR 1","status":"scheduled"})"), true);
        QCOMPARE(due.value("badge").toString(), QStringLiteral("مجدول"));
        // Only the end of the line is compared, with two dashes in place of the missing due date.
        QVERIFY(due.value("line").toString().endsWith(QStringLiteral("الموعد: \u2066--\u2069")));
        // "completed" is shown as Received, and a missing vaccine_name falls back to a general
        // title.
        const QVariantMap received =
            vaccinationCard(parsed(R"({"status":"completed","due_date":"2026-01-10"})"), false);
        QCOMPARE(received.value("badge").toString(), QStringLiteral("Received"));
        QCOMPARE(received.value("title").toString(), QStringLiteral("Vaccine"));
    }

    void passportLinks_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<bool>("enterprise");
        QTest::addColumn<QString>("tail");
        QTest::newRow("standard") << true << "12" << false << "patient/passport/12?brand=Orvane Dental&flavor=orvane";
        // The enterprise flag changes only the flavor value; the path and the brand stay the same.
        QTest::newRow("enterprise") << true << "12" << true
                                    << "patient/passport/12?brand=Orvane Dental&flavor=orvane360";
        QTest::newRow("signed out") << false << "12" << false << "";
        // An id of "0" is treated as no id at all, so a signed-in user with such a profile gets no
        // link.
        QTest::newRow("profile without an id") << true << "0" << false << "";
        // The slash, blank, question mark and hash are all encoded, so 7/9 ?x#y stays one segment.
        // Left raw, the question mark would start the query too early and the hash would cut off
        // the rest as a fragment.
        QTest::newRow("id that is no plain segment")
            << true << "7/9 ?x#y" << false << "patient/passport/7%2F9%20%3Fx%23y?brand=Orvane Dental&flavor=orvane";
        // Percent-encoding leaves dots unchanged, and a segment of two dots means the parent path
        // in a URL, so this id gets no link.
        QTest::newRow("dot segment") << true << ".." << false << "";
    }
    void passportLinks()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, userId);
        QFETCH(bool, enterprise);
        QFETCH(QString, tail);
        const QString link = healthPassportLink(signedIn, userId, QStringLiteral("Orvane Dental"), enterprise);
        QCOMPARE(link, tail.isEmpty() ? QString() : productionWebAddress() + tail);
        if (!link.isEmpty())
            QCOMPARE(decodeQr(renderQrCode(link, 170)), link);
    }

    // Patient A opens every page, signs out, patient B signs in: every page
    // loads again for B and none still holds A's values.
    void aChangeOfUserLeavesNothingOfThePreviousPatient()
    {
        const QStringList paths{"/api/patient/my-health-record/", "/api/patient/emergency-id/",
                                "/api/patient/family/",           "/api/patient/vitals/",
                                "/api/patient/adherence/",        "/api/patient/vaccinations/",
                                "/api/patient/family/41/dossier/"};
        // The marker is put into the fields that the pages show, so its presence tells whose data
        // a page holds. One list body serves four pages, each picking its own keys, and spo2
        // carries the marker as text.
        const auto serve = [this](const QString &who) {
            env.on("GET", "/api/patient/my-health-record/", 200,
                   QStringLiteral(R"({"status":"success","data":{"prescriptions":[{"medication_name":"%1"}]}})")
                       .arg(who)
                       .toUtf8());
            env.on("GET", "/api/patient/emergency-id/", 200,
                   QStringLiteral(R"({"status":"success","data":{"blood_group":"%1"}})").arg(who).toUtf8());
            for (const char *list : {"/api/patient/family/", "/api/patient/vitals/", "/api/patient/adherence/",
                                     "/api/patient/vaccinations/"})
                env.on(
                    "GET", list, 200,
                    QStringLiteral(
                        R"({"status":"success","data":[{"full_name":"%1","id":41,"medication_name":"%1","vaccine_name":"%1","spo2":"%1","vital_type":"spo2"}]})")
                        .arg(who)
                        .toUtf8());
            env.on("GET", "/api/patient/family/41/dossier/", 200,
                   QStringLiteral(R"({"status":"success","data":{"prescriptions":[{"medication_name":"%1"}]}})")
                       .arg(who)
                       .toUtf8());
        };
        // Held outside the lambda so that the dossier load lives on after openEverything() returns
        // and can be checked after sign-out.
        std::shared_ptr<DependentDossierLoad> dependant;
        const auto openEverything = [&]() -> QStringList {
            // These are plain pointers that own nothing; the dossier among them stays valid only
            // as long as dependant holds it.
            QList<PortalLoad *> loads{&myHealthRecordProvider(), &emergencyIdProvider(),  &familyDependentsProvider(),
                                      &vitalsLogProvider(),      &adherenceLogProvider(), &vaccinationsProvider()};
            // The id matches the 41 in the family list and the last path above. On the second call
            // the assignment lets go of the load held for patient A.
            dependant = dependentDossierProvider("41");
            loads.append(dependant.get());
            for (PortalLoad *load : loads)
                load->view();
            // A load that never shows is caught by the comparison of what is shown.
            (void)QTest::qWaitFor([&] {
                // The replies arrive through the event loop, so the wait has to keep it running,
                // and it gives up after a time limit.
                return std::all_of(loads.begin(), loads.end(), [](PortalLoad *load) { return load->shown(); });
            });
            QStringList shown;
            // The whole view is turned into text, so a leftover value is found however deep it
            // sits in the nested cards.
            for (PortalLoad *load : loads)
                shown.append(
                    QString::fromUtf8(QJsonDocument::fromVariant(load->view()).toJson(QJsonDocument::Compact)));
            return shown;
        };
        const auto signIn = [this](const char *id, const char *name) {
            // The access token is built from the user's id, which lets the last check tell whose
            // session sent a request.
            env.on("POST", "/api/token/", 200,
                   QStringLiteral(
                       R"({"access":"t-%1","refresh":"r","user":{"id":"%1","full_name":"%2","role":"PATIENT"}})")
                       .arg(id, name)
                       .toUtf8());
            return ended(settle(AppScope::instance().get<AuthNotifier>().signInTask(id, "pw")));
        };
        env.on("GET", "/api/profile/", 401, "{}");
        QVERIFY(signIn("7", "Patient A"));
        serve("AAA");
        for (const QString &shown : openEverything())
            QVERIFY2(shown.contains("AAA"), qPrintable(shown));

        QVERIFY(ended(settle(AppScope::instance().get<AuthNotifier>().signOutTask())));
        // No page has been opened again yet, so it must be the sign-out itself that empties these
        // loads. The dossier is the same object that patient A had open.
        for (PortalLoad *load : QList<PortalLoad *>{&myHealthRecordProvider(), &emergencyIdProvider(),
                                                    &vaccinationsProvider(), dependant.get()})
            QVERIFY(!load->shown());
        QVERIFY(signIn("8", "Patient B"));
        serve("BBB");
        // This comes after B's sign-in and before the pages open, so the counts below cover only
        // what is loaded for B.
        env.backend->clearRequests();
        for (const QString &shown : openEverything()) {
            // The old marker is checked first, so a page still holding A's values fails for that
            // reason and not just for lacking B's.
            QVERIFY2(!shown.contains("AAA"), qPrintable(shown));
            QVERIFY2(shown.contains("BBB"), qPrintable(shown));
        }
        // Exactly one request per path: none would mean that a page kept its old state, and two
        // that it loaded twice for one opening.
        for (const QString &path : paths)
            QCOMPARE(env.count(path), 1);
        // The token t-8 comes from B's sign-in. Fresh requests alone would not be enough if they
        // still went out under A's session.
        const auto sent = env.backend->requestsTo("/api/patient/vitals/");
        QCOMPARE(sent.first().header("authorization"), QByteArray("Bearer t-8"));
    }
};

// The test class is declared in this source file, so its moc output has to be included below,
// after the full declaration.
QTEST_MAIN(PatientAreaTest)
#include "tst_patient_area.moc"
