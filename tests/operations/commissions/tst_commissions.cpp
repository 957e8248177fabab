// Doctor commissions against the fake backend: the three readers, the local
// split formula, the ledger and summary loads, the action frame, the forms'
// exact bodies, the simulator's fallbacks and the ledger model's filters and
// choice for a batch payout.
#include <QSignalSpy>
#include <QTest>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "front_desk_environment.h"
#include "net/api_client.h"
#include "operations/commissions/commission_forms.h"
#include "operations/commissions/commission_ledger_model.h"
#include "operations/commissions/commission_providers.h"
#include "operations/commissions/commission_simulator.h"
#include "scoped_backend.h"

// Each test scripts replies on a local fake HTTP backend, drives the commission providers, models
// or form controllers, and then checks both the resulting state and the requests the backend
// recorded. Most tests take their rows from a matching _data function, and Qt Test runs init and
// cleanup around each row. The providers are reached through global accessors, so a ledger loaded
// by loadLedger is the same one a later CommissionLedgerModel shows. Replies must be scripted
// before the call that needs them, and asynchronous work is awaited with runUntil or a signal spy.
// ScriptedReply is declared as a metatype so that it can be a data column.
Q_DECLARE_METATYPE(ScriptedReply)

namespace {
const QString ledgerPath = QStringLiteral("/api/dental/commissions/ledger/");
const QString summaryPath = QStringLiteral("/api/dental/commissions/summary/");
// This is a prefix, not a whole path: tests append the action and, where there is one, the entry
// id, as in void-split/7/. The closing slash here must stay for those joins to work.
const QString actions = QStringLiteral("/dental_financial/commissions/ajax/");

// Wraps raw JSON items in the success envelope. The items must already be separated by commas, as
// nothing is parsed or checked here; an empty argument gives a valid empty list.
QByteArray ledgerOf(const QByteArray &items)
{
    return R"({"status":"success","data":[)" + items + "]}";
}

// Pending 7 (Dr. Salem / Huda / Implant), pending 3 (Dr. Noor / Ali / Crown),
// settled 9 (Dr. Salem / Omar / Scaling).
const QByteArray threeEntries = ledgerOf(
    R"({"id":7,"doctor_name":"Dr. Salem","patient_name":"Huda","procedure_name":"Implant","is_settled_paid_to_doctor":false},)"
    R"({"id":3,"doctor_name":"Dr. Noor","patient_name":"Ali","procedure_name":"Crown"},)"
    R"({"id":9,"doctor_name":"Dr. Salem","patient_name":"Omar","procedure_name":"Scaling","is_settled_paid_to_doctor":true})");
}

class CommissionsTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that each row gets its own backend: init assigns a new one and cleanup
    // destroys it, so scripted replies and recorded requests do not leak from one row into the
    // next.
    std::unique_ptr<FakeBackend> backend;
    // init hands out the address of this member, so it has to outlive the backend. Members are
    // destroyed in reverse order, this one first, but cleanup has emptied the pointer above by
    // then.
    FakePlugins fakes;

    // Counts the requests recorded for a path since the backend started or was last cleared. Tests
    // compare it with an earlier count to tell whether a reload happened.
    int getsOf(const QString &path) const { return int(backend->requestsTo(path).size()); }

    // Scripts the ledger reply and loads the shared provider with it. It can be called again in
    // one test to play a reload, since the newest reply for the path takes the place of the
    // earlier one. The reply stays in force afterwards, so a reload set off by an action also
    // receives it.
    void loadLedger(const QByteArray &reply)
    {
        backend->on("GET", ledgerPath, ScriptedReply::json(200, reply));
        commissionLedgerProvider().start();
        // This wait relies on start() marking the provider as loading before it returns; otherwise
        // the condition would hold at once and the test would read the old entries.
        QVERIFY(runUntil([] { return !commissionLedgerProvider().isLoading(); }));
    }

    // Turns a coroutine into a blocking call: a small wrapper coroutine awaits the task and stores
    // its value, while runUntil keeps things going until the value is there. T must not be void,
    // because the end is recognised by the optional being filled.
    template <typename T>
    T run(QCoro::Task<T> task)
    {
        std::optional<T> value;
        // The task and the target are passed as parameters rather than captured, so the coroutine
        // frame holds the moved task itself. The target is only a reference, which is sound
        // because run does not return before it has been written.
        auto wrapper = [](QCoro::Task<T> inner, std::optional<T> &out) -> QCoro::Task<void> {
            out = co_await std::move(inner);
        };
        auto running = wrapper(std::move(task), value);
        // There is no value of T to return when the task hangs, so the whole test program is
        // stopped instead of failing a single row.
        if (!runUntil([&value] { return value.has_value(); }))
            qFatal("the task never ended");
        return *value;
    }

private slots:
    void init()
    {
        backend = startScopedBackend(&fakes, {std::chrono::milliseconds(2000), std::chrono::milliseconds(300)});
        QVERIFY(backend);
        // Harmless default answers for both reads. A successful action reloads the totals and the
        // ledger, so tests that script only the action still get valid replies to those GETs. A
        // test that needs other data scripts the same path again.
        backend->on("GET", summaryPath, ScriptedReply::json(200, R"({"status":"success","data":{}})"));
        backend->on("GET", ledgerPath, ScriptedReply::json(200, ledgerOf("")));
    }

    void cleanup()
    {
        // The scope is cleared while the backend still exists, so that nothing held in it is left
        // running against a server that has gone. Clearing it also keeps one row's provider state
        // out of the next.
        AppScope::instance().clear();
        backend.reset();
    }

    // Each row lists only the keys it is about; the other columns hold the reader's defaults, 40
    // and 60 percent, pending, and the Arabic default policy label. A change to a default
    // therefore touches nearly all rows.
    void ledgerEntryReader_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<qint64>("id");  // -1: none
        QTest::addColumn<double>("doctorPercentage");
        QTest::addColumn<double>("clinicPercentage");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("policy");
        QTest::newRow("empty object") << QByteArray("{}") << qint64(-1) << 40.0 << 60.0 << false << "خصم متناسب";
        QTest::newRow("id as text, percent as text")
            << QByteArray(R"({"id":"17","doctor_percentage":"35.5","clinic_percentage":64.5})") << qint64(17) << 35.5
            << 64.5 << false << "خصم متناسب";
        // A number written with a fraction is not taken as an id, even when the fraction is zero,
        // while the text "17" in the row above is.
        QTest::newRow("id as 17.0") << QByteArray(R"({"id":17.0})") << qint64(-1) << 40.0 << 60.0 << false
                                    << "خصم متناسب";
        QTest::newRow("settled only as JSON true") << QByteArray(R"({"id":2,"is_settled_paid_to_doctor":true})")
                                                   << qint64(2) << 40.0 << 60.0 << true << "خصم متناسب";
        // Only a real JSON true marks an entry as paid to the doctor. The text "true" leaves it
        // pending, so it remains open for payout.
        QTest::newRow("settled as text stays pending") << QByteArray(R"({"is_settled_paid_to_doctor":"true"})")
                                                       << qint64(-1) << 40.0 << 60.0 << false << "خصم متناسب";
        QTest::newRow("null first policy key reads the second")
            << QByteArray(R"({"policy_display":null,"applied_discount_policy_display":"Clinic"})") << qint64(-1) << 40.0
            << 60.0 << false << "Clinic";
        QTest::newRow("first policy key wins")
            << QByteArray(R"({"policy_display":"Doctor","applied_discount_policy_display":"Clinic"})") << qint64(-1)
            << 40.0 << 60.0 << false << "Doctor";
        // Text that does not parse as a number gives the default 40 rather than 0, and the entry
        // as a whole is still read.
        QTest::newRow("percent not a number")
            << QByteArray(R"({"doctor_percentage":"abc"})") << qint64(-1) << 40.0 << 60.0 << false << "خصم متناسب";
    }

    void ledgerEntryReader()
    {
        QFETCH(QByteArray, item);
        const CommissionLedgerEntry entry = CommissionLedgerEntry::fromJson(Json::parse(item.toStdString()));
        QFETCH(qint64, id);
        // An absent id is an empty optional; -1 stands for it only in this table, since a data
        // column needs a plain value.
        QCOMPARE(entry.id.value_or(-1), id);
        QTEST(entry.doctorPercentage, "doctorPercentage");
        QTEST(entry.clinicPercentage, "clinicPercentage");
        QTEST(entry.isSettled, "settled");
        QTEST(entry.policyLabel, "policy");
        // None of the rows has a doctor_name, so each one also checks the default name.
        QCOMPARE(entry.doctorName, QStringLiteral("د. استشاري الأسنان"));
    }

    // Two JSON keys can carry the same amount, and the rows fix how the reader chooses: the first
    // key decides whenever it is present and not null, and the second is read only otherwise.
    void twoKeyReaders_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<double>("totalEarned");
        QTest::addColumn<double>("doctorShare");
        QTest::newRow("first key as text wins") << QByteArray(
            R"({"total_earned_yer":"1500.5","total_earned":9,"doctor_share_amount":"12","doctor_final_share":5})")
                                                << 1500.5 << 12.0;
        QTest::newRow("only the second key")
            << QByteArray(R"({"total_earned":9,"doctor_final_share":5})") << 9.0 << 5.0;
        // A first key that is present but unusable does not pass the choice on. "n/a" and true
        // both give 0, although the second keys hold 9 and 5.
        QTest::newRow("first key not a number gives the default") << QByteArray(
            R"({"total_earned_yer":"n/a","total_earned":9,"doctor_share_amount":true,"doctor_final_share":5})")
                                                                  << 0.0 << 0.0;
        // Null counts as absent, so total_earned is read and its text "9" becomes 9. Neither share
        // key is present, which leaves the doctor's share at 0.
        QTest::newRow("null first key reads the second")
            << QByteArray(R"({"total_earned_yer":null,"total_earned":"9"})") << 9.0 << 0.0;
    }

    void twoKeyReaders()
    {
        QFETCH(QByteArray, data);
        const Json object = Json::parse(data.toStdString());
        QTEST(CommissionSummary::fromJson(object).totalEarned, "totalEarned");
        QTEST(CommissionSplitResult::fromJson(object).doctorShare, "doctorShare");
        // No row sends a percentage, so the result must carry the default of 40 even when both
        // amounts are read from the reply.
        QCOMPARE(CommissionSplitResult::fromJson(object).doctorPercent, 40.0);
    }

    // The rows give gross, discount, lab cost, doctor percent and policy, then the expected net,
    // doctor share, clinic share and clinic percent. The net is gross minus discount; the lab cost
    // lowers the base that is split but never the net.
    void localSplit_data()
    {
        QTest::addColumn<double>("gross");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("lab");
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("policy");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("doctor");
        QTest::addColumn<double>("clinic");
        QTest::addColumn<double>("clinicPercent");
        // With SHARED, the discount and the lab cost both leave the base before the split: 50000 -
        // 5000 - 10000 = 35000, of which 40 percent is 14000 and the rest is 21000.
        QTest::newRow("defaults shared") << 50000.0 << 5000.0 << 10000.0 << 40.0 << "SHARED" << 45000.0 << 14000.0
                                         << 21000.0 << 60.0;
        // With CLINIC_ONLY, only the lab cost leaves the base: 40 percent of 40000 is 16000 for
        // the doctor, and the clinic's 24000 then bears the whole discount of 5000, leaving 19000.
        QTest::newRow("defaults clinic") << 50000.0 << 5000.0 << 10000.0 << 40.0 << "CLINIC_ONLY" << 45000.0 << 16000.0
                                         << 19000.0 << 60.0;
        // The mirror case: the split of 40000 gives 16000 and 24000, and the discount of 5000
        // comes off the doctor's part, leaving 11000.
        QTest::newRow("defaults doctor") << 50000.0 << 5000.0 << 10000.0 << 40.0 << "DOCTOR_ONLY" << 45000.0 << 11000.0
                                         << 24000.0 << 60.0;
        // The shared base would be 1000 - 3000 = -2000 and is held at 0, so both shares are 0. The
        // net is not held and stays at -2000.
        QTest::newRow("discount above gross, shared")
            << 1000.0 << 3000.0 << 0.0 << 40.0 << "SHARED" << -2000.0 << 0.0 << 0.0 << 60.0;
        // Here the base is the full 1000, split into 400 and 600. Taking 3000 from the doctor's
        // 400 stops at 0, and the remainder is not moved over to the clinic, which keeps 600.
        QTest::newRow("discount above gross, doctor")
            << 1000.0 << 3000.0 << 0.0 << 40.0 << "DOCTOR_ONLY" << -2000.0 << 0.0 << 600.0 << 60.0;
        QTest::newRow("discount above gross, clinic")
            << 1000.0 << 3000.0 << 0.0 << 40.0 << "CLINIC_ONLY" << -2000.0 << 400.0 << 0.0 << 60.0;
        QTest::newRow("lab above gross: base 0")
            << 5000.0 << 0.0 << 8000.0 << 40.0 << "SHARED" << 5000.0 << 0.0 << 0.0 << 60.0;
        // Percentages above 100 are not cut. The base of 9000 gives the doctor 10800, and the
        // clinic gets what is left, -1800, with a percentage of 100 - 120 = -20. So a clinic share
        // can be negative when the percent causes it, unlike when a discount does.
        QTest::newRow("percent 120") << 10000.0 << 1000.0 << 0.0 << 120.0 << "SHARED" << 9000.0 << 10800.0 << -1800.0
                                     << -20.0;
        QTest::newRow("unknown policy splits as shared")
            << 50000.0 << 5000.0 << 10000.0 << 40.0 << "OTHER" << 45000.0 << 14000.0 << 21000.0 << 60.0;
    }

    void localSplit()
    {
        QFETCH(double, gross);
        QFETCH(double, discount);
        QFETCH(double, lab);
        QFETCH(double, percent);
        QFETCH(QString, policy);
        const CommissionSplitResult split = computeLocalSplit(gross, discount, lab, percent, policy);
        QTEST(split.netPatientBilled, "net");
        QTEST(split.doctorShare, "doctor");
        QTEST(split.clinicShare, "clinic");
        QTEST(split.clinicPercent, "clinicPercent");
        QCOMPARE(split.doctorPercent, percent);
    }

    void ledgerLoad_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("entries");
        QTest::newRow("three entries") << threeEntries << true << 3;
        // Null data is a successful load with no entries. The summary treats null the other way,
        // as summaryFailureShowsNoZeros checks.
        QTest::newRow("null data is an empty ledger") << QByteArray(R"({"status":"success","data":null})") << true << 0;
        QTest::newRow("data with results fails")
            << QByteArray(R"({"status":"success","data":{"results":[]}})") << false << 0;
        // One bad item fails the whole load; the good entry with id 1 is not kept, so a partial
        // ledger is never shown as if it were complete.
        QTest::newRow("an item that is not an object fails") << ledgerOf(R"({"id":1},5)") << false << 0;
        QTest::newRow("another status fails") << QByteArray(R"({"status":"error","message":"x"})") << false << 0;
    }

    void ledgerLoad()
    {
        QFETCH(QByteArray, reply);
        loadLedger(reply);
        QTEST(commissionLedgerProvider().loaded(), "loaded");
        QTEST(int(commissionLedgerProvider().entries().size()), "entries");
    }

    // A success envelope with null data must count as a failure here. Read as an empty object it
    // would give totals of 0, which look like real figures.
    void summaryFailureShowsNoZeros()
    {
        backend->on("GET", summaryPath, ScriptedReply::json(200, R"({"status":"success","data":null})"));
        commissionSummaryProvider().start();
        QVERIFY(runUntil([] { return !commissionSummaryProvider().isLoading(); }));
        QVERIFY(commissionSummaryProvider().failed());
    }

    void changeOfUserForgetsTheLedger()
    {
        loadLedger(threeEntries);
        // No request is awaited after the reset: the entries and the loaded flag must be gone as
        // soon as the call returns, so the next user cannot see them even briefly.
        AppScope::instance().resetUserData();
        QVERIFY(commissionLedgerProvider().entries().isEmpty());
        QVERIFY(!commissionLedgerProvider().loaded());
    }

    // An empty errorText on a failing row means that some message must be there but its wording is
    // not fixed. The row without a body expects the notifier's own text for a failed void, since
    // the server gave none.
    void actionFrame_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("success") << ScriptedReply::json(200, R"({"status":"success"})") << true << "";
        QTest::newRow("status error with message")
            << ScriptedReply::json(200, R"({"status":"error","message":"القيد مصفى"})") << false << "القيد مصفى";
        QTest::newRow("no body") << ScriptedReply::json(200, "") << false << "فشل إلغاء القيد المالي";
        // The body reports success, so the failure can only come from the reply being held back by
        // the third argument. The outcome is then false with an error, even though the server
        // would have accepted the void.
        QTest::newRow("time-out") << ScriptedReply::json(200, R"({"status":"success"})", 1500) << false << "";
    }

    void actionFrame()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(bool, ok);
        QFETCH(QString, errorText);
        backend->on("POST", actions + "void-split/7/", reply);
        // Both counts are taken before the action starts, so that the checks at the end measure
        // only the reloads it causes.
        const int ledgerGets = getsOf(ledgerPath);
        const int summaryGets = getsOf(summaryPath);
        CommissionActionsNotifier &notifier = commissionActionsProvider();
        auto running = notifier.voidEntry(7, QStringLiteral("سبب"));
        // The loading state must be set before voidEntry returns its task. Buttons and other
        // callers rely on it at once, and the waits in other tests use it to see the end of an
        // action.
        QVERIFY(notifier.state()->isLoading());
        QCOMPARE(run(std::move(running)), ok);
        QVERIFY(!notifier.state()->isLoading());
        QCOMPARE(notifier.state()->hasError(), !ok);
        if (!errorText.isEmpty())
            QCOMPARE(notifier.state()->errorText(), errorText);
        else if (!ok)
            QVERIFY(!notifier.state()->errorText().isEmpty());
        // The comparison is on raw bytes, so it also fixes that Arabic text is sent as plain UTF-8
        // and not as escape sequences.
        QCOMPARE(backend->requestsTo(actions + "void-split/7/").constFirst().body, QByteArray(R"({"reason":"سبب"})"));
        // Only a success reloads the totals and then the ledger.
        QVERIFY(runUntil([&] { return !ok || getsOf(ledgerPath) == ledgerGets + 1; }));
        // On failure the wait above ends at once, so this pause gives an unwanted reload time to
        // reach the backend. On success it would reveal a second one.
        QTest::qWait(50);
        QCOMPARE(getsOf(ledgerPath), ledgerGets + (ok ? 1 : 0));
        QCOMPARE(getsOf(summaryPath), summaryGets + (ok ? 1 : 0));
    }

    // Each write, sent the way the screen and its dialogs send it: the
    // method, the path and the exact bytes of the body.
    void writeRequests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("void") << "void" << QByteArray("POST") << actions + "void-split/7/"
                              << QByteArray(R"({"reason":"سبب"})");
        // The id travels in the path alone and the body must be completely empty, not an empty
        // JSON object.
        QTest::newRow("settle payout of a card")
            << "settle" << QByteArray("POST") << actions + "settle-payout/12/" << QByteArray();
        QTest::newRow("batch settle of the chosen")
            << "batch" << QByteArray("POST") << actions + "batch-settle/" << QByteArray(R"({"split_ids":[3,7]})");
        QTest::newRow("manual split dialog")
            << "split" << QByteArray("POST") << actions + "save-split/"
            << QByteArray(
                   R"({"doctor_id":2,"patient_id":101,"procedure_name":"تاج","gross_tariff":50000.0,"discount_amount":0.0,"discount_mode":"SHARED","lab_cost":0.0})");
        QTest::newRow("agreement dialog")
            << "plan" << QByteArray("POST") << actions + "save-plan/"
            << QByteArray(
                   R"({"doctor_id":2,"default_doctor_percent":45.5,"default_discount_policy":"DOCTOR_ONLY","deduct_lab_cost_before_split":false,"deduct_materials_cost_before_split":true,"contract_notes":"ملاحظة"})");
    }

    void writeRequests()
    {
        QFETCH(QString, action);
        loadLedger(threeEntries);
        // Answers whatever has no scripted reply of its own, so the five write paths need no
        // separate set-up. The two GET paths keep the replies scripted earlier.
        backend->handleOthers(
            [](const RecordedRequest &) { return ScriptedReply::json(200, R"({"status":"success"})"); });
        // Drops the GET made by loadLedger, so that the record holds only what the action below
        // sends.
        backend->clearRequests();
        CommissionLedgerModel ledger;
        CommissionFormController form;
        if (action == u"void") {
            ledger.confirmVoidEntry(7, QStringLiteral("سبب"));
        } else if (action == u"settle") {
            // Entry 12 is not in the loaded ledger of 7, 3 and 9, so settling a single card goes
            // by the id it is given and does not depend on finding a row.
            ledger.settleEntry(12);
        } else if (action == u"batch") {
            // The batch takes no ids of its own; it sends what has been chosen in the model, so
            // the entries must be loaded and selected first.
            ledger.setSelected(3, true);
            ledger.setSelected(7, true);
            ledger.runBatchPayout();
        } else if (action == u"split") {
            form.commitManualSplit({{"procedureName", "تاج"},
                                    {"doctorId", "2"},
                                    {"patientId", "101"},
                                    {"grossTariff", "50000"},
                                    {"discountAmount", "0"},
                                    {"labCost", "0"},
                                    {"policy", "SHARED"}});
        } else {
            // The spaces around the notes are there on purpose: the expected body has them
            // trimmed. The two deduction fields are real booleans, while the numbers arrive as
            // typed text.
            form.commitCommissionPlan({{"doctorId", "2"},
                                       {"doctorPercent", "45.5"},
                                       {"policy", "DOCTOR_ONLY"},
                                       {"deductLabCost", false},
                                       {"deductMaterialsCost", true},
                                       {"contractNotes", " ملاحظة "}});
        }
        QVERIFY(runUntil([] { return !commissionActionsProvider().state()->isLoading(); }));
        QVERIFY(!commissionActionsProvider().state()->hasError());
        // The reloads after a success are GETs: only the write is compared.
        const QList<RecordedRequest> writes = backend->writes();
        // Exactly one write is expected, so a form or model that sent its request twice would fail
        // here before the contents are compared.
        QCOMPARE(writes.size(), 1);
        QTEST(writes.constFirst().method, "method");
        QTEST(writes.constFirst().path, "path");
        QTEST(writes.constFirst().body, "body");
    }

    // Each row runs one form's reader and, if it accepts the fields, the body builder, without
    // sending anything. A refused form has an empty body and lists the names of the wrong fields.
    void formBodies_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QByteArray>("body");  // empty when refused
        QTest::addColumn<QStringList>("errors");
        const QVariantMap split{{"procedureName", " جلسة زراعة أسنان جراحية "},
                                {"doctorId", "1"},
                                {"patientId", "1"},
                                {"grossTariff", "180000"},
                                {"discountAmount", "0"},
                                {"labCost", "0"},
                                {"policy", "SHARED"}};
        QTest::newRow("split defaults")
            << "split" << split
            << QByteArray(
                   R"({"doctor_id":1,"patient_id":1,"procedure_name":"جلسة زراعة أسنان جراحية","gross_tariff":180000.0,"discount_amount":0.0,"discount_mode":"SHARED","lab_cost":0.0})")
            << QStringList();
        QVariantMap typed = split;
        // Inserting a map overwrites the keys both maps have, so only these five fields differ
        // from the defaults. They cover Arabic digits (12), a comma as thousands separator (5000),
        // the Arabic decimal sign (2.5) and an empty amount, which reads as 0.
        typed.insert({{"doctorId", "١٢"},
                      {"grossTariff", ""},
                      {"discountAmount", "5,000"},
                      {"labCost", "2٫5"},
                      {"policy", "DOCTOR_ONLY"}});
        QTest::newRow("arabic digits, grouped, empty gross")
            << "split" << typed
            << QByteArray(
                   R"({"doctor_id":12,"patient_id":1,"procedure_name":"جلسة زراعة أسنان جراحية","gross_tariff":0.0,"discount_amount":5000.0,"discount_mode":"DOCTOR_ONLY","lab_cost":2.5})")
            << QStringList();
        QVariantMap wrong = split;
        // All wrong fields are reported together, not just the first. An id must be a whole
        // number, so "2.5" is refused, and "1.2.3" is no amount at all.
        wrong.insert({{"doctorId", "abc"}, {"patientId", "2.5"}, {"discountAmount", "1.2.3"}});
        QTest::newRow("ids and amounts that do not read")
            << "split" << wrong << QByteArray() << QStringList{"discountAmount", "doctorId", "patientId"};
        QVariantMap noDoctor = split;
        // An empty id is an error, unlike an empty amount: there is no doctor to fall back on,
        // whereas a missing amount can mean 0.
        noDoctor.insert("doctorId", "");
        QTest::newRow("empty doctor id") << "split" << noDoctor << QByteArray() << QStringList{"doctorId"};
        const QVariantMap plan{{"doctorId", "1"},
                               {"doctorPercent", "40"},
                               {"policy", "SHARED"},
                               {"deductLabCost", true},
                               {"deductMaterialsCost", false},
                               {"contractNotes", "اتفاقية عمولة عيادة الأسنان القياسية"}};
        QTest::newRow("plan defaults")
            << "plan" << plan
            << QByteArray(
                   R"({"doctor_id":1,"default_doctor_percent":40.0,"default_discount_policy":"SHARED","deduct_lab_cost_before_split":true,"deduct_materials_cost_before_split":false,"contract_notes":"اتفاقية عمولة عيادة الأسنان القياسية"})")
            << QStringList();
        QVariantMap emptyPercent = plan;
        // A blank percent takes the default of 40 and is not refused, while text such as "forty"
        // in the next case is.
        emptyPercent.insert({{"doctorPercent", " "}, {"deductMaterialsCost", true}, {"contractNotes", "  x "}});
        QTest::newRow("plan with an empty percent")
            << "plan" << emptyPercent
            << QByteArray(
                   R"({"doctor_id":1,"default_doctor_percent":40.0,"default_discount_policy":"SHARED","deduct_lab_cost_before_split":true,"deduct_materials_cost_before_split":true,"contract_notes":"x"})")
            << QStringList();
        QVariantMap badPercent = plan;
        badPercent.insert("doctorPercent", "forty");
        QTest::newRow("plan percent not a number")
            << "plan" << badPercent << QByteArray() << QStringList{"doctorPercent"};
        const QVariantMap preview{{"grossTariff", "50000"},
                                  {"discountAmount", "5000"},
                                  {"labCost", "10000"},
                                  {"doctorPercent", ""},
                                  {"policy", "CLINIC_ONLY"}};
        // In the preview an empty percent is left out of the body instead of being sent as 40,
        // unlike in the agreement form. The fields name no doctor either, and the body then
        // carries doctor_id 1.
        QTest::newRow("preview without a percent")
            << "preview" << preview
            << QByteArray(
                   R"({"doctor_id":1,"gross_tariff":50000.0,"discount_amount":5000.0,"discount_mode":"CLINIC_ONLY","lab_cost":10000.0})")
            << QStringList();
    }

    void formBodies()
    {
        QFETCH(QString, form);
        QFETCH(QVariantMap, fields);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, errors);
        std::optional<Json> sent;
        QVariantMap refused;
        if (form == u"split") {
            const auto read = readManualSplitForm(fields, false);
            sent = read.input ? std::optional(manualSplitBody(*read.input)) : std::nullopt;
            refused = read.errors;
        } else if (form == u"plan") {
            const auto read = readCommissionPlanForm(fields, false);
            sent = read.input ? std::optional(commissionPlanBody(*read.input)) : std::nullopt;
            refused = read.errors;
        } else {
            const auto read = readSplitPreviewForm(fields, false);
            sent = read.input ? std::optional(splitPreviewBody(*read.input)) : std::nullopt;
            refused = read.errors;
        }
        QCOMPARE(sent ? compactJson(*sent) : QByteArray(), body);
        // keys() of a QVariantMap comes in ascending order, so the expected lists must be sorted
        // by field name, not by the order of the fields in the form.
        QCOMPARE(refused.keys(), errors);
    }

    void refusedFormSendsNothing()
    {
        CommissionFormController form;
        form.commitManualSplit({{"doctorId", "abc"}, {"patientId", "1"}});
        // Allows time for a request to arrive; without the pause the check for an empty record
        // could pass simply because it ran too early.
        QTest::qWait(50);
        QVERIFY(!form.busy());
        QVERIFY(backend->requestsTo(actions + "save-split/").isEmpty());
    }

    // The rows separate two kinds of trouble. An HTTP 500 or data of the wrong shape falls back to
    // the local formula, here (50000 - 5000 - 10000) at 40 percent = 14000. A status error or an
    // empty body gives no result, and the getters then return 0 and 40.
    void simulatorOutcomes_data()
    {
        QTest::addColumn<ScriptedReply>("reply");
        QTest::addColumn<bool>("hasResult");
        QTest::addColumn<double>("doctorShare");
        QTest::addColumn<double>("doctorPercent");
        QTest::newRow("server result") << ScriptedReply::json(
            200, R"({"status":"success","data":{"doctor_share_amount":15000,"doctor_percent":41}})")
                                       << true << 15000.0 << 41.0;
        // An empty data object still counts as a server result, so the share is 0 and the formula
        // is not used.
        QTest::newRow("success without share keys")
            << ScriptedReply::json(200, R"({"status":"success","data":{}})") << true << 0.0 << 40.0;
        QTest::newRow("HTTP 500 falls back to the formula")
            << ScriptedReply::json(500, "{}") << true << 14000.0 << 40.0;
        QTest::newRow("unreadable data falls back")
            << ScriptedReply::json(200, R"({"status":"success","data":[1]})") << true << 14000.0 << 40.0;
        QTest::newRow("status error keeps no result")
            << ScriptedReply::json(200, R"({"status":"error"})") << false << 0.0 << 40.0;
        QTest::newRow("no body keeps no result") << ScriptedReply::json(200, "") << false << 0.0 << 40.0;
    }

    void simulatorOutcomes()
    {
        QFETCH(ScriptedReply, reply);
        backend->on("POST", actions + "preview-split/", reply);
        CommissionSimulator simulator;
        simulator.runSplitPreview({{"grossTariff", "50000"},
                                   {"discountAmount", "5000"},
                                   {"labCost", "10000"},
                                   {"doctorPercent", ""},
                                   {"policy", "SHARED"}});
        QVERIFY(simulator.busy());
        // If this call were accepted, it would either send a second request or replace the inputs,
        // and the fallback rows would no longer give 14000.
        simulator.runSplitPreview({{"grossTariff", "1"}});  // ignored while busy
        QVERIFY(runUntil([&] { return !simulator.busy(); }));
        QTEST(simulator.hasResult(), "hasResult");
        QTEST(simulator.doctorShare(), "doctorShare");
        QTEST(simulator.doctorPercent(), "doctorPercent");
        QCOMPARE(backend->requestsTo(actions + "preview-split/").size(), 1);
    }

    // Expected ids are in the order the server sent them, 7, 3, 9, since filtering must not
    // reorder the cards. Entry 3 has no settled key and so counts as pending.
    void ledgerFilters_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::newRow("all") << ""
                             << "all" << QList<qint64>{7, 3, 9};
        QTest::newRow("blank search") << "   "
                                      << "pending" << QList<qint64>{7, 3};
        QTest::newRow("settled") << ""
                                 << "settled" << QList<qint64>{9};
        QTest::newRow("doctor, trimmed, any case") << "  dr. SALEM "
                                                   << "all" << QList<qint64>{7, 9};
        // Text and status must both match: Omar's only entry, 9, is settled, so a pending filter
        // leaves nothing.
        QTest::newRow("patient with status") << "omar"
                                             << "pending" << QList<qint64>{};
        QTest::newRow("procedure") << "crown"
                                   << "all" << QList<qint64>{3};
    }

    void ledgerFilters()
    {
        QFETCH(QString, search);
        QFETCH(QString, status);
        QFETCH(QList<qint64>, shown);
        loadLedger(threeEntries);
        CommissionLedgerModel model;
        model.setSearchText(search);
        model.setStatusFilter(status);
        QList<qint64> ids;
        for (int row = 0; row < model.rowCount(); ++row)
            ids.append(model.data(model.index(row), CommissionLedgerModel::EntryIdRole).toLongLong());
        QCOMPARE(ids, shown);
    }

    void cardTexts()
    {
        // The three entries cover the choices a card makes: settled with a reference, settled
        // without one, and an entry with no id at all.
        loadLedger(ledgerOf(
            R"({"id":4,"created_at":"2026-03-01T10:20:00Z","is_settled_paid_to_doctor":true,"settlement_reference":"PAY-9","policy_display":"Shared"},)"
            R"({"id":5,"settlement_id":"S-77","created_at":"","is_settled_paid_to_doctor":true,"policy_display":"Clinic"},)"
            R"({"procedure_name":"No id"})"));
        CommissionLedgerModel model;
        auto value = [&model](int row, int role) { return model.data(model.index(row), role); };
        QCOMPARE(value(0, CommissionLedgerModel::DateTextRole).toString(), QStringLiteral("2026-03-01"));
        QCOMPARE(value(0, CommissionLedgerModel::NumberTextRole).toString(), QStringLiteral("#4"));
        QVERIFY(value(0, CommissionLedgerModel::ShowsReferenceRole).toBool());
        // The footer shows the settlement reference when there is one, even though this entry also
        // has a policy; entry 5 has none and shows its policy label instead.
        QCOMPARE(value(0, CommissionLedgerModel::FooterValueRole).toString(), QStringLiteral("PAY-9"));
        QCOMPARE(value(1, CommissionLedgerModel::DateTextRole).toString(), QStringLiteral("--"));
        // The settlement_id is preferred to the numeric id, so this card reads #S-77 and not #5.
        // Entry 4 has no settlement_id and falls back to its id.
        QCOMPARE(value(1, CommissionLedgerModel::NumberTextRole).toString(), QStringLiteral("#S-77"));
        QVERIFY(!value(1, CommissionLedgerModel::ShowsReferenceRole).toBool());
        QCOMPARE(value(1, CommissionLedgerModel::FooterValueRole).toString(), QStringLiteral("Clinic"));
        QVERIFY(!value(2, CommissionLedgerModel::HasIdRole).toBool());
    }

    void selectionCountsOnlyVisiblePayableEntries()
    {
        loadLedger(threeEntries);
        CommissionLedgerModel model;
        model.setSelected(9, true);  // settled: cannot be chosen
        model.setSelected(7, true);
        model.setSelected(3, true);
        QCOMPARE(model.selectedIds(), (QList<qint64>{7, 3}));
        // A search that hides 3 leaves it out of what is counted, not out of the choice.
        model.setSearchText(QStringLiteral("salem"));
        QCOMPARE(model.selectedIds(), QList<qint64>{7});
        QCOMPARE(model.selectedCount(), 1);
        model.setSearchText(QString());
        // Clearing the search brings 3 back as chosen without a new click, which shows that the
        // filter narrows the count but does not alter the stored choice.
        QCOMPARE(model.selectedIds(), (QList<qint64>{7, 3}));
        // A reload that shows 7 settled and 3 voided (gone) leaves nothing chosen.
        loadLedger(ledgerOf(R"({"id":7,"is_settled_paid_to_doctor":true},{"id":9,"is_settled_paid_to_doctor":true})"));
        QCOMPARE(model.selectedCount(), 0);
    }

    // A reload after a settlement keeps the cards (and the ledger's place):
    // the same entries are updated where they stand; an entry gone is a row
    // removed, the others' cards stay.
    void reloadOfTheSameEntriesKeepsTheCards()
    {
        loadLedger(threeEntries);
        CommissionLedgerModel model;
        // The spies are created after the first load has filled the model, so they record only
        // what the reloads do.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        loadLedger(ledgerOf(
            R"({"id":7,"is_settled_paid_to_doctor":true},{"id":3},{"id":9,"is_settled_paid_to_doctor":true})"));
        QCOMPARE(resets.size(), 0);
        // The new entries lack the names the first load had, so more than the settled flag
        // changes, yet the model must report it in a single dataChanged signal.
        QCOMPARE(changed.size(), 1);
        QVERIFY(model.data(model.index(0), CommissionLedgerModel::IsSettledRole).toBool());
        // Entry 7 is now missing, which must appear as one removed row rather than a reset; a
        // reset would make a view rebuild its cards and lose its scroll position.
        loadLedger(ledgerOf(R"({"id":3},{"id":9,"is_settled_paid_to_doctor":true})"));
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.rowCount(), 2);
    }

    void batchPayoutSendsTheChosenEntries()
    {
        loadLedger(threeEntries);
        // The 200 holds the reply back long enough for the second runBatchPayout below to fall
        // inside the first one.
        backend->on("POST", actions + "batch-settle/", ScriptedReply::json(200, R"({"status":"success"})", 200));
        CommissionLedgerModel model;
        QSignalSpy paid(&model, &CommissionLedgerModel::batchPaidOut);
        model.setSelected(3, true);
        model.setSelected(7, true);
        model.setStatusFilter(QStringLiteral("pending"));
        model.runBatchPayout();
        QVERIFY(commissionActionsProvider().state()->isLoading());
        model.runBatchPayout();  // a second press while the first runs sends nothing
        // The spy has to exist before the payout starts, as it only records signals emitted during
        // its lifetime. The signal carries the number of entries paid.
        QVERIFY(paid.wait(3000));
        QCOMPARE(paid.constFirst().constFirst().toInt(), 2);
        // The scripted ledger still lists 3 and 7 as pending after the payout, so the choice must
        // be cleared by the payout itself and not by the reload finding them settled.
        QCOMPARE(model.selectedCount(), 0);
        const auto sent = backend->requestsTo(actions + "batch-settle/");
        QCOMPARE(sent.size(), 1);
        // The body has 3 before 7 although the ledger lists 7 first, so the ids do not follow the
        // order of the rows.
        QCOMPARE(sent.constFirst().body, QByteArray(R"({"split_ids":[3,7]})"));
    }

    void batchPayoutKeepsHiddenEntriesChosen()
    {
        loadLedger(threeEntries);
        backend->on("POST", actions + "batch-settle/", ScriptedReply::json(200, R"({"status":"success"})"));
        CommissionLedgerModel model;
        QSignalSpy paid(&model, &CommissionLedgerModel::batchPaidOut);
        model.setSelected(7, true);
        model.setSelected(3, true);
        // From here only 7 is both chosen and visible, so the payout covers that entry alone: no
        // one pays out a card they cannot see.
        model.setSearchText(QStringLiteral("salem"));
        model.runBatchPayout();
        QVERIFY(paid.wait(3000));
        QCOMPARE(paid.constFirst().constFirst().toInt(), 1);
        QCOMPARE(backend->requestsTo(actions + "batch-settle/").constFirst().body, QByteArray(R"({"split_ids":[7]})"));
        model.setSearchText(QString());
        // After success only the ids that were sent leave the choice. Clearing all of it would
        // silently drop entry 3, which was chosen but not paid.
        QCOMPARE(model.selectedIds(), QList<qint64>{3});
    }

    void failedBatchPayoutKeepsTheChoice()
    {
        loadLedger(threeEntries);
        backend->on("POST", actions + "batch-settle/", ScriptedReply::json(200, R"({"status":"error"})"));
        CommissionLedgerModel model;
        QSignalSpy paid(&model, &CommissionLedgerModel::batchPaidOut);
        model.setSelected(7, true);
        model.runBatchPayout();
        // batchPaidOut is not emitted on failure, so the end of the action is read from the
        // notifier's state instead of waiting on the spy.
        QVERIFY(runUntil([] { return !commissionActionsProvider().state()->isLoading(); }));
        QCOMPARE(paid.size(), 0);
        // The choice survives a failure, so the user can try the same payout again without
        // selecting the cards anew.
        QCOMPARE(model.selectedIds(), QList<qint64>{7});
        // The reply has no message, so the notifier supplies its own text for a batch; it differs
        // from the one for a failed void.
        QCOMPARE(commissionActionsProvider().state()->errorText(), QStringLiteral("فشل التصفية المجمعة"));
    }
};

// Supplies main with an application object and the event loop support the asynchronous tests need.
// The .moc include below is required because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(CommissionsTest)
#include "tst_commissions.moc"
