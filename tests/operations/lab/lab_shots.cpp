// Not a test: a picture of the lab pipeline or one of its dialogs in a window
// of the given size, in a language, against the fake backend.
//
//   lab_shots <width> <height> <ar|en> <pipeline|busy|dispatch|quality> <out.png>
//
// "busy" shows the pipeline while a cementation runs.
#include <QGuiApplication>
#include <QQuickStyle>

#include "operations/lab/lab_providers.h"
#include "root_app_shot.h"
#include "ui/overlays.h"

// Renders one picture and exits: it scripts the replies the lab screens read, signs in as
// DENTAL_LAB, opens the app window, goes to /lab-orders, optionally starts an action or opens a
// dialog, and saves the result. Replies are registered before the window opens, so the first load
// already finds them. The last waits run the event loop, which lets loads and animations proceed
// before the next step. The exit code is 2 for a wrong argument count, 1 when sign-in, window or
// saving fails, and 0 once the picture is written.
int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // Five arguments plus the program name make six; the check comes before any argv access.
    if (argc != 6)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString which = QString::fromLatin1(argv[4]);
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "DENTAL_LAB"))
        return 1;
    backend.on("GET", "/api/patients/search/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":101,"full_name":"خالد العمري"},{"id":102,"full_name":"سلوى الحكيمي"}]})"));
    backend.on("GET", "/api/dental/lab/partners/", ScriptedReply::json(200, R"({"status":"success","data":[
        {"partner":9,"partner_name":"معمل الدقة للأسنان","catalog_items":[
         {"id":31,"name":"تاج زيركون كامل","substrate_display":"زيركونيا متعددة الطبقات","lab_base_cost_yer":25000},
         {"id":32,"name":"قشرة إي ماكس","substrate_display":"ليثيوم ديسيليكات","lab_base_cost_yer":18500.5}]},
        {"partner":12,"partner_name":"مختبر صنعاء الرقمي","catalog_items":[]}]})"));
    backend.on("GET", "/api/dental/patient/101/lab-orders/",
               ScriptedReply::json(200, R"json({"status":"success","data":[
        {"id":501,"order_number":"LAB-2026-0501","lab_name":"معمل الدقة للأسنان","teeth_numbers_fdi":"11, 21","shade_body_primary":"2M2","stump_prep_shade":"ND3","target_delivery_date":"2026-12-20","lab_cost_yer":25000,"status":"impression_sent","status_display":"أرسلت للمعمل","is_rush_order":true,"quality_audits":[]},
        {"id":502,"order_number":"LAB-2026-0488","lab_name":"مختبر صنعاء الرقمي","teeth_numbers_fdi":"36","shade_body_primary":"A2","stump_prep_shade":"ND2","target_delivery_date":"2026-12-12","lab_cost_yer":"18500.50","status":"received_in_clinic","status_display":"استلمت في العيادة","quality_audits":[{}]},
        {"id":503,"order_number":"LAB-2026-0410","lab_name":"معمل الدقة للأسنان","teeth_numbers_fdi":"46","shade_body_primary":"3M1","stump_prep_shade":"ND4","target_delivery_date":"2026-11-30","lab_cost_yer":30000,"status":"remake_warranty","status_display":"إعادة تصنيع (ضمان)","quality_audits":[{}]}]})json"));
    // The 5000 ms delay outlasts the 1000 ms wait before the picture, so "busy" is captured while
    // the request is still unanswered.
    backend.on("PATCH", "/api/dental/lab-orders/502/status/",
               ScriptedReply::json(200, R"({"status":"success"})", 5000));
    RootAppShot shot;
    // toInt gives 0 for text that is not a number, so a mistyped size reaches open as 0.
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()) || !shot.router())
        return 1;
    // Any language argument other than "ar" gives the non-Arabic picture.
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    shot.router()->go(QStringLiteral("/lab-orders"));
    QTest::qWait(1000);
    Overlays &overlays = AppScope::instance().get<Overlays>();
    const QString dialogs = QStringLiteral("qrc:/app/operations/");
    // An unknown word, like "pipeline", matches none of the branches and leaves the plain pipeline
    // on screen.
    if (which == u"busy") {
        // Order 502 is the scripted one with status received_in_clinic, and its PATCH is the
        // delayed reply above.
        [[maybe_unused]] auto running = labActionsProvider().markOrderCemented(502, 101);
    } else if (which == u"dispatch") {
        [[maybe_unused]] auto shown = overlays.open(
            dialogs + QStringLiteral("LabWorkOrderDialog.qml"),
            {{QStringLiteral("patientId"), 101}, {QStringLiteral("patientName"), QStringLiteral("خالد العمري")}},
            Overlays::Kind::Dialog, false);
    } else if (which == u"quality") {
        // The dialog gets its order as a plain map, so these values are written out to match order
        // 501 in the scripted list.
        const QVariantMap order{{QStringLiteral("id"), 501},
                                {QStringLiteral("orderNumber"), QStringLiteral("LAB-2026-0501")},
                                {QStringLiteral("teethFdi"), QStringLiteral("11, 21")},
                                {QStringLiteral("shadeBodyPrimary"), QStringLiteral("2M2")}};
        [[maybe_unused]] auto shown = overlays.open(
            dialogs + QStringLiteral("LabQualityCheckDialog.qml"),
            {{QStringLiteral("order"), order}, {QStringLiteral("patientId"), 101}}, Overlays::Kind::Dialog, false);
    }
    QTest::qWait(1000);
    return shot.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
