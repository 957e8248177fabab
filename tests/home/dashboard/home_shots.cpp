// Not a test: pictures of the dentist home in the program's root (RootApp in
// a window of the given size) against the fake backend, signed in as a
// dentist, in the given language.
//
//   home_shots <width> <height> <ar|en> <out.png> [bottom]
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "root_app_shot.h"

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // argc counts the program name, so 5 means the four required arguments and 6 one more. The
    // text of the extra argument is not read: its presence alone scrolls the page. Exit code 2
    // marks a wrong call, 1 a step that failed.
    if (argc != 5 && argc != 6)
        return 2;
    // Qt Quick Controls takes its style when it is first loaded, so the style has to be set before
    // the program's root is opened.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTIST"))
        return 1;
    backend.on("GET", "/api/doctor/appointments/today/", ScriptedReply::json(200, R"({"status":"success","data":{
      "kpis":{"total_for_day":14,"completed_count":5,"pending_count":"6","total_revenue":"182500"},
      "appointments":[
        {"appointment_id":41,"queue_number":3,"status":"with_doctor","time_slot":"09:30","chief_complaint":"ألم ضرس العقل السفلي",
         "patient":{"id":12,"full_name":"محمد عبدالله الحكيمي","phone":"+967 777 123 456","allergies":"Penicillin"}},
        {"appointment_id":42,"queue_number":4,"status":"waiting","time_slot":"10:00","chief_complaint":"Scaling",
         "patient":{"id":13,"full_name":"Fatima Al-Sayed","phone":"777555111"}},
        {"appointment_id":43,"queue_number":0,"status":"scheduled","time_slot":"11:15",
         "patient":{"id":14,"full_name":"Omar"}}],
      "day_completed_appts":[{"appointment_id":40,"queue_number":1,"status":"completed","time_slot":"08:30",
         "patient":{"id":11,"full_name":"هدى"}}]}})"));
    backend.on("GET", "/api/patients/search/", ScriptedReply::json(200, R"({"results":[
        {"id":12,"full_name":"محمد عبدالله الحكيمي","phone":"+967777123456","allergies":"Penicillin"},
        {"id":13,"full_name":"Fatima Al-Sayed"},
        {"full_name":"مريض بلا رقم"}]})"));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    QQuickItem *root = shot.root;
    AppRouter *router = shot.router();
    if (!router)
        return 1;
    router->go(QStringLiteral("/home"));
    // Any text but "en" gives Arabic.
    shot.setArabic(QString::fromLatin1(argv[3]) != u"en");
    // The fixed wait runs the event loop, so the replies and the layout have time to settle before
    // the picture is taken.
    QTest::qWait(3000);
    if (argc == 6)
        if (auto *page = root->findChild<QQuickItem *>(QStringLiteral("homePage"))) {
            // The bottom is the content height minus the page height: 1800 in a page of 800 gives
            // contentY 1000, while content of 500 gives 0 instead of -300.
            page->setProperty("contentY", std::max(0.0, page->property("contentHeight").toReal() - page->height()));
            QTest::qWait(500);
        }
    return shot.save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
}
