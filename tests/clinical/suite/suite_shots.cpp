// Not a test: a picture of the advanced suite (or of the implant stability
// dialog above it) in a window of the given size, in a language, against
// the fake backend. "failed" shows the suite after a failed aligner load.
//
//   suite_shots <width> <height> <ar|en> <suite|failed|stability> <out.png>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTest>

#include "clinical/launchers/clinical_launchers.h"
#include "root_app_shot.h"

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString which = QString::fromLatin1(argv[4]);
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTIST"))
        return 1;
    backend.on(
        "GET", "/api/dental/patient/7/aligner-tracker/",
        which == u"failed"
            ? ScriptedReply::json(503, "{}")
            : ScriptedReply::json(
                200,
                R"json({"status":"success","data":[{"id":1,"plan_name":"تقويم شفاف علوي وسفلي (Comprehensive)","total_stages":30,"current_stage":12,"days_per_stage":10}]})json"));
    backend.on("GET", "/api/dental/implant/3/rfa-warranty/",
               ScriptedReply::json(200, R"json({"status":"success","data":[
        {"id":5,"isq_value":78,"measurement_stage":"Week 4 Loading Phase","warranty_certificate_id":"ORV-IMP-2026-00042"},
        {"id":4,"isq_value":64,"measurement_stage":"Placement (Week 0)"}]})json"));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()) || !shot.router())
        return 1;
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    shot.router()->go(QStringLiteral("/advanced-suite?record_pk=42&patient_pk=7"));
    QTest::qWait(1200);
    if (which == u"stability")
        showImplantStabilityScreen(3);
    QTest::qWait(1500);
    return shot.window.grabWindow().save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
