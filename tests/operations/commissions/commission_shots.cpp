// Not a test: a picture of the commissions ledger or one of its dialogs in a
// window of the given size, in a language, against the fake backend.
//
//   commission_shots <width> <height> <ar|en> <ledger|simulator|split|agreement|void|error> <out.png>
#include <QGuiApplication>
#include <QQuickStyle>

#include "root_app_shot.h"
#include "ui/overlays.h"

namespace {
// The first item named `name` anywhere under `item` (dialogs sit in the
// overlay layer, which is not a QObject parent of their items).
QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    // The item itself is tested before its children, and the search goes depth first, so the first
    // match in visual order of nesting is returned, or null if there is none.
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}
}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // Five arguments plus the program name. Exit code 2 means wrong usage, and 1 means that a step
    // or the saving failed.
    if (argc != 6)
        return 2;
    // The style has to be chosen before any QML that uses Qt Quick Controls is loaded.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    const QString which = QString::fromLatin1(argv[4]);
    FakeBackend backend;
    if (!RootAppShot::signIn(backend, "ACCOUNTANT"))
        return 1;
    backend.on("GET", "/api/dental/commissions/summary/", ScriptedReply::json(200, R"({"status":"success","data":{
        "total_earned_yer":1284500,"total_settled_yer":842000,"unsettled_balance_yer":442500,"clinic_total_share_yer":1926750}})"));
    // Only the ledger fails in the "error" picture; the summary above still answers. The normal
    // rows mix settled and unsettled entries, and the last has no percentages and an empty date,
    // so missing values are in the picture as well.
    backend.on("GET", "/api/dental/commissions/ledger/",
               which == u"error" ? ScriptedReply::json(503, "{}")
                                 : ScriptedReply::json(200, R"({"status":"success","data":[
        {"id":41,"doctor_name":"د. منى عبدالله الشرعبي","patient_name":"هدى صالح","procedure_name":"زراعة سن جراحية مع دعامة","gross_tariff":180000,"discount_amount":2500,"policy_display":"خصم متناسب","doctor_percentage":40,"clinic_percentage":60,"doctor_share_amount":71000,"clinic_share_amount":106500,"is_settled_paid_to_doctor":false,"created_at":"2026-12-14T09:12:00Z"},
        {"id":42,"settlement_id":"SP-2026-118","doctor_name":"د. خالد علي","patient_name":"عمر ناصر","procedure_name":"علاج عصب ضرس","gross_tariff":45000,"discount_amount":0,"policy_display":"تحمل العيادة","doctor_percentage":35,"clinic_percentage":65,"doctor_share_amount":15750,"clinic_share_amount":29250,"is_settled_paid_to_doctor":true,"settlement_reference":"PAY-7781","created_at":"2026-12-10T11:00:00Z"},
        {"id":43,"doctor_name":"د. منى عبدالله الشرعبي","patient_name":"سالم أحمد","procedure_name":"تنظيف وتلميع","gross_tariff":12000,"discount_amount":0,"policy_display":"خصم متناسب","doctor_share_amount":4800,"clinic_share_amount":7200,"is_settled_paid_to_doctor":false,"created_at":""}]})"));
    // The preview request always fails here, so the simulator is pictured without figures from the
    // backend.
    backend.on("POST", "/dental_financial/commissions/ajax/preview-split/", ScriptedReply::json(503, "{}"));
    RootAppShot shot;
    if (!shot.open(QString::fromLatin1(argv[1]).toInt(), QString::fromLatin1(argv[2]).toInt()) || !shot.router())
        return 1;
    // The language is set before going to the page, so the page is first built in the wanted
    // language.
    shot.setArabic(QString::fromLatin1(argv[3]) == u"ar");
    shot.router()->go(QStringLiteral("/commissions"));
    // Gives the page time to fetch its data; the void dialog and the selection below need the
    // loaded ledger.
    QTest::qWait(800);
    const QString dialogs = QStringLiteral("qrc:/app/operations/");
    Overlays &overlays = AppScope::instance().get<Overlays>();
    if (which == u"simulator" || which == u"split" || which == u"agreement") {
        const QString file = which == u"simulator" ? QStringLiteral("CommissionSimulatorDialog.qml")
            : which == u"split"                    ? QStringLiteral("ManualCommissionSplitDialog.qml")
                                                   : QStringLiteral("CommissionAgreementDialog.qml");
        [[maybe_unused]] auto shown = overlays.open(dialogs + file, {}, Overlays::Kind::Dialog, true);
        QTest::qWait(500);
        // The button is looked up only after the wait above, when the dialog has had time to be
        // created. Raising its clicked signal runs its handler without a pointer event.
        if (which == u"simulator")
            if (QQuickItem *button = findItem(shot.window.contentItem(), QStringLiteral("simulateButton")))
                QMetaObject::invokeMethod(button, "clicked");
    } else if (which == u"void") {
        // The dialog needs the page's own model. It is found by the start of its class name, since
        // QML may append a suffix to the name of a type it extends. If several objects match, the
        // last one is used.
        QObject *ledger = nullptr;
        for (QObject *object : shot.window.contentItem()->findChildren<QObject *>())
            if (QString::fromLatin1(object->metaObject()->className()).startsWith(u"CommissionLedgerModel"))
                ledger = object;
        // Entry 41 is the first row scripted above and is not yet paid out to the doctor.
        [[maybe_unused]] auto shown =
            overlays.open(dialogs + QStringLiteral("VoidCommissionEntryDialog.qml"),
                          {{QStringLiteral("entryId"), 41}, {QStringLiteral("ledger"), QVariant::fromValue(ledger)}},
                          Overlays::Kind::Dialog, true);
    } else if (which == u"ledger") {
        // Ticks the first box found, so that the picture shows a selection. The change and its
        // notification are invoked separately; without a box the ledger is pictured as it is.
        if (QQuickItem *box = findItem(shot.window.contentItem(), QStringLiteral("selectBox"))) {
            QMetaObject::invokeMethod(box, "toggle");
            QMetaObject::invokeMethod(box, "toggled");
        }
    }
    // Lets dialogs, replies and animations settle before the picture is taken.
    QTest::qWait(1000);
    return shot.save(QString::fromLocal8Bit(argv[5])) ? 0 : 1;
}
