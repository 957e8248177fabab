// Not a test: a picture of the clinical workspace of a sample visit in a
// window of the given size (RootApp, so the overlay host draws its sheets),
// in a language, on a tab or with one of its sheets open.
//
//   workspace_shots <width> <height> <ar|en> <chart|orders|timeline|loading|failed|macros|ordersets|builder|sickleave|rx> <out.png>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "clinical/workspace/workspace_launchers.h"
#include "fake_backend.h"
#include "root_app_shot.h"
#include "shell/router/app_router.h"
#include "ui/locale_notifier.h"

namespace {
// Draws one state of the clinical workspace from canned replies and saves it as an image. The
// replies are scripted on the fake backend before the window opens; main then signs in, goes to
// visit 42, lets the screen settle, opens the wanted tab or sheet, waits again and grabs the
// window. Tabs and buttons are reached by object name, the other sheets through their launcher
// functions. The exit code is 2 for a wrong argument count, 1 when sign-in, window or saving
// fails, and 0 for a saved picture.
const char *sampleVisit = R"({"status":"success","data":{
  "record":{"id":7,"primary_diagnosis":"التهاب لب السن غير العكوس","icd_10_code":"K04.0",
            "history_of_present_illness":"ألم حاد في الضرس 36 منذ ثلاثة أيام يزداد مع البارد","general_examination":"تسوس عميق في 36"},
  "patient":{"id":12,"full_name":"محمد عبدالله الحكيمي","phone":"+967 777 123 456","allergies":"Penicillin","chronic_conditions":"ارتفاع ضغط الدم"},
  "vitals":{"systolic_bp":128,"diastolic_bp":84,"pulse_rate":78,"temperature":36.9},
  "macros":{"treatment_notes":[{"text_ar":"تم إجراء تخدير موضعي وفتح الحجرة اللبية","text_en":"Local anaesthesia given, pulp chamber opened"}],
            "history_of_present_illness":[{"text_ar":"ألم عند القرع","text_en":"Pain on percussion"},{"text_ar":"ألم ليلي تلقائي","text_en":"Spontaneous night pain"}]},
  "prescriptions":[{"medication__name":"Ibuprofen 600mg","dose":"1 Tablet","frequency":"Every 8h","duration":"3 Days"},
                   {"medication_name":"Amoxicillin 1g","dose":"1 Tablet","frequency":"Every 12h","duration":"5 Days"}],
  "past_records":[{"primary_diagnosis":"تسوس سطحي","appointment":{"date":"2026-09-14"},"treatment_notes":"حشوة مركبة للسن 46"},
                  {"created_at":"2026-03-01T09:30:00Z","treatment_notes":""}]}})";
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // argc counts the program name too, so 6 means the five arguments width, height, language,
    // state and output path.
    if (argc != 6)
        return 2;
    // Qt Quick Controls takes its style before the first QML that uses them is loaded, so this
    // must come before the window is opened.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTIST", "د. سارة"))
        return 1;
    const QString which = QString::fromLatin1(argv[4]);
    if (which == u"failed")
        backend.on("GET", "/api/doctor/workspace/42/",
                   ScriptedReply::json(503, R"({"message":"تعذر الاتصال بالخادم"})"));
    else
        backend.on("GET", "/api/doctor/workspace/42/",
                   ScriptedReply::json(200, sampleVisit, which == u"loading" ? 60000 : 0));
    backend.on("GET", "/api/doctor/workspace/1/", ScriptedReply::json(200, sampleVisit));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    const bool arabic = QString::fromLatin1(argv[3]) == u"ar";
    shot.setArabic(arabic);
    if (AppRouter *router = shot.router())
        router->go(QStringLiteral("/workspace/42"));
    QQuickWindow &window = shot.window;
    QQuickItem *root = shot.root;
    // qWait keeps the event loop running, which a plain sleep would not, so replies and bindings
    // are handled meanwhile.
    QTest::qWait(1500);

    // findChild gives null when no object has the name; the tab then stays as it is and the
    // picture is still taken.
    const auto tabs = [&](int index) {
        if (auto *bar = root->findChild<QObject *>(QStringLiteral("workspaceTabs")))
            bar->setProperty("currentIndex", index);
    };
    const auto click = [&](const char *name) {
        if (auto *button = root->findChild<QObject *>(QString::fromLatin1(name)))
            QMetaObject::invokeMethod(button, "clicked");
    };
    if (which == u"orders")
        tabs(1);
    else if (which == u"timeline")
        tabs(2);
    else if (which == u"macros")
        click("macrosButton_history_of_present_illness");
    else if (which == u"ordersets")
        showOrderSetsSheet(42, arabic);
    else if (which == u"builder")
        showMacroTemplatesSheet(arabic);
    else if (which == u"sickleave")
        showSickLeaveDialog(42, QStringLiteral("محمد عبدالله الحكيمي"));
    else if (which == u"rx") {
        // The button is looked up by name, so the orders tab gets 300 ms to build its content
        // first.
        tabs(1);
        QTest::qWait(300);
        click("addRxButton");
    }
    QTest::qWait(1200);
    return window.grabWindow().save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
