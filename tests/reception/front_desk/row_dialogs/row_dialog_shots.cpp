// Not a test: a picture of one row dialog or sheet opened over a window of
// the given size (RootApp, so the shell's overlay host draws it), in a
// language, against the fake backend.
//
//   row_dialog_shots <width> <height> <ar|en> <walkin|vitals|edit|insurance|followup[:tab]> <out.png>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTest>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "reception/front_desk/reception_launchers.h"
#include "root_app_shot.h"

// Signs in as a receptionist, opens the window, shows the chosen dialog and saves the picture.
// Exits with 2 on a wrong number of arguments, 1 when signing in, opening the window or saving
// fails, and 0 once the file is written. The steps are spaced by fixed waits, so a slow machine
// may need longer ones.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6)
        return 2;
    // The style has to be set before any QML that uses Qt Quick Controls is loaded, so this stays
    // ahead of the window.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "RECEPTIONIST"))
        return 1;
    // Scripted before the dialog opens, for the same patient 12 that the insurance branch passes.
    backend.on("GET", "/api/reception/insurance/verify/12/", ScriptedReply::json(200, R"({"status":"success","data":{
        "company_name":"الشركة اليمنية للتأمين","policy_number":"POL-2291","coverage_percentage":80,"expiry_date":"2027-06-30"}})"));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    QQuickItem *root = shot.root;
    if (AppRouter *router = shot.router())
        router->go(QStringLiteral("/home"));
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    QTest::qWait(1500);

    // A name that matches no branch opens nothing, and the picture then shows the window without a
    // dialog.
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
    QTest::qWait(1200);
    if (which.contains(u':')) {
        const int tab = which.section(u':', 1).toInt();
        if (auto *tabs = root->findChild<QObject *>(QStringLiteral("tabs")))
            tabs->setProperty("currentIndex", tab);
        QTest::qWait(500);
        // The day key is year, month and day as one number, so 20261217 is the day after the
        // appointment date given to the sheet.
        if (which.section(u':', 2) == u"date")
            if (auto *picker = root->findChild<QObject *>(QStringLiteral("datePicker")))
                QMetaObject::invokeMethod(picker, "show", Q_ARG(QVariant, 20261217));
        if (which.section(u':', 2) == u"time")
            if (auto *picker = root->findChild<QObject *>(QStringLiteral("timePicker")))
                QMetaObject::invokeMethod(picker, "show", Q_ARG(QVariant, 16), Q_ARG(QVariant, 0));
        QTest::qWait(600);
    }
    // The path is read in the local encoding, since unlike the other arguments it may hold letters
    // outside Latin-1.
    return shot.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
