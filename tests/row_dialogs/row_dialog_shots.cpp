// Not a test: a picture of one row dialog or sheet opened over a window of
// the given size (RootApp, so the shell's overlay host draws it), in a
// language, against the fake backend.
//
//   row_dialog_shots <width> <height> <ar|en> <walkin|vitals|edit|insurance|followup[:tab]> <out.png>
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
#include "reception/reception_launchers.h"
#include "shell/app_router.h"
#include "core/app_scope.h"
#include "ui/locale_notifier.h"

// Works in a fixed order: the fakes and scripted replies first, then the shell, then its location
// and language, then the chosen dialog, and last the grab. The result is 2 for a wrong number of
// arguments, 1 when the backend, the QML or the saving fails, and 0 once the picture is written.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakePlugins fakes = installFakePlugins();
    // Stored before the client and the shell exist, so that code reading the token at start
    // already finds one.
    fakes.secureStorage->values.insert(QStringLiteral("orvane_access_token"), QStringLiteral("shot"));
    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", "/api/profile/", ScriptedReply::json(200, R"({"status":"success","data":{"id":"3","full_name":"سارة الأحمد","role":"RECEPTIONIST"}})"));
    // Scripted for id 12, the same id the insurance branch below passes; another id there would
    // not meet this reply.
    backend.on("GET", "/api/reception/insurance/verify/12/", ScriptedReply::json(200, R"({"status":"success","data":{
        "company_name":"الشركة اليمنية للتأمين","policy_number":"POL-2291","coverage_percentage":80,"expiry_date":"2027-06-30"}})"));
    AppScope::instance().install(
        std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), std::nullopt, {}}));

    QQuickWindow window;
    window.resize(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt());
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
    engine.setBaseUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_DATA_DIR "/")));
    QQmlComponent component(&engine);
    // The root is built from text in memory, so the app module is found through the import path
    // added to the engine above.
    component.setData("import app\nRootApp {}\n", QUrl());
    auto *root = qobject_cast<QQuickItem *>(component.create());
    if (!root) {
        qWarning().noquote() << component.errorString();
        return 1;
    }
    // An item created from a component belongs to no window yet; without this parent the grab
    // would show an empty window.
    root->setParentItem(window.contentItem());
    window.show();
    QTest::qWait(2500);
    if (auto *router = engine.singletonInstance<AppRouter *>(qmlTypeId("app", 1, 0, "AppRouter")))
        router->go(QStringLiteral("/home"));
    // There is only a toggle, so it is called just when the current language differs from the
    // asked one: with Arabic on and "en" given, true != false toggles once. A value other than
    // "ar" counts as not Arabic.
    if (auto *locale = engine.singletonInstance<LocaleNotifier *>(qmlTypeId("app", 1, 0, "AppLocale")))
        if (locale->isArabic() != (QString::fromLatin1(argv[3]) == u"ar"))
            locale->toggleLocale();
    QTest::qWait(1500);

    // A name that matches no branch opens nothing, and the picture of the bare shell is still
    // saved.
    const QString which = QString::fromLatin1(argv[4]);
    if (which == u"walkin")
        showQuickAddPatientDialog();
    else if (which == u"vitals")
        showTriageVitalsSheet(31, QStringLiteral("محمد عبدالله الحكيمي"));
    else if (which == u"edit")
        showPatientQuickEditSheet({{QStringLiteral("full_name"), QStringLiteral("محمد عبدالله الحكيمي")},
                                   {QStringLiteral("phone"), QStringLiteral("+967777123456")},
                                   {QStringLiteral("allergies"), QStringLiteral("Penicillin")}},
                                  QStringLiteral("12"));
    else if (which == u"insurance")
        showInsuranceCheckDialog(QStringLiteral("12"));
    else if (which.startsWith(u"followup"))
        showAppointmentFollowUpSheet(QStringLiteral("2026-12-16"), 31, QStringLiteral("09:30"),
                                     QStringLiteral("سارة الأحمد"), QStringLiteral("محمد عبدالله الحكيمي"));
    // The waits keep the event loop running, so loading and animation go on before the next step
    // or the grab.
    QTest::qWait(1200);
    if (which.contains(u':')) {
        const int tab = which.section(u':', 1).toInt();
        if (auto *tabs = root->findChild<QObject *>(QStringLiteral("tabs")))
            tabs->setProperty("currentIndex", tab);
        QTest::qWait(500);
        if (which.section(u':', 2) == u"date")
            if (auto *picker = root->findChild<QObject *>(QStringLiteral("datePicker")))
                QMetaObject::invokeMethod(picker, "show", Q_ARG(QVariant, 20261217));
        if (which.section(u':', 2) == u"time")
            if (auto *picker = root->findChild<QObject *>(QStringLiteral("timePicker")))
                QMetaObject::invokeMethod(picker, "show", Q_ARG(QVariant, 16), Q_ARG(QVariant, 0));
        QTest::qWait(600);
    }
    return window.grabWindow().save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
