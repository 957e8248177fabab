// The cashier till against the fake backend: opening a shift (with and
// without `data`, a fresh UUID per press), closing it, collecting a pending
// bill with its amount as received, one request per double press, and what
// the tab prints of the service's values.
#include <QRegularExpression>
#include <QTest>

#include "front_desk_environment.h"
#include "operations/till/cashier_till.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "task_outcome.h"

namespace {
// Opening a shift (POST) and loading the open one (GET) share this path, so a plain
// requestsTo(shifts) counts both methods.
const QString shifts = QStringLiteral("/api/hospital/cashier/shifts/");
const QString close7 = QStringLiteral("/api/hospital/cashier/shifts/7/close/");

// Counts by method because a path can also receive GETs, which would hide or fake a doubled press
// in a plain request count.
int postsTo(const FakeBackend &backend, const QString &path)
{
    int posts = 0;
    for (const auto &request : backend.requestsTo(path))
        posts += request.method == "POST";
    return posts;
}

// Key order survives the parse; the check on the first 36 characters of the dumped open body
// depends on that.
Json bodyOf(const RecordedRequest &request)
{
    return Json::parse(request.body.toStdString());
}
}

// Each test drives the notifier through its tasks, waits with settle, then checks both the
// notifier's state and the requests the fake backend recorded. The environment and the notifier
// are set up anew around each test function and data row, so scripted replies and held shifts do
// not carry over.
class CashierTillTest : public QObject
{
    Q_OBJECT

private:
    FrontDeskEnvironment env;
    std::shared_ptr<FrontDeskNotifier> desk;

    // Puts a shift into the state by way of a real load, not by writing the state. `shift` is raw
    // JSON text spliced in as `data`, so it must be a complete JSON value. The GET script stays in
    // place after the helper returns, until a test scripts the path again.
    void holdShift(const char *shift)
    {
        env.backend->on("GET", shifts,
                        ScriptedReply::json(200, QByteArray(R"({"status":"success","data":)") + shift + "}"));
        // A failing QVERIFY leaves only this helper: the test is marked failed, but its remaining
        // lines still run.
        QVERIFY(settle(desk->loadCurrentCashierShift()));
        QVERIFY(desk->state().currentShift);
    }

private slots:
    void init()
    {
        QVERIFY(env.start());
        desk = frontDeskProvider();
    }

    void cleanup()
    {
        // The test lets go of the notifier before the environment it talks to is stopped.
        desk.reset();
        env.stop();
    }

    void openSendsTheFloatWithAFreshOfflineId()
    {
        env.backend->on(
            "POST", shifts,
            ScriptedReply::json(201, R"({"data":{"id":7,"cashier_name":"Sara","starting_cash":"250.00"}})"));
        QCOMPARE(settle(desk->openCashierShiftTask(250)).value, true);
        // A float of zero is a valid opening, not a missing value.
        QCOMPARE(settle(desk->openCashierShiftTask(0)).value, true);

        const auto sent = env.backend->requestsTo(shifts);
        QCOMPARE(sent.size(), 2);
        const Json first = bodyOf(sent[0]);
        // The 36 characters run up to the colon after offline_id, just before the random part.
        // They pin the key order and the number format: 250 goes out as 250.0.
        QCOMPARE(QString::fromStdString(first.dump()).left(36),
                 QStringLiteral(R"({"starting_cash":250.0,"offline_id":)"));
        // Lower case without braces; the third group starts with the version digit 4 and the
        // fourth with the variant digit 8, 9, a or b.
        const QRegularExpression uuidV4(
            QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
        const QString firstId = QString::fromStdString(first["offline_id"].get<std::string>());
        const QString secondId = QString::fromStdString(bodyOf(sent[1])["offline_id"].get<std::string>());
        QVERIFY2(uuidV4.match(firstId).hasMatch(), qPrintable(firstId));
        QVERIFY(uuidV4.match(secondId).hasMatch());
        QVERIFY(firstId != secondId);
        // The state holds the reply's `data` as it came: starting_cash stays the text "250.00" and
        // is not replaced by the number that was sent.
        COMPARE_JSON(*desk->state().currentShift, json(R"({"id":7,"cashier_name":"Sara","starting_cash":"250.00"})"));
    }

    // A reply that does not fail but carries no usable shift: the service's
    // record of the open shift is loaded instead of an unclosable card.
    void openWithoutAShiftIdLoadsTheOpenShift_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("no data") << QByteArray(R"({"status":"created"})");
        QTest::newRow("data without id") << QByteArray(R"({"data":{"cashier_name":"Sara"}})");
    }

    void openWithoutAShiftIdLoadsTheOpenShift()
    {
        QFETCH(QByteArray, reply);
        env.backend->on("POST", shifts, ScriptedReply::json(200, reply));
        env.backend->on("GET", shifts,
                        ScriptedReply::json(200, R"({"status":"success","data":{"id":9,"starting_cash":100}})"));
        QCOMPARE(settle(desk->openCashierShiftTask(100)).value, true);
        // One POST for the open and one GET for the fallback load, both on the same path.
        QCOMPARE(env.backend->requestsTo(shifts).size(), 2);
        // Shift 9 comes from the GET, so nothing of the POST reply ends up in the state.
        COMPARE_JSON(*desk->state().currentShift, json(R"({"id":9,"starting_cash":100})"));
    }

    void failedOpenKeepsTheTillAndItsText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"الصندوق مقفل إدارياً"})")
                                      << QStringLiteral("الصندوق مقفل إدارياً");
        // The HTTP status alone does not decide: a 200 whose `status` is "error" fails too, and
        // its message is shown.
        QTest::newRow("200 that reports an error")
            << 200 << QByteArray(R"({"status":"error","message":"وردية مفتوحة مسبقاً"})")
            << QStringLiteral("وردية مفتوحة مسبقاً");
        // An array as `data` is a failure, unlike absent `data`, which leads to a load. The reply
        // has no message, so the general error text stands in.
        QTest::newRow("data not an object")
            << 200 << QByteArray(R"({"data":[1,2]})") << QStringLiteral("حدث خطأ أثناء معالجة الطلب.");
    }

    void failedOpenKeepsTheTillAndItsText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        env.backend->on("POST", shifts, ScriptedReply::json(status, reply));
        QCOMPARE(settle(desk->openCashierShiftTask(100)).value, false);
        QVERIFY(!desk->state().currentShift);
        QCOMPARE(desk->state().errorMessage.value_or(QString()), message);
        // The busy flag must also be released on failure, or the cashier could not try again.
        QVERIFY(!desk->shiftBusy());
    }

    void closeClearsTheShiftOnlyWhenTheServiceTookIt()
    {
        holdShift(R"({"id":7,"cashier_name":"Sara"})");
        // The two replies are used up in order: the first close gets the 500, the second the 200.
        env.backend->once("POST", close7, ScriptedReply::json(500, R"({"message":"تعذر الإقفال"})"));
        env.backend->once("POST", close7, ScriptedReply::json(200, R"({"status":"closed"})"));

        QCOMPARE(settle(desk->closeCashierShiftTask(7, 1200)).value, false);
        QVERIFY(desk->state().currentShift);
        QCOMPARE(desk->state().errorMessage.value_or(QString()), QStringLiteral("تعذر الإقفال"));

        QCOMPARE(settle(desk->closeCashierShiftTask(7, 1200)).value, true);
        QVERIFY(!desk->state().currentShift);
        const auto sent = env.backend->requestsTo(close7);
        QCOMPARE(sent.size(), 2);
        // The counted cash goes out as a real, 1200 as 1200.0, together with a fixed note that the
        // caller does not pass.
        QCOMPARE(sent[1].body, QByteArray(R"({"counted_cash":1200.0,"notes":"إقفال الصندوق"})"));
    }

    // A reload that was asked for before the close finished reports the
    // shift as still open: it must not bring the closed shift back.
    void aLoadOlderThanTheCloseDoesNotReopenTheShift()
    {
        holdShift(R"({"id":7})");
        // The delay of 300 holds this answer back until the close, which is answered without
        // delay, has finished.
        env.backend->on("GET", shifts, ScriptedReply::json(200, R"({"status":"success","data":{"id":7}})", 300));
        env.backend->on("POST", close7, ScriptedReply::json(200, R"({})"));
        // The task is kept and not settled yet, so that the load is asked for before the close.
        auto load = desk->loadCurrentCashierShift();
        QCOMPARE(settle(desk->closeCashierShiftTask(7, 0)).value, true);
        QVERIFY(settle(std::move(load)));
        QVERIFY(!desk->state().currentShift);
    }

    // The TV's tick reloads while the close runs and is answered first, with
    // the shift still open: the close that ends after it clears the shift,
    // and a load after the close is not overridden by it either.
    void aLoadAnsweredBeforeTheCloseEndsDoesNotKeepTheShift()
    {
        holdShift(R"({"id":7})");
        env.backend->on("GET", shifts, ScriptedReply::json(200, R"({"status":"success","data":{"id":7}})"));
        env.backend->on("POST", close7, ScriptedReply::json(200, R"({})", 300));
        auto close = desk->closeCashierShiftTask(7, 0);
        // Waits until the close has reached the backend; otherwise the load below might not fall
        // within the running close.
        QTRY_COMPARE(env.backend->requestsTo(close7).size(), 1);
        QVERIFY(settle(desk->loadCurrentCashierShift()));
        // While the close is unanswered the shift stays; only its success clears it.
        QVERIFY(desk->state().currentShift);
        QCOMPARE(settle(std::move(close)).value, true);
        QVERIFY(!desk->state().currentShift);

        // Shift 8 shows that the guard against stale loads does not outlast the close: a load
        // asked for afterwards counts again.
        env.backend->on("GET", shifts, ScriptedReply::json(200, R"({"status":"success","data":{"id":8}})"));
        QVERIFY(settle(desk->loadCurrentCashierShift()));
        COMPARE_JSON(desk->state().currentShift.value_or(Json()), json(R"({"id":8})"));
    }

    // The amount keeps the type it came with: text stays text, 3000.0 keeps its decimal, and a
    // bill without an amount sends null.
    void collectSendsTheAmountAsReceivedAndReloads_data()
    {
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("text amount") << QByteArray(R"({"id":5,"expected_amount":"3000.50"})")
                                     << QByteArray(R"({"amount":"3000.50"})");
        QTest::newRow("whole real") << QByteArray(R"({"id":5,"expected_amount":3000.0})")
                                    << QByteArray(R"({"amount":3000.0})");
        QTest::newRow("no amount") << QByteArray(R"({"id":5})") << QByteArray(R"({"amount":null})");
    }

    void collectSendsTheAmountAsReceivedAndReloads()
    {
        QFETCH(QByteArray, bill);
        QFETCH(QByteArray, body);
        env.backend->on("GET", QStringLiteral("/api/queue/tasks/"),
                        ScriptedReply::json(200, "{\"data\":[" + bill + "]}"));
        // The bill has to be in the state first, since the collect call passes only its id and
        // takes the amount from the held bill.
        QVERIFY(settle(desk->loadQueueTasks()));
        // Forgets the load above, so the single task-list request counted below can only be the
        // reload after collecting.
        env.backend->clearRequests();
        const QString resolve = QStringLiteral("/api/queue/tasks/5/resolve/");
        env.backend->on("POST", resolve, ScriptedReply::json(200, R"({"status":"success"})"));
        QCOMPARE(settle(desk->collectPendingBillTask(5)).value, true);
        QCOMPARE(env.backend->requestsTo(resolve).size(), 1);
        QCOMPARE(env.backend->requestsTo(resolve)[0].body, body);
        QCOMPARE(env.backend->requestsTo(QStringLiteral("/api/queue/tasks/")).size(), 1);
        // A bill the desk does not hold is not collected.
        QCOMPARE(settle(desk->collectPendingBillTask(6)).value, false);
    }

    void aDoublePressSendsOneRequest()
    {
        // The delay keeps the first request unanswered while the second press is made.
        env.backend->on("POST", shifts, ScriptedReply::json(200, R"({"data":{"id":7}})", 200));
        auto first = desk->openCashierShiftTask(10);
        // Checked before any waiting: the flag is already set when the call returns, which is what
        // stops a second press.
        QVERIFY(desk->shiftBusy());
        // The second press ends with false and does not share the first one's result.
        QCOMPARE(settle(desk->openCashierShiftTask(10)).value, false);
        QCOMPARE(settle(std::move(first)).value, true);

        env.backend->on("POST", close7, ScriptedReply::json(200, R"({})", 200));
        auto closing = desk->closeCashierShiftTask(7, 10);
        QCOMPARE(settle(desk->closeCashierShiftTask(7, 10)).value, false);
        QCOMPARE(settle(std::move(closing)).value, true);

        env.backend->on("GET", QStringLiteral("/api/queue/tasks/"),
                        ScriptedReply::json(200, R"({"data":[{"id":5,"expected_amount":1}]})"));
        QVERIFY(settle(desk->loadQueueTasks()));
        const QString resolve = QStringLiteral("/api/queue/tasks/5/resolve/");
        env.backend->on("POST", resolve, ScriptedReply::json(200, R"({})", 200));
        auto collecting = desk->collectPendingBillTask(5);
        QCOMPARE(settle(desk->collectPendingBillTask(5)).value, false);
        QCOMPARE(settle(std::move(collecting)).value, true);

        QCOMPARE(postsTo(*env.backend, shifts), 1);
        QCOMPARE(postsTo(*env.backend, close7), 1);
        QCOMPARE(postsTo(*env.backend, resolve), 1);
    }

    void tabPrintsTheServiceValuesAsReceived()
    {
        // The formatting functions need only a state value, so this test fills one by hand and
        // uses no backend.
        FrontDeskState state;
        // No shift at all gives an empty map, unlike the empty shift object tested at the end.
        QVERIFY(tillShiftCard(state).isEmpty());
        state.currentShift = json(R"({"id":7,"starting_cash":12.0})");
        state.pendingTasks = {json(R"({"id":"5","patient_name":"منى","expected_amount":"3000"})"), json(R"({"id":6})"),
                              json(R"({"id":8,"task_type":"consultation_bill","expected_amount":5000})"),
                              json(R"({"id":9,"task_type":"lab_fee","expected_amount":5000})")};
        const QVariantMap card = tillShiftCard(state);
        QCOMPARE(card.value("idText").toString(), QStringLiteral("7"));
        QCOMPARE(card.value("shiftId").toInt(), 7);
        QCOMPARE(card.value("cashierName").toString(), QStringLiteral("--"));
        // The float keeps its decimal as received: 12.0 is not shortened to 12.
        QCOMPARE(card.value("floatText").toString(), QStringLiteral("12.0 YER"));

        // The flag picks the UI language: true for Arabic, false for English.
        const QList<TillBillRow> rows = tillBillRows(state, true);
        QCOMPARE(rows.size(), 4);
        const TillBillRow &textId = rows[0];
        // The id "5" is text, not a number, so the row is listed but has no bill id to collect
        // with.
        QVERIFY(!textId.hasBillId);
        QCOMPARE(textId.title, QStringLiteral("منى"));
        QCOMPARE(textId.subtitle, QStringLiteral("كشفية • Due: 3000 YER"));
        const TillBillRow &bare = rows[1];
        QVERIFY(bare.hasBillId);
        QCOMPARE(bare.billId, 6);
        QCOMPARE(bare.title, QStringLiteral("مريض"));
        // Without a task type the default label is used, and without an amount a dash appears with
        // no currency after it.
        QCOMPARE(bare.subtitle, QStringLiteral("كشفية • Due: —"));
        // A known task type is named in the UI language; another is shown as it came.
        QCOMPARE(rows[2].subtitle, QStringLiteral("فاتورة كشفية • Due: 5000 YER"));
        QCOMPARE(tillBillRows(state, false)[2].subtitle, QStringLiteral("Consultation bill • Due: 5000 YER"));
        QCOMPARE(rows[3].subtitle, QStringLiteral("lab_fee • Due: 5000 YER"));

        // An empty shift map (an open reply without data) prints null for its
        // number and a dash for its float, never "null YER".
        state.currentShift = Json::object();
        QCOMPARE(tillShiftCard(state).value("floatText").toString(), QStringLiteral("—"));
        QCOMPARE(tillShiftCard(state).value("idText").toString(), QStringLiteral("null"));
        // The key is left out altogether, so a missing id cannot be read as shift 0.
        QVERIFY(!tillShiftCard(state).contains("shiftId"));
    }
};

QTEST_GUILESS_MAIN(CashierTillTest)
#include "tst_cashier_till.moc"
