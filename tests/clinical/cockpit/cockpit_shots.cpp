// Not a test: a picture of the clinical cockpit (or one of its sheets) in a
// window of the given size (RootApp, so the shell frames it), in a language,
// against the fake backend. The page may be scrolled down by a number of
// pixels to show its lower sections.
//
//   cockpit_shots <width> <height> <ar|en> <cockpit|rct|ortho|dossier|dossier-empty> <scroll> <out.png>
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
// Walks the visual tree depth first, the item itself before its children, and returns the first
// match, or null when nothing carries the name. Going through childItems() rather than findChild()
// also reaches rows made by a Repeater, which are not QObject children of the view that shows
// them.
QQuickItem *findNamed(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findNamed(child, name))
            return found;
    return nullptr;
}
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // The program name and six arguments. Exit code 2 means wrong usage, 1 that a step towards the
    // picture failed, 0 that the picture was written.
    if (argc != 7)
        return 2;
    // The style must be chosen before the first QML that uses Quick Controls loads; a later call
    // has no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTIST", "د. منى الشرعبي"))
        return 1;
    const QString which = QString::fromLatin1(argv[4]);
    backend.on("GET", "/api/dental/workspace/12/odontogram/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"tooth_number_fdi":16,"surface":"O","clinical_state":"filled"},{"tooth_number_fdi":26,"surface":"O","clinical_state":"crown"},
        {"tooth_number_fdi":36,"surface":"M","clinical_state":"caries"},{"tooth_number_fdi":46,"surface":"O","clinical_state":"rct"}]})"));
    // The rows differ on purpose: a phone under either of two keys, no phone, and one patient
    // without an id.
    backend.on("GET", "/api/patients/search/", ScriptedReply::json(200, R"({"status":"success","data":{"results":[
        {"id":4,"full_name":"سارة أحمد الحكيمي","phone":"777123456"},{"id":9,"full_name":"Omar Saleh"},
        {"id":11,"full_name":"هدى علي"},{"full_name":"مريض بلا رقم"},{"id":15,"full_name":"خالد ناصر","phone_number":"733000111"},
        {"id":16,"full_name":"Ali"}]}})"));
    backend.on("GET", "/api/dental/catalog/procedures/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":1,"name":"Composite MOD","name_ar":"حشوة كومبوزيت MOD","cdt_code":"D2393","category":"restorative","standard_fee":15000.0,"is_favorite":true},
        {"id":2,"name":"Root Canal Molar","name_ar":"علاج عصب ضرس","cdt_code":"D3330","category":"endo","standard_fee":45000,"is_favorite":true},
        {"id":3,"name":"Scaling","name_ar":"تنظيف جير","cdt_code":"D1110","category":"perio","standard_fee":8000,"is_favorite":false}]})"));
    // No tooth is picked before the dossier opens, so this reply is used when the cockpit starts
    // on tooth 11. The empty variant answers with a successful but bare data object.
    backend.on("GET", "/api/dental/patient/4/tooth/11/history/",
               ScriptedReply::json(200,
                                   which == u"dossier-empty" ? QByteArray(R"({"status":"success","data":{}})")
                                                             : QByteArray(R"({"status":"success","data":{
            "rct_records":[{"obturation_technique":"Warm Vertical Continuous Wave","post_op_core_recommendation":"تاج خلال أسبوعين","dentist_name":"د. منى","session_date":"2025-03-01T09:30:00Z"}],
            "implant_records":[{"implant_system_brand":"Straumann BLX 4.0x10","cbct_bone_density":"D2","surgeon_name":"د. خالد","created_at":"2024-11-20"}],
            "filling_records":[{"composite_shade_brand":"Filtek Z350 A2","dentist_name":"د. منى"}]}})")));

    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()))
        return 1;
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    AppRouter *router = shot.router();
    if (!router)
        return 1;
    QQuickWindow &window = shot.window;
    // Record 12 and patient 4 must match the scripted paths above, or the loads of the page go
    // unanswered.
    router->go(QStringLiteral("/cockpit?record_pk=12&patient_pk=4&name=%D8%B3%D8%A7%D8%B1%D8%A9%20%D8%A3%D8%AD%D9%85%"
                              "D8%AF%20%D8%A7%D9%84%D8%AD%D9%83%D9%8A%D9%85%D9%8A"));
    QTest::qWait(1200);
    QQuickItem *screen = findNamed(window.contentItem(), QStringLiteral("clinicalCockpit"));
    if (!screen)
        return 1;
    // Scrolling comes before the click, so an opened sheet lies over the scrolled page. Text that
    // is not a number gives 0, the top.
    if (QQuickItem *page = findNamed(screen, QStringLiteral("cockpitPage")))
        page->setProperty("contentY", QString::fromLatin1(argv[5]).toInt());
    // The two pathway words have their own buttons; every other word, dossier-empty included,
    // opens the dossier.
    if (which != u"cockpit") {
        const QString action = which == u"rct" ? QStringLiteral("pathway_rct")
            : which == u"ortho"                ? QStringLiteral("pathway_ortho")
                                               : QStringLiteral("action_dossier");
        // The signal is raised directly instead of through a mouse event, so the button works even
        // when it is scrolled out of the window.
        if (QQuickItem *button = findNamed(screen, action))
            QMetaObject::invokeMethod(button, "clicked");
    }
    QTest::qWait(1500);
    // The image format follows the suffix of the output path.
    return window.grabWindow().save(QString::fromLocal8Bit(argv[6])) ? 0 : 1;
}
