// Not a test: pictures of the dentist home in the program's root (RootApp in
// a window of the given size) against the fake backend, signed in as a
// dentist, in the given language.
//
//   home_shots <width> <height> <ar|en> <out.png> [bottom]
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "shell/app_router.h"
#include "core/app_scope.h"
#include "ui/locale_notifier.h"

// Draws RootApp in a plain window against scripted replies and saves what the window shows as an
// image. The token, the replies and the API client must be in place before the component is
// created, because start-up may already use them. After that the program drives the live QML
// singletons and gives the event loop fixed waits to settle. It exits with 2 on a wrong argument
// count, 1 when a step fails and 0 once the image is saved.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 5 && argc != 6)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakePlugins fakes = installFakePlugins();
    fakes.secureStorage->values.insert(QStringLiteral("orvane_access_token"), QStringLiteral("shot"));

    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/profile/", ScriptedReply::json(200, R"({"status":"success","data":{"id":"3","full_name":"سارة الأحمد","role":"DENTIST"}})"));
    // The rows differ on purpose of layout: pending_count is the string "6" beside the number 5,
    // appointment 43 has queue number 0 and neither phone nor complaint, and names come in both
    // scripts.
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
    AppScope::instance().install(
        std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), std::nullopt, {}}));

    QQuickWindow window;
    // Text that is not a number becomes 0 here, as toInt reports no error unless asked.
    window.resize(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
    engine.setBaseUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_DATA_DIR "/")));
    QQmlComponent component(&engine);
    component.setData("import app\nRootApp {}\n", QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        qWarning().noquote() << component.errorString();
        return 1;
    }
    // A created item has no visual parent, and without one the window would not draw it.
    root->setParentItem(window.contentItem());
    window.show();
    // Qt 6.4 builds the QML router itself (AppRouter can be built without
    // the scope), so /home is opened on the instance the window draws.
    QTest::qWait(2500);
    auto *router = engine.singletonInstance<AppRouter *>(qmlTypeId("app", 1, 0, "AppRouter"));
    if (!router)
        return 1;
    router->go(QStringLiteral("/home"));
    // The call toggles rather than sets, so it gives English only when start-up chose the other
    // language. Any other argument keeps the start-up language.
    if (QString::fromLatin1(argv[3]) == u"en")
        if (auto *locale = engine.singletonInstance<LocaleNotifier *>(qmlTypeId("app", 1, 0, "AppLocale")))
            locale->toggleLocale();
    QTest::qWait(3000);
    if (argc == 6)
        if (auto *page = root->findChild<QQuickItem *>(QStringLiteral("homePage"))) {
            // Scrolls to the end: content 1500 high on a page of 900 gives contentY 600, while
            // content shorter than the page stays at 0.
            page->setProperty("contentY", std::max(0.0, page->property("contentHeight").toReal() - page->height()));
            QTest::qWait(500);
        }
    // The file name's suffix selects the image format.
    return window.grabWindow().save(QString::fromLocal8Bit(argv[4])) ? 0 : 1;
}
