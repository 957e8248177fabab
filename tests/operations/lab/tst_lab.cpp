// The dental lab against the fake backend: the record readers, the status
// rules, the dispatch's multipart fields in order, the audit and cementation
// bodies, which replies count, the reload of only the patient concerned, the
// dispatch form's partner, catalog, cost and date rules, every tick-box
// combination of the QA gate, and the pipeline's current patient, actions and
// summary.
#include <QSignalSpy>
#include <QTest>

#include "core/app_scope.h"
#include "data/registered_patients_provider.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "front_desk_environment.h"
#include "multipart_parts.h"
#include "net/api_client.h"
#include "operations/lab/lab_dialogs.h"
#include "operations/lab/lab_pipeline_controller.h"
#include "operations/lab/lab_providers.h"
#include "scoped_backend.h"
#include "task_outcome.h"

// Runs the lab's readers, providers, dispatch and QA forms and pipeline controller against
// scripted HTTP replies, with no window. Qt Test calls init and cleanup around each test function
// and each data row, so every case starts with a new backend and an emptied AppScope. The forms
// and controllers reach the lab through providers shared by the whole process, which is why one
// test can start an action through a controller and read its state from labActionsProvider(). Most
// network tests script the replies, act, let the event loop run until a condition holds, and then
// inspect the requests the backend recorded.
Q_DECLARE_METATYPE(LabOrderAction)

namespace {
const QString partnersPath = QStringLiteral("/api/dental/lab/partners/");
const QString patientsPath = QStringLiteral("/api/patients/search/");

QString ordersPath(int patientId)
{
    return QStringLiteral("/api/dental/patient/%1/lab-orders/").arg(patientId);
}

// The items are pasted in as raw JSON, so the caller writes the commas between them; an empty
// argument gives a successful reply with an empty list.
QByteArray listOf(const QByteArray &items)
{
    return R"({"status":"success","data":[)" + items + "]}";
}

// A (id 4) with two catalog items, B (id 9) with one.
const QByteArray twoPartners =
    listOf(R"({"partner":4,"partner_name":"A","catalog_items":[)"
           R"({"id":31,"name":"Zirconia","substrate_display":"Zr","lab_base_cost_yer":1499.6},)"
           R"({"id":32,"name":"Emax","substrate_display":"LiSi","lab_base_cost_yer":"800"}]},)"
           R"({"partner":9,"partner_name":"B","catalog_items":[{"id":41,"name":"PFM","lab_base_cost_yer":42000}]})");

// Runs the task to its end and folds the outcome into one bool: a task that ended without a value
// counts as false, the same as one that returned false.
bool succeeded(QCoro::Task<bool> task)
{
    const TaskOutcome<bool> outcome = settle(std::move(task));
    return outcome.value.value_or(false);
}

QStringList fieldsOf(const RecordedRequest &request)
{
    return describe(partsOf(request));
}

// Builds the text that describe gives for one form part, for example form-data;
// name="lab_cost_yer" = 1500.0, so expected and sent fields compare as plain strings. Both
// placeholders are filled in one call, so a percent sign in the value is not taken for a
// placeholder.
QString field(const char *name, const QString &value)
{
    return QStringLiteral("form-data; name=\"%1\" = %2").arg(QLatin1String(name), value);
}
}

class LabTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeBackend> backend;
    FakePlugins fakes;

    // Starts the partner load and waits until it is over, whether it succeeded or failed; the
    // retry test relies on that and checks failed() afterwards. A QVERIFY that fails in here
    // returns only from this helper, so the calling test goes on to its next line.
    void loadPartners()
    {
        labPartnersProvider().watchForDispatch();
        QVERIFY(runUntil([] { return !labPartnersProvider().isLoading(); }));
    }

private slots:
    // The partner and patient lists get default replies here because the forms and the pipeline
    // ask for them on their own. A test that needs something else registers the same path again,
    // and the later reply is the one served.
    void init()
    {
        backend = startScopedBackend(&fakes, {std::chrono::milliseconds(2000), std::chrono::milliseconds(1000)});
        QVERIFY(backend);
        backend->on("GET", partnersPath, ScriptedReply::json(200, twoPartners));
        backend->on("GET", patientsPath, ScriptedReply::json(200, R"({"status":"success","data":[]})"));
    }

    void cleanup()
    {
        // The scope is emptied while the backend still exists, so no provider kept there outlives
        // the server it talks to.
        AppScope::instance().clear();
        backend.reset();
    }

    void orderReader_data()
    {
        QTest::addColumn<QByteArray>("item");
        // The reader reports a missing id through hasId, which the test turns into -1 to fit one
        // column.
        QTest::addColumn<qint64>("id");  // -1: none
        QTest::addColumn<double>("cost");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("statusDisplay");
        QTest::addColumn<bool>("rush");
        QTest::addColumn<int>("audits");
        QTest::newRow("empty object: the defaults") << QByteArray("{}") << qint64(-1) << 0.0 << "impression_sent"
                                                    << "أرسلت للمعمل" << false << 0;
        QTest::newRow("cost as the text 1250.50, id as text")
            << QByteArray(R"({"id":"7","lab_cost_yer":"1250.50"})") << qint64(7) << 1250.5 << "impression_sent"
            << "أرسلت للمعمل" << false << 0;
        // The text "inf" converts to a number in many parsers, but an infinite cost would spoil
        // every total, so it has to fall back to 0.
        QTest::newRow("cost infinite") << QByteArray(R"({"lab_cost_yer":"inf"})") << qint64(-1) << 0.0
                                       << "impression_sent"
                                       << "أرسلت للمعمل" << false << 0;
        // An id may be an integer or text holding one, but 12.0 is a floating-point number in JSON
        // and leaves the order without an id.
        QTest::newRow("cost not a number, id 12.0")
            << QByteArray(R"({"id":12.0,"lab_cost_yer":"n/a"})") << qint64(-1) << 0.0 << "impression_sent"
            << "أرسلت للمعمل" << false << 0;
        // The text "true" does not set the rush flag and null audits count as none, while an
        // unknown status and its display text are kept unchanged.
        QTest::newRow("rush only as JSON true, audits null")
            << QByteArray(R"({"is_rush_order":"true","quality_audits":null,"status":"x","status_display":"X"})")
            << qint64(-1) << 0.0 << "x"
            << "X" << false << 0;
        QTest::newRow("rush true, two audits")
            << QByteArray(R"({"id":3,"is_rush_order":true,"quality_audits":[{},{"id":1}]})") << qint64(3) << 0.0
            << "impression_sent"
            << "أرسلت للمعمل" << true << 2;
    }

    void orderReader()
    {
        QFETCH(QByteArray, item);
        // The optional is empty only for items that cannot be read as an order; every row here is
        // an object, so a missing field must yield a default and never a refusal.
        const std::optional<LabOrder> order = LabOrder::fromJson(Json::parse(item.toStdString()));
        QVERIFY(order);
        QFETCH(qint64, id);
        QCOMPARE(order->hasId ? order->id : -1, id);
        QTEST(order->labCostYer, "cost");
        QTEST(order->status, "status");
        QTEST(order->statusDisplay, "statusDisplay");
        QTEST(order->isRushOrder, "rush");
        QTEST(int(order->qualityAudits.size()), "audits");
        // No row names the lab or the stump shade, so these two defaults must hold for all of
        // them.
        QCOMPARE(order->labName, QStringLiteral("معمل الأسنان"));
        QCOMPARE(order->stumpShade, QStringLiteral("ND2"));
    }

    void listReplies_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("orders");  // -1: the load does not count
        // A null list is a valid, empty answer (0 orders), which must stay distinct from a reply
        // that does not count (-1).
        QTest::newRow("data null is empty") << QByteArray(R"({"status":"success","data":null})") << 0;
        QTest::newRow("two orders") << listOf("{},{}") << 2;
        // One unreadable audit deep inside an order rejects the whole reply, instead of showing a
        // list with a part silently left out.
        QTest::newRow("an audit that is not an object") << listOf(R"({"quality_audits":[{},3]})") << -1;
        QTest::newRow("an order that is not an object") << listOf(R"({},"x")") << -1;
        QTest::newRow("data not a list") << QByteArray(R"({"status":"success","data":{}})") << -1;
        // The data is a proper empty list here, so the envelope's status alone makes the reply not
        // count.
        QTest::newRow("status error") << QByteArray(R"({"status":"error","data":[]})") << -1;
    }

    void listReplies()
    {
        QFETCH(QByteArray, body);
        const auto orders = readLabOrders(Json::parse(body.toStdString()));
        QTEST(orders ? int(orders->size()) : -1, "orders");
    }

    void partnerReader_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<qint64>("id");
        QTest::newRow("partner before id") << QByteArray(R"({"partner":7,"id":3})") << qint64(7);
        QTest::newRow("only id") << QByteArray(R"({"id":"3"})") << qint64(3);
        // A null partner is treated like an absent one, so the id decides; with both present, as
        // in the first row, partner wins.
        QTest::newRow("partner null falls to id") << QByteArray(R"({"partner":null,"id":5})") << qint64(5);
        QTest::newRow("neither") << QByteArray("{}") << qint64(-1);
    }

    void partnerReader()
    {
        QFETCH(QByteArray, item);
        const std::optional<LabPartner> partner = LabPartner::fromJson(Json::parse(item.toStdString()));
        QVERIFY(partner);
        QFETCH(qint64, id);
        QCOMPARE(partner->hasId ? partner->id : -1, id);
        QCOMPARE(partner->partnerName, QStringLiteral("معمل الشريك"));
        // A catalog item is read from an empty object to show its default texts; unlike the
        // partner reader, this call is used without an optional.
        const LabCatalogItem item2 = LabCatalogItem::fromJson(Json::object());
        QCOMPARE(item2.name, QStringLiteral("تركيبة معملية"));
        QCOMPARE(item2.substrateDisplay, QStringLiteral("مادة التركيبة"));
    }

    void actionPerStatus_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<LabOrderAction>("action");
        QTest::addColumn<bool>("received");
        // Without a status the reader fills in impression_sent, so this row also covers a newly
        // dispatched order.
        QTest::newRow("no status: the QA gate") << QByteArray(R"({"id":1})") << LabOrderAction::qualityGate << false;
        QTest::newRow("remake with audits: the QA gate again")
            << QByteArray(R"({"id":1,"status":"remake_warranty","quality_audits":[{}]})") << LabOrderAction::qualityGate
            << false;
        QTest::newRow("received: the cementation")
            << QByteArray(R"({"id":1,"status":"received_in_clinic"})") << LabOrderAction::cementation << true;
        // This row and the next differ only in the audits: a cemented order offers no further
        // step, and the passed label needs at least one audit behind it.
        QTest::newRow("cemented without audits: nothing")
            << QByteArray(R"({"id":1,"status":"seated_and_cemented"})") << LabOrderAction::none << true;
        QTest::newRow("cemented with audits: the passed label")
            << QByteArray(R"({"id":1,"status":"seated_and_cemented","quality_audits":[{}]})")
            << LabOrderAction::passedLabel << true;
        QTest::newRow("unknown status: nothing")
            << QByteArray(R"({"id":1,"status":"in_design"})") << LabOrderAction::none << false;
        // The status alone would offer the cementation, but without an id there is no order to
        // address, so the action is none. The received flag looks only at the status and stays
        // true.
        QTest::newRow("no readable id: no button")
            << QByteArray(R"({"status":"received_in_clinic"})") << LabOrderAction::none << true;
    }

    void actionPerStatus()
    {
        QFETCH(QByteArray, item);
        // The optional is dereferenced unchecked, which holds because each row is a JSON object.
        const LabOrder order = *LabOrder::fromJson(Json::parse(item.toStdString()));
        QTEST(labOrderAction(order), "action");
        QTEST(isReceivedOrCemented(order.status), "received");
    }

    void dispatchSendsTheFieldsInOrder_data()
    {
        QTest::addColumn<bool>("withItem");
        QTest::newRow("with a catalog item") << true;
        QTest::newRow("free text") << false;
    }

    // Two patients' lists are loaded before the dispatch, so that afterwards the request counts
    // tell which list was loaded again: 12 goes from one request to two, and 13 stays at one.
    void dispatchSendsTheFieldsInOrder()
    {
        QFETCH(bool, withItem);
        // The reply has no status envelope at all, and the dispatch must still count as done.
        backend->on("POST", "/api/dental/lab/work-orders/dispatch/12/", ScriptedReply::json(201, R"({"id":5})"));
        backend->on("GET", ordersPath(12), ScriptedReply::json(200, listOf("")));
        backend->on("GET", ordersPath(13), ScriptedReply::json(200, listOf("")));
        JsonLoad *mine = patientLabOrdersProvider().ordersOf(12);
        JsonLoad *other = patientLabOrdersProvider().ordersOf(13);
        QVERIFY(runUntil([&] { return mine->loaded() && other->loaded(); }));

        // The values are positional and follow the member order of LabWorkOrder: patient 12,
        // partner 4, the optional catalog item, teeth, shades, date, cost, rush, implant, notes.
        // Reordering the struct's members would shift them here.
        LabWorkOrder order{12,           4,           withItem ? std::optional<qint64>(31) : std::nullopt,
                           "11, 21",     "2M2",       "ND3",
                           "2026-12-21", 1500,        true,
                           false,        "مع العناية"};
        QVERIFY(succeeded(labActionsProvider().dispatchWorkOrder(order)));
        const RecordedRequest sent = backend->requestsTo("/api/dental/lab/work-orders/dispatch/12/").first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QStringList expected{field("lab_partner_id", "4")};
        // Free text leaves the catalog field out of the form altogether; it is not sent as an
        // empty value.
        if (withItem)
            expected << field("catalog_item_id", "31");
        // Whole costs keep one decimal, so 1500 goes out as 1500.0, and flags go out as the words
        // true and false.
        expected << field("teeth_numbers_fdi", "11, 21") << field("shade_body_primary", "2M2")
                 << field("stump_prep_shade", "ND3") << field("target_delivery_date", "2026-12-21")
                 << field("lab_cost_yer", "1500.0") << field("is_rush_order", "true")
                 << field("is_implant_case", "false") << field("technician_special_notes", "مع العناية");
        // The lists are compared whole, so a missing, extra or misplaced field fails the test.
        QCOMPARE(fieldsOf(sent), expected);
        // Only patient 12's list loads again.
        QVERIFY(runUntil([&] { return backend->requestsTo(ordersPath(12)).size() == 2 && mine->loaded(); }));
        QCOMPARE(backend->requestsTo(ordersPath(13)).size(), 1);
        // A cost that has a fraction keeps it as it is: 1250.5 gives 1250.5, with no zero added.
        QCOMPARE(labCostText(1250.5), QStringLiteral("1250.5"));
    }

    // The rows show two rules. A dispatch counts on a 2xx reply unless the body reports an error,
    // while an audit or a cementation needs an explicit status of success, so an empty object with
    // 200 is refused.
    void repliesThatCount_data()
    {
        QTest::addColumn<int>("which");  // 0 dispatch, 1 audit, 2 cementation
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("counts");
        QTest::addColumn<QString>("error");
        QTest::newRow("dispatch 202 without envelope") << 0 << 202 << QByteArray(R"({"id":1})") << true << "";
        // When the reply carries a message, that text becomes the error shown; the audit and
        // cementation rows have none and get the action's own text.
        QTest::newRow("dispatch 200 with status error")
            << 0 << 200 << QByteArray(R"({"status":"error","message":"المعمل مغلق"})") << false << "المعمل مغلق";
        // An empty error column means the text is not compared; the test then checks only that an
        // error is present.
        QTest::newRow("dispatch 400") << 0 << 400 << QByteArray(R"({"status":"error"})") << false << "";
        QTest::newRow("audit success") << 1 << 200 << QByteArray(R"({"status":"success"})") << true << "";
        QTest::newRow("audit 200 without status") << 1 << 200 << QByteArray("{}") << false << "فشل توثيق فحص الجودة";
        QTest::newRow("cementation success") << 2 << 200 << QByteArray(R"({"status":"success"})") << true << "";
        QTest::newRow("cementation refused")
            << 2 << 200 << QByteArray(R"({"status":"failed"})") << false << "فشل التحديث";
    }

    void repliesThatCount()
    {
        QFETCH(int, which);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // All three endpoints get the row's reply, and the which column decides the one that is
        // called.
        backend->on("POST", "/api/dental/lab/work-orders/dispatch/12/", ScriptedReply::json(status, body));
        backend->on("POST", "/api/dental/lab-orders/5/qa-audit/", ScriptedReply::json(status, body));
        backend->on("PATCH", "/api/dental/lab-orders/5/status/", ScriptedReply::json(status, body));
        LabActionsNotifier &actions = labActionsProvider();
        bool ok = false;
        // Members that are not named keep their defaults, since only the way the reply is judged
        // matters here.
        if (which == 0)
            ok = succeeded(actions.dispatchWorkOrder(LabWorkOrder{.patientId = 12, .labPartnerId = 4}));
        else if (which == 1)
            ok = succeeded(actions.recordQualityAudit(LabQualityAuditInput{.orderId = 5, .patientId = 12}));
        else
            ok = succeeded(actions.markOrderCemented(5, 12));
        QTEST(ok, "counts");
        // The returned bool and the notifier's state must agree, because a screen may watch either
        // of them.
        QCOMPARE(actions.state()->hasError(), !ok);
        QFETCH(QString, error);
        if (!error.isEmpty())
            QCOMPARE(actions.state()->errorText(), error);
    }

    void cementationPatches()
    {
        backend->on("PATCH", "/api/dental/lab-orders/5/status/", ScriptedReply::json(200, R"({"status":"success"})"));
        QVERIFY(succeeded(labActionsProvider().markOrderCemented(5, 12)));
        const RecordedRequest sent = backend->requestsTo("/api/dental/lab-orders/5/status/").first();
        QCOMPARE(sent.method, QByteArray("PATCH"));
        // The body is compared byte for byte, so an additional key would fail as well.
        QCOMPARE(sent.body, QByteArray(R"({"status":"seated_and_cemented"})"));
    }

    // Both lists are loaded before the reset, as an empty list afterwards would otherwise prove
    // nothing. The JsonLoad pointer is used again after resetUserData, so the reset has to empty
    // that object and not destroy it.
    void changeOfUserForgetsTheLists()
    {
        backend->on("GET", ordersPath(12), ScriptedReply::json(200, listOf(R"({"id":1})")));
        JsonLoad *orders = patientLabOrdersProvider().ordersOf(12);
        loadPartners();
        QVERIFY(runUntil([&] { return orders->loaded(); }));
        AppScope::instance().resetUserData();
        QVERIFY(orders->value().is_null());
        QVERIFY(labPartnersProvider().partners().isEmpty());
    }

    // Creating the form is enough to start the retry after a failed load. The count goes from one
    // request (the 500) to two (the retry), and a second form must leave it at two because the
    // list is there by then.
    void failedPartnerLoadIsRetriedWhenTheDialogOpens()
    {
        backend->on("GET", partnersPath, ScriptedReply::json(500, "{}"));
        loadPartners();
        QVERIFY(labPartnersProvider().failed());
        backend->on("GET", partnersPath, ScriptedReply::json(200, twoPartners));
        LabWorkOrderForm form;
        QVERIFY(runUntil([&] { return form.partnerOptions().size() == 2; }));
        QCOMPARE(backend->requestsTo(partnersPath).size(), 2);
        LabWorkOrderForm second;
        // A short run of the event loop gives an unwanted third request the time to reach the
        // backend before the count is checked.
        QTest::qWait(20);
        QCOMPARE(backend->requestsTo(partnersPath).size(), 2);
    }

    // Follows one form through its choices, each step building on the one before: partner A is
    // preselected, an item sets the cost, and a change of partner clears both item and cost.
    void dispatchFormPartnerCatalogAndCost()
    {
        loadPartners();
        LabWorkOrderForm form;
        form.setPatientId(12);
        QCOMPARE(form.partnerValue(), QVariant(qint64(4)));
        // Partner A has two catalog items, and the free-text entry makes three; partner B has one
        // item, which gives the two options checked further down.
        QCOMPARE(form.catalogOptions().size(), 3);
        // The listed cost of 1499.6 is rounded to whole YER in the label, and the cost field is
        // filled with the same rounded number.
        QCOMPARE(form.catalogOptions().at(1).label, QStringLiteral("Zirconia (Zr) - 1500 YER"));
        form.chooseCatalogItem(qint64(31));
        QCOMPARE(form.costText(), QStringLiteral("1500"));
        // An empty string is the value of the free-text entry. Choosing it drops the item but
        // keeps the cost, so an amount already in the field is not lost.
        form.chooseCatalogItem(QString());
        QCOMPARE(form.costText(), QStringLiteral("1500"));
        QCOMPARE(form.catalogValue(), QVariant(QString()));
        form.chooseCatalogItem(qint64(32));
        // Item 32 belongs to partner A, so moving to partner 9 must forget it; its cost goes back
        // to 0 along with it.
        form.choosePartner(qint64(9));
        QCOMPARE(form.partnerValue(), QVariant(qint64(9)));
        QCOMPARE(form.catalogValue(), QVariant(QString()));
        QCOMPARE(form.costText(), QStringLiteral("0"));
        QCOMPARE(form.catalogOptions().size(), 2);
        // An invalid value, as a cleared selection would hand over, is ignored, and the partner
        // stays 9.
        form.choosePartner(QVariant());
        QCOMPARE(form.partnerValue(), QVariant(qint64(9)));
    }

    void dispatchFormDateBounds()
    {
        LabWorkOrderForm form;
        // A fixed day late in December makes the range cross the year's end and close on the last
        // day of February, whatever day the test runs.
        form.setToday(QDate(2026, 12, 30));
        // The keys are year * 10000 + month * 100 + day, so 30 December 2026 is 20261230 and keys
        // compare in date order. The last day, 28 February 2027, is 60 days later, and the preset
        // delivery day is 5 days later.
        QCOMPARE(form.firstDayKey(), 20261230);
        QCOMPARE(form.lastDayKey(), 20270228);
        QCOMPARE(form.deliveryDateText(), QStringLiteral("2027-01-04"));
        // These picks lie one day before the first day and one day after the last, and neither
        // changes the date. The pick of 28 February below is taken, so the bounds themselves are
        // allowed.
        form.pickDeliveryDay(2026, 12, 29);
        form.pickDeliveryDay(2027, 3, 1);
        QCOMPARE(form.deliveryDateText(), QStringLiteral("2027-01-04"));
        form.pickDeliveryDay(2027, 2, 28);
        QCOMPARE(form.deliveryDateText(), QStringLiteral("2027-02-28"));
    }

    void dispatchFormSubmit_data()
    {
        QTest::addColumn<QString>("teeth");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("sends");
        QTest::addColumn<QString>("sentTeeth");
        QTest::addColumn<QString>("sentCost");
        // The comma is a thousands separator here, not a decimal one: 1,500 is sent as 1500.0.
        QTest::newRow("grouped cost is read as 1500") << "11"
                                                      << "1,500" << true << "11"
                                                      << "1500.0";
        QTest::newRow("Arabic digits") << "11"
                                       << "٢٥٠٠" << true << "11"
                                       << "2500.0";
        QTest::newRow("empty cost is 0") << "11"
                                         << " " << true << "11"
                                         << "0.0";
        // The check for empty teeth looks at the text as typed, while sending trims it, so three
        // spaces are accepted and arrive as an empty field.
        QTest::newRow("blank teeth pass and go as empty") << "   "
                                                          << "0" << true << ""
                                                          << "0.0";
        // Digits followed by letters refuse the whole cost; the leading 12 is not taken on its
        // own.
        QTest::newRow("letters are refused") << "11"
                                             << "12abc" << false << ""
                                             << "";
        QTest::newRow("empty teeth are refused") << ""
                                                 << "0" << false << ""
                                                 << "";
    }

    void dispatchFormSubmit()
    {
        backend->on("POST", "/api/dental/lab/work-orders/dispatch/12/", ScriptedReply::json(200, R"({"id":1})"));
        // The partners are there before the form is made, so a partner is already selected when it
        // is submitted.
        loadPartners();
        LabWorkOrderForm form;
        form.setPatientId(12);
        QFETCH(QString, cost);
        form.setCostText(cost);
        // The spy is attached before submit, so the signal cannot be emitted unseen.
        QSignalSpy sent(&form, &LabWorkOrderForm::sent);
        QFETCH(QString, teeth);
        form.submit({{"teeth", teeth}, {"bodyShade", "2M2"}, {"stumpShade", " ND2 "}, {"notes", ""}});
        QFETCH(bool, sends);
        if (!sends) {
            // A refused form never becomes busy and sets an error on the teeth or on the cost; the
            // wait after it confirms that nothing was sent.
            QVERIFY(!form.busy());
            QVERIFY(!form.teethError().isEmpty() || !form.costError().isEmpty());
            QTest::qWait(20);
            QVERIFY(backend->requestsTo("/api/dental/lab/work-orders/dispatch/12/").isEmpty());
            return;
        }
        // The form must be busy as soon as submit returns, before the event loop has run, and free
        // again by the time sent has arrived.
        QVERIFY(form.busy());
        QVERIFY(sent.wait());
        QVERIFY(!form.busy());
        const QStringList fields = fieldsOf(backend->requestsTo("/api/dental/lab/work-orders/dispatch/12/").first());
        QFETCH(QString, sentTeeth);
        QFETCH(QString, sentCost);
        QVERIFY(fields.contains(field("teeth_numbers_fdi", sentTeeth)));
        QVERIFY(fields.contains(field("lab_cost_yer", sentCost)));
        // The stump shade was entered with a space on both sides and must arrive trimmed.
        QVERIFY(fields.contains(field("stump_prep_shade", "ND2")));
    }

    void qualityGate_data()
    {
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("shade");
        QTest::addColumn<bool>("remake");
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<bool>("green");
        const QString passed = QStringLiteral("تم اجتياز الفحص والجودة بنجاح واعتماد الاستلام.");
        const QString remade = QStringLiteral("تم رفض العمل وتوليد أمر إعادة التصنيع (Remake).");
        const QString rejected = QStringLiteral("تم رفض العمل دون طلب إعادة تصنيع");
        // The three low bits of mask stand for the tick boxes, so 0 to 7 covers every combination.
        // Mask 3 (fit and shade) is approved, mask 7 adds the remake and gets the remake text, and
        // mask 1 (fit only) is rejected without a remake.
        for (int mask = 0; mask < 8; ++mask) {
            const bool fit = mask & 1, shade = mask & 2, remake = mask & 4;
            const bool approved = fit && shade && !remake;
            QTest::addRow("fit %d shade %d remake %d", fit, shade, remake) << fit << shade << remake << approved
                                                                           << (approved     ? passed
                                                                                   : remake ? remade
                                                                                            : rejected)
                                                                           << approved;
        }
    }

    // Sets the form up through its properties, submits it, and checks both what the user is told
    // and the exact body sent for the same combination.
    void qualityGate()
    {
        backend->on("POST", "/api/dental/lab-orders/5/qa-audit/", ScriptedReply::json(200, R"({"status":"success"})"));
        QFETCH(bool, fit);
        QFETCH(bool, shade);
        QFETCH(bool, remake);
        LabQualityCheckForm form;
        // setProperty finds the property by name at run time. A name the class does not declare
        // would only create a dynamic property, so the checks on the sent body are what show that
        // the values arrived.
        form.setProperty("orderId", 5);
        form.setProperty("patientId", 12);
        form.setProperty("fitAcceptable", fit);
        form.setProperty("shadeMatch", shade);
        form.setProperty("remakeRequired", remake);
        // A class chosen while the remake was ticked stays chosen.
        if (remake || !fit)
            form.setProperty("defectClass", QStringLiteral("open_margin"));
        QSignalSpy sent(&form, &LabQualityCheckForm::sent);
        form.submit(QStringLiteral("  "), true);
        QVERIFY(sent.wait());
        QTEST(sent.first().at(0).toString(), "confirmation");
        // The second signal argument goes with the approval alone: a remake and a plain rejection
        // both give false.
        QTEST(sent.first().at(1).toBool(), "green");
        const QByteArray body = backend->requestsTo("/api/dental/lab-orders/5/qa-audit/").first().body;
        QFETCH(bool, approved);
        const auto flag = [](bool on) { return on ? QByteArray("true") : QByteArray("false"); };
        // The body is compared as bytes, so the order of the keys counts too. Contact points are
        // never set here and go out with their default, true. Notes of blanks only are sent as an
        // empty string, and the defect class is sent whenever the remake is ticked or the fit is
        // refused.
        QCOMPARE(body,
                 R"({"is_approved_for_patient_delivery":)" + flag(approved) + R"(,"is_remake_required":)" + flag(remake)
                     + R"(,"fit_on_die_acceptable":)" + flag(fit) + R"(,"shade_verification_match":)" + flag(shade)
                     + R"(,"contact_points_acceptable":true,"defect_classification":")"
                     + (remake || !fit ? "open_margin" : "") + R"(","qa_narrative_notes":""})");
    }

    void qualityGateEnglishRejection()
    {
        // All three arguments are false, which gives the rejection in English, while the gate test
        // above expects the Arabic texts.
        QCOMPARE(labAuditConfirmation(false, false, false).text, QStringLiteral("Rejected without a remake"));
    }

    // Follows two controllers, one opened with a patient and one without, to show how the current
    // patient is settled before and after the patient list arrives.
    void pipelineCurrentPatient()
    {
        // Four entries of different shapes: a plain one, one with patient_id and no name, one
        // whose id cannot be read and which is left out, and one with name in place of full_name.
        // The 150 ms delay leaves time to look at the controller before the list is there.
        backend->on("GET", patientsPath,
                    ScriptedReply::json(200,
                                        R"({"status":"success","data":[{"id":5,"full_name":"Huda"},)"
                                        R"({"patient_id":14},{"id":"x","full_name":"Nobody"},{"id":9,"name":"Omar"}]})",
                                        150));
        backend->on("GET", ordersPath(9), ScriptedReply::json(200, listOf("")));
        backend->on("GET", ordersPath(5), ScriptedReply::json(200, listOf("")));
        // Opened with 9 and X while the patient list is loading.
        LabPipelineController routed;
        // The properties are set before componentComplete, the order in which QML creates an
        // object, so the controller already knows its patient when it starts.
        routed.setPatientId(9);
        routed.setPatientName(QStringLiteral("X"));
        routed.componentComplete();
        QCOMPARE(routed.shownId(), qint64(9));
        QCOMPARE(routed.shownName(), QStringLiteral("X"));
        QVERIFY(routed.patientOptions().isEmpty());
        QVERIFY(runUntil([&] { return !routed.patientOptions().isEmpty(); }));
        // The name from the list replaces the X passed in; the passed name only bridges the time
        // until the list is loaded.
        QCOMPARE(routed.shownName(), QStringLiteral("Omar"));
        QStringList labels;
        for (const ChoiceOption &option : routed.patientOptions())
            labels << option.label;
        // The characters U+2066 and U+2069 isolate the number, so that # and its digits keep their
        // order inside right-to-left text. An entry without a name is labelled by its number.
        QCOMPARE(labels,
                 (QStringList{QStringLiteral("Huda (\u2066#5\u2069)"), QStringLiteral("مريض #14 (\u2066#14\u2069)"),
                              QStringLiteral("Omar (\u2066#9\u2069)")}));
        // Opened without parameters: patient 1 is not in the list, so 5.
        LabPipelineController plain;
        // Nothing is awaited before the checks, because the first controller has already brought
        // in the patient list that both share.
        plain.componentComplete();
        QCOMPARE(plain.shownId(), qint64(5));
        QCOMPARE(plain.shownName(), QStringLiteral("Huda"));
        plain.pickPatient(14);
        QCOMPARE(plain.shownId(), qint64(14));
        QCOMPARE(plain.shownName(), QStringLiteral("مريض #14"));
    }

    void pipelineCardsSummaryAndBusy()
    {
        // The patient list from init is empty, so the controller stays on its default patient 1,
        // and these are the orders it shows.
        backend->on("GET", ordersPath(1),
                    ScriptedReply::json(200,
                                        listOf(R"({"id":1,"lab_cost_yer":1200,"status":"received_in_clinic"},)"
                                               R"({"id":2,"lab_cost_yer":"800.4","status":"remake_warranty"},)"
                                               R"({"id":3,"lab_cost_yer":0,"status":"seated_and_cemented"})")));
        // The delay keeps the action running long enough for the second tap to fall within it.
        backend->on("PATCH", "/api/dental/lab-orders/1/status/",
                    ScriptedReply::json(200, R"({"status":"success"})", 150));
        LabPipelineController pipeline;
        pipeline.componentComplete();
        QVERIFY(pipeline.firstLoad());
        QVERIFY(runUntil([&] { return pipeline.hasList(); }));
        const QVariantMap summary = pipeline.summary();
        QCOMPARE(summary.value("orders").toInt(), 3);
        // Received counts order 1 and the cemented order 3, since a cemented order has been
        // received as well.
        QCOMPARE(summary.value("received").toInt(), 2);
        QCOMPARE(summary.value("remakes").toInt(), 1);
        // 1200 + 800.4 + 0 is 2000.4, shown in whole YER with grouped digits; the cost given as
        // text is added like the others.
        QCOMPARE(summary.value("totalText").toString(), QStringLiteral("2,000 YER"));
        const QList<LabOrderCardRow> cards = pipeline.cards();
        QCOMPARE(cards.at(0).action, QStringLiteral("cementation"));
        QCOMPARE(cards.at(1).action, QStringLiteral("qualityGate"));
        QCOMPARE(cards.at(1).tone, QStringLiteral("remake"));
        QCOMPARE(cards.at(0).costText, QStringLiteral("1,200 YER"));

        // The argument is the position of the card and not the order's id: card 0 holds order 1,
        // whose path gets the PATCH.
        pipeline.markOrderCemented(0);
        QVERIFY(labActionsProvider().state()->isLoading());
        // A second tap while it runs sends nothing more.
        pipeline.markOrderCemented(0);
        QVERIFY(runUntil([] { return !labActionsProvider().state()->isLoading(); }));
        QCOMPARE(backend->requestsTo("/api/dental/lab-orders/1/status/").size(), 1);
        // The reload keeps the cards on screen until the new list arrives.
        QVERIFY(!pipeline.firstLoad());
        QVERIFY(pipeline.hasList());
        QVERIFY(runUntil([&] { return backend->requestsTo(ordersPath(1)).size() == 2; }));
    }

    void pipelineFailedLoad()
    {
        // The HTTP status is 200, so only the envelope makes this load fail; the controller must
        // then offer no list and no cards, not an empty list that looks like a patient without
        // orders.
        backend->on("GET", ordersPath(1), ScriptedReply::json(200, R"({"status":"error"})"));
        LabPipelineController pipeline;
        pipeline.componentComplete();
        QVERIFY(runUntil([&] { return pipeline.failed(); }));
        QVERIFY(!pipeline.hasList());
        QVERIFY(pipeline.cards().isEmpty());
    }
};

// Runs on a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(LabTest)
#include "tst_lab.moc"
