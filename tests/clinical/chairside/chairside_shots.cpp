// Not a test: a picture of one chair-side dialog above the clinical cockpit
// of a sample patient in a window of the given size, in a language.
//
//   chairside_shots <width> <height> <ar|en> <prognosis|scan|cards|nophone> <out.png>
#include <QGuiApplication>
#include <QQuickStyle>

#include "clinical/chart/odontogram_provider.h"
#include "clinical/launchers/clinical_launchers.h"
#include "root_app_shot.h"

// Signs a fake dentist in, opens the root window, goes to the cockpit of a scripted patient,
// raises the chosen dialog and saves the window as a picture. Replies are scripted before the
// window opens, and the waits run the event loop so page and dialog can settle. It exits with 2
// for a wrong argument count and 1 when sign-in, opening or saving fails.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 6)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTIST"))
        return 1;
    backend.on("GET", "/api/patients/search/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":12,"full_name":"خالد العمري","phone":"777200101"},{"id":13,"full_name":"سلوى الحكيمي"}]})"));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()) || !shot.router())
        return 1;
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    const QString which = QString::fromLatin1(argv[4]);
    const bool noPhone = which == u"nophone";
    const QString name = noPhone ? QStringLiteral("سلوى الحكيمي") : QStringLiteral("خالد العمري");
    const int record = noPhone ? 13 : 12;
    // Record 12 gives record_pk=512 and patient_pk=12. The name goes in last because its encoded
    // space, %20, would look like a place marker to a later arg().
    shot.router()->go(QStringLiteral("/cockpit?record_pk=5%1&patient_pk=%1&name=%2")
                          .arg(record)
                          .arg(QString::fromLatin1(QUrl::toPercentEncoding(name))));
    QTest::qWait(1200);
    selectedToothProvider().setFdi(36);
    if (which == u"prognosis")
        showToothPrognosisSheet(record);
    else if (which == u"scan")
        showImplantUdiScanDialog(36);
    else
        showPostOpCareCardSheet(name, record);
    QTest::qWait(1500);
    return shot.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
