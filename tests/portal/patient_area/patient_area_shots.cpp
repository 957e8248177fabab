// Not a test: a picture of one patient page in a window of the given size
// (RootApp, so the shell frames it), in a language, against the fake backend.
//
//   patient_area_shots <width> <height> <ar|en> <location|passport|passport-out|vital|dose|dependent> <out.png>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "portal/patient_area/portal_launchers.h"
#include "root_app_shot.h"
#include "shell/router/app_router.h"
#include "ui/locale_notifier.h"

// Scripts the fake backend's replies, installs an API client pointing at it, opens the app's
// window, then brings up the requested page or sheet and saves a grab of the window. The order
// matters: the stored token, the replies and the client are all in place before the window opens.
// The exit code is 2 for a wrong argument count, 1 when setup or saving fails, and 0 once the
// picture is written.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // The program name plus five arguments. QGuiApplication has already removed Qt's own options,
    // such as -platform, from argc and argv, so they do not count.
    if (argc != 6)
        return 2;
    // The style has to be chosen before any QML that imports Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString which = QString::fromUtf8(argv[4]);
    FakePlugins fakes = installFakePlugins();
    // Only passport-out starts without a stored access token; the other pictures begin with one.
    if (which != u"passport-out")
        fakes.secureStorage->values.insert(QStringLiteral("orvane_access_token"), QStringLiteral("shot"));
    FakeBackend backend;
    // Must come before baseUrl() is read for the client below.
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/profile/",
               ScriptedReply::json(
                   200, R"J({"status":"success","data":{"id":"3","full_name":"سارة الأحمد","role":"PATIENT"}})J"));
    // The second prescription lacks a name and frequency, and the second lab result is null with
    // no name, so incomplete records appear in the data too.
    backend.on("GET", "/api/patient/my-health-record/", ScriptedReply::json(200, R"J({"status":"success","data":{
        "prescriptions":[{"medication_name":"Amoxicillin 500mg","dose":"1 كبسولة","frequency":"كل 8 ساعات","duration":"7 أيام"},{"dose":"5ml","duration":"3 أيام"}],
        "lab_results":[{"service_name":"HbA1c","result_value":5.4,"report_file":"https://files.example/r.pdf"},{"result_value":null}],
        "radiology_reports":[{"service_name":"بانوراما OPG","date_completed":"2026-01-10T09:30:00Z","dicom_link":"https://files.example/d"}]}})J"));
    backend.on("GET", "/api/patient/emergency-id/", ScriptedReply::json(200, R"J({"status":"success","data":{
        "blood_group":"A+","severe_allergies":"حساسية من البنسلين","emergency_contact_name":"أحمد الأحمد","emergency_contact_phone":"+967 777 123 456"}})J"));
    // The entries differ in shape: the first nests its name and patient_id, the second has name
    // and id at the top level, and the third has no id at all.
    backend.on("GET", "/api/patient/family/", ScriptedReply::json(200, R"J({"status":"success","data":[
        {"relation_type":"child","relation_type_display":"ابن","dependent_patient":{"full_name":"سالم أحمد","patient_id":41}},
        {"full_name":"منى علي","id":42,"relation_type":"spouse"},{"full_name":"بلا رقم"}]})J"));
    // 41 is the patient_id of the first family entry; no dossier is scripted for 42.
    backend.on("GET", "/api/patient/family/41/dossier/", ScriptedReply::json(200, R"J({"status":"success","data":{
        "prescriptions":[{"medication_name":"Paracetamol syrup","dose":"5ml","frequency":"x3","duration":"3 days"}],
        "appointments":[{"doctor_name":"د. منى","date":"2026-11-02","time":"10:30"}],
        "lab_results":[{"service_name":"CBC","result_value":"normal"}]}})J"));
    // Each reading carries only the fields of its own type; the spo2 one has no time, and the
    // temperature one has a date alone.
    backend.on("GET", "/api/patient/vitals/", ScriptedReply::json(200, R"J({"status":"success","data":[
        {"vital_type":"blood_pressure","systolic_bp":128,"diastolic_bp":84,"recorded_at":"2026-12-15T08:00:00Z"},
        {"vital_type":"glucose","glucose_value":104.5,"recorded_at":"2026-12-15T07:30:00Z"},
        {"vital_type":"spo2","spo2":97},{"vital_type":"temperature","temperature":37.2,"recorded_at":"2026-12-14"}]})J"));
    backend.on("GET", "/api/patient/adherence/", ScriptedReply::json(200, R"J({"status":"success","data":[
        {"medication_name":"Amoxicillin 1g","status":"taken","scheduled_time":"2026-12-16T08:00:00Z"},
        {"medication_name":"Ibuprofen 400mg","status":"delayed","scheduled_time":"2026-12-16T14:00:00Z","notes":"بعد الأكل"},
        {"status":"skipped"}]})J"));
    backend.on("GET", "/api/patient/vaccinations/", ScriptedReply::json(200, R"J({"status":"success","data":[
        {"vaccine_name":"لقاح شلل الأطفال الفموي (OPV)","recommended_age":"عند الولادة (Birth)","status":"completed","due_date":"2026-01-10"},
        {"vaccine_name":"لقاح الحصبة (MR 1)","recommended_age":"الشهر التاسع (9 Months)","status":"scheduled"}]})J"));
    AppScope::instance().install(
        std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), std::nullopt, {}}));

    RootAppShot shot;
    // Text that is not a number turns into 0 here.
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    // Any value other than ar selects the non-Arabic layout, not just en.
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    AppRouter *router = shot.router();
    if (!router)
        return 1;
    QQuickWindow &window = shot.window;
    // The prefix test also catches passport-out, so both passport pictures open the same sheet and
    // differ only in the stored token.
    if (which.startsWith(u"passport")) {
        showHealthPassportSheet();
    } else if (which == u"vital") {
        router->go(QStringLiteral("/vitals-tracker"));
        // Lets the event loop run so the page can load before the sheet opens over it; the dose
        // and dependent branches do the same.
        QTest::qWait(500);
        showLogVitalSheet();
    } else if (which == u"dose") {
        router->go(QStringLiteral("/pill-reminder"));
        QTest::qWait(500);
        showLogDoseSheet();
    } else if (which == u"dependent") {
        router->go(QStringLiteral("/family-vault"));
        QTest::qWait(500);
        showAddDependentDialog();
    } else {
        // Any other word goes to the router as it is, so it must be a route such as
        // /vitals-tracker.
        router->go(which);
    }
    // Gives replies, layout and opening animations time to finish; a shorter wait could catch a
    // half-drawn page.
    QTest::qWait(1500);
    // The image format follows the file name's extension, and a failed save becomes exit code 1.
    return window.grabWindow().save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
