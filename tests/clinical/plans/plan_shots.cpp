// Not a test: a picture of the plans screen, the plan builder or the
// signature pad in a window of the given size (RootApp, so the shell frames
// it), in a language, against the fake backend.
//
//   plan_shots <width> <height> <ar|en> <list|empty|error|builder|builder-error|pad> <out.png>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include "fake_backend.h"
#include "root_app_shot.h"
#include "shell/router/app_router.h"
#include "ui/locale_notifier.h"

namespace {
// Searches the QObject tree below root, not root itself, and returns null when nothing matches.
// The plans controller is wanted here too, and a plain QObject would not turn up among visual
// items.
QObject *findNamed(QObject *root, const char *name)
{
    return root->findChild<QObject *>(QString::fromLatin1(name));
}
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // The program name and five arguments. Exit code 2 means wrong usage, 1 that a step failed or
    // an object was not found, 0 that the picture was saved.
    if (argc != 6)
        return 2;
    // Must come before any QML with Quick Controls is loaded, or the style is ignored.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTIST", "د. سارة الأحمد"))
        return 1;
    const QString which = QString::fromLatin1(argv[4]);
    backend.on("GET", "/api/patients/search/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":3,"full_name":"منى عبدالله الشرعبي","phone":"777123456"},{"id":9,"full_name":"خالد علي"}]})"));
    // The first plan carries its net cost, 400000 less 10 percent, which is 360000, and a
    // completed first phase. The second has neither a net cost nor phases, so the card is also
    // seen with those left out. The empty case is a bare list instead of an envelope.
    const QByteArray plans = which == u"empty" ? QByteArray("[]") : QByteArray(R"json({"status":"success","data":[
        {"id":31,"plan_id":"TP-31","title":"خطة تأهيل وزراعة شاملة","plan_tier":"ideal","status":"draft","dentist_name":"د. سارة الأحمد",
         "total_estimated_cost":400000,"discount_percentage":10,"net_patient_cost":360000,
         "phases":[{"id":1,"phase_order":1,"phase_name":"المرحلة 1: الطوارئ وتسكين الألم والقلع الجراحي","estimated_cost":35000,"is_completed":true},
                   {"id":2,"phase_order":2,"phase_name":"المرحلة 2: علاج العصب والترميمات التجميلية (RCT & Core)","estimated_cost":65000},
                   {"id":3,"phase_order":3,"phase_name":"المرحلة 3: غرس الزرعات التيتانيوم وتطعيم العظم","estimated_cost":180000}]},
        {"id":32,"plan_id":"TP-32","title":"خطة بديلة اقتصادية","plan_tier":"alternative","status":"accepted","dentist_name":"د. سارة الأحمد",
         "total_estimated_cost":150000,"discount_percentage":0}]})json");
    backend.on("GET", "/api/dental/patient/3/treatment-plans/",
               which == u"error" ? ScriptedReply::json(503, R"({"message":"الخادم غير متاح"})")
                                 : ScriptedReply::json(200, plans));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    AppRouter *router = shot.router();
    if (!router)
        return 1;
    QQuickWindow &window = shot.window;
    QQuickItem *root = shot.root;
    // The patient must be 3, the one whose plans are scripted above.
    router->go(QStringLiteral("/plans?patient_pk=3&name=%D9%85%D9%86%D9%89"));
    QTest::qWait(1500);
    // The dialogs are opened by functions of the screen, which is reached as the parent of its
    // controller.
    QObject *controller = findNamed(root, "plansController");
    QObject *screen = controller ? controller->parent() : nullptr;
    if (!screen)
        return 1;
    // Matches both builder words; the error variant goes on from the opened dialog.
    if (which.startsWith(u"builder")) {
        // Functions written in QML take their arguments as QVariant, so the call must pass that
        // type to be found.
        QMetaObject::invokeMethod(screen, "openPlanCreateDialog", Q_ARG(QVariant, 3),
                                  Q_ARG(QVariant, QStringLiteral("منى عبدالله الشرعبي")));
        QTest::qWait(800);
        if (which == u"builder-error") {
            QObject *builder = findNamed(root, "builder");
            if (!builder)
                return 1;
            // A cost in the second phase that is not a number and a title of one space: both are
            // refused, and submitting makes their messages show.
            QMetaObject::invokeMethod(builder, "setPhaseCost", Q_ARG(int, 1), Q_ARG(QString, QStringLiteral("12a")));
            builder->setProperty("title", QStringLiteral(" "));
            QMetaObject::invokeMethod(builder, "submitPlan");
        }
    } else if (which == u"pad") {
        QVariantMap target{{QStringLiteral("title"), QStringLiteral("خطة تأهيل وزراعة شاملة")},
                           {QStringLiteral("reference"), QStringLiteral("TP-31")}};
        QMetaObject::invokeMethod(screen, "openConsentSignaturePad", Q_ARG(QVariant, target), Q_ARG(QVariant, 3));
        QTest::qWait(800);
        auto *pad = qobject_cast<QQuickItem *>(findNamed(root, "signaturePad"));
        if (!pad)
            return 1;
        // Mouse events go to the window, so points on the pad are shifted by its place in the
        // scene.
        const QPointF origin = pad->mapToScene({0, 0});
        auto at = [&](qreal x, qreal y) { return (origin + QPointF(x, y)).toPoint(); };
        QTest::mousePress(&window, Qt::LeftButton, {}, at(60, 120));
        // A wave from x 60 to 300 around y 120, swinging by 50, drawn in small steps so that it
        // looks handwritten.
        for (int step = 0; step <= 40; ++step)
            QTest::mouseMove(&window, at(60 + step * 6, 120 - 50 * std::sin(step / 6.0)));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at(300, 110));
        // A second stroke, the straight line beneath the wave; the pen is lifted between the two.
        QTest::mousePress(&window, Qt::LeftButton, {}, at(120, 150));
        for (int step = 0; step <= 20; ++step)
            QTest::mouseMove(&window, at(120 + step * 10, 150));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at(320, 150));
    }
    // Lets dialogs finish opening and replies arrive before the window is grabbed.
    QTest::qWait(1200);
    return window.grabWindow().save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
