// The advanced suite's logic against the fake backend: the aligner plans as
// read and shown, the next-tray post and when it is refused, and the
// implant stability readings, the typed reading and its recording.
#include <QSignalSpy>
#include <QTest>

#include "clinical/suite/aligner_tracker.h"
#include "clinical/suite/implant_stability.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "scoped_backend.h"
#include "task_outcome.h"
#include "ui/snack_bar.h"

namespace {
// The two paths match the ids that alignerPanel() and stabilityDialog() set, patient 7 and implant
// 3. Change an id in one place only and the scripted replies no longer meet the requests.
const QString plansPath = QStringLiteral("/api/dental/patient/7/aligner-tracker/");
const QString readingsPath = QStringLiteral("/api/dental/implant/3/rfa-warranty/");

// Walks the requests recorded for the path and overwrites body at each match, so the latest one
// wins. With no match it returns an empty array, which typedReading() relies on as proof that
// nothing was posted.
QByteArray lastBody(const FakeBackend &backend, const QString &path, const QByteArray &method)
{
    QByteArray body;
    for (const RecordedRequest &request : backend.requestsTo(path))
        if (request.method == method)
            body = request.body;
    return body;
}

// The same path takes both GET and POST, so the method must be compared too. Each comparison adds
// 0 or 1 to the count.
int countOf(const FakeBackend &backend, const QString &path, const QByteArray &method)
{
    int found = 0;
    for (const RecordedRequest &request : backend.requestsTo(path))
        found += request.method == method;
    return found;
}
}

class SuiteTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeBackend> backend;

    // A panel's controller for patient 7, once its plans have settled.
    std::unique_ptr<AlignerTrackerController> alignerPanel()
    {
        auto controller = std::make_unique<AlignerTrackerController>();
        controller->setPatientId(7);
        // The controller is made in C++ and not by a QML engine, so the test calls
        // componentComplete() itself, after the id has been set.
        controller->componentComplete();
        // QTRY_VERIFY leaves its function with a bare return on failure, which cannot compile in a
        // function that returns a pointer. The lambda takes that return; after a timeout the
        // failure is recorded and the controller is still handed back.
        [&] { QTRY_VERIFY(!controller->isLoading()); }();
        return controller;
    }

    // Counterpart of alignerPanel() for implant 3. The GET reply has to be scripted before this is
    // called, since the first load has already ended when it returns.
    std::unique_ptr<ImplantStabilityController> stabilityDialog()
    {
        auto controller = std::make_unique<ImplantStabilityController>();
        controller->setImplantId(3);
        controller->componentComplete();
        [&] { QTRY_VERIFY(!controller->isLoading()); }();
        return controller;
    }

private slots:
    void init()
    {
        backend = startScopedBackend();
        // QTest skips the test function when init() fails, so no test goes on to dereference a
        // null backend.
        QVERIFY(backend);
    }
    // Runs after each data row as well as after each plain test. Clearing the shared scope keeps
    // the snack bar and notifiers of one row from reaching the next, and it happens while the
    // backend still exists.
    void cleanup()
    {
        AppScope::instance().clear();
        backend.reset();
    }

    void alignerCardOfTheFirstPlan_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("hasNext");
        // No plan at all is shown as stage 1 of 30 with 14 days, under a longer default name than
        // a plan that merely lacks its name gets in the next row.
        QTest::newRow("no plan") << QByteArray("[]") << "سلسلة التقويم الشفاف (Clear Aligners)" << 1 << 30 << 14
                                 << 1.0 / 30 << true;
        QTest::newRow("no plan name") << QByteArray(R"([{"current_stage":4}])") << "سلسلة التقويم الشفاف" << 4 << 30
                                      << 14 << 4.0 / 30 << true;
        // Whole numbers written as text are accepted: "12" and "10" are read as 12 and 10, and
        // progress is 3 / 12 = 0.25.
        QTest::newRow("total as the text 12")
            << QByteArray(R"([{"plan_name":"Upper","total_stages":"12","current_stage":3,"days_per_stage":"10"}])")
            << "Upper" << 3 << 12 << 10 << 0.25 << true;
        // A real number is not taken as a whole one, even when its fraction is zero. The total
        // falls back to 30, so progress is 3 / 30 = 0.1 and not 0.25.
        QTest::newRow("total as 12.0") << QByteArray(R"([{"total_stages":12.0,"current_stage":3}])")
                                       << "سلسلة التقويم الشفاف" << 3 << 30 << 14 << 0.1 << true;
        // A zero total is a readable value and is kept, not replaced by 30. Progress must then be
        // 0 instead of a division by zero, and stage 1 has no next stage.
        QTest::newRow("total 0") << QByteArray(R"([{"total_stages":0}])") << "سلسلة التقويم الشفاف" << 1 << 0 << 14
                                 << 0.0 << false;
        QTest::newRow("30 of 30") << QByteArray(R"([{"total_stages":30,"current_stage":30}])") << "سلسلة التقويم الشفاف"
                                  << 30 << 30 << 14 << 1.0 << false;
        // A stage past the end is shown as it came, 35, but progress is capped at 1.0 and there is
        // no next stage.
        QTest::newRow("35 of 30") << QByteArray(R"([{"total_stages":30,"current_stage":35}])") << "سلسلة التقويم الشفاف"
                                  << 35 << 30 << 14 << 1.0 << false;
        // Null, text without a number and a boolean each fall back to the default of their own
        // field, without failing the plan as a whole.
        QTest::newRow("null and unreadable values")
            << QByteArray(R"([{"plan_name":null,"total_stages":"abc","current_stage":null,"days_per_stage":true}])")
            << "سلسلة التقويم الشفاف" << 1 << 30 << 14 << 1.0 / 30 << true;
        QTest::newRow("several plans: the first")
            << QByteArray(R"([{"plan_name":"First","current_stage":2},{"plan_name":"Second","current_stage":9}])")
            << "First" << 2 << 30 << 14 << 2.0 / 30 << true;
    }
    void alignerCardOfTheFirstPlan()
    {
        QFETCH(QByteArray, data);
        const auto plans = readAlignerPlans(Json::parse(R"({"status":"success","data":)" + data.toStdString() + "}"));
        QVERIFY(plans);
        // An empty list is a successful read, so it becomes nullopt here and yields the default
        // card. A reply that could not be read would already have stopped at the check above.
        const AlignerCard card = alignerCardOf(plans->isEmpty() ? std::nullopt : std::optional(plans->first()));
        QTEST(card.planName, "name");
        QTEST(card.currentStage, "current");
        QTEST(card.totalStages, "total");
        QTEST(card.daysPerStage, "days");
        QTEST(card.progress, "progress");
        QTEST(card.hasNextStage, "hasNext");
    }

    void unreadReplyIsNoList_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The data is a valid empty list here, so the status alone must make the readers refuse
        // it.
        QTest::newRow("status error") << QByteArray(R"({"status":"error","message":"x","data":[]})");
        QTest::newRow("no status") << QByteArray(R"({"data":[]})");
        QTest::newRow("data not a list") << QByteArray(R"({"status":"success","data":{"plan_name":"x"}})");
        QTest::newRow("element not an object") << QByteArray(R"({"status":"success","data":[3]})");
    }
    // Both readers must give no value rather than an empty list. An empty list means that there
    // are no plans, and the panel would then offer the defaults for posting.
    void unreadReplyIsNoList()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!readAlignerPlans(Json::parse(body.toStdString())));
        QVERIFY(!readStabilityReadings(Json::parse(body.toStdString())));
    }

    void noPlanPostsTheShownDefaultsAndReloads()
    {
        backend->on("GET", plansPath, ScriptedReply::json(200, R"({"status":"success","data":[]})"));
        backend->on("POST", plansPath, ScriptedReply::json(200, R"({"status":"success"})"));
        auto panel = alignerPanel();
        QVERIFY(panel->hasCard());
        QVERIFY(panel->canAdvance());
        QCOMPARE(settle(panel->advanceTask()).value, true);
        // The body is compared byte for byte, so key order counts, and the stage is the shown 1
        // plus one. The raw string needs its own delimiter because the plan name ends in a bracket
        // followed by a quote, which would close a plain one.
        QCOMPARE(
            lastBody(*backend, plansPath, "POST"),
            QByteArray(
                R"json({"plan_name":"سلسلة التقويم الشفاف (Clear Aligners)","total_stages":30,"current_stage":2,"days_per_stage":14})json"));
        // The first GET is the panel's own load and the second is the reload after the post. It is
        // polled because the task may end before that request has arrived.
        QTRY_COMPARE(countOf(*backend, plansPath, "GET"), 2);
        QTRY_VERIFY(panel->canAdvance());
    }

    void failedLoadNeverPostsDefaults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        // An empty expected error means that some text must be shown, whatever its wording.
        QTest::newRow("server error") << 500 << QByteArray(R"({"detail":"boom"})") << QString();
        QTest::newRow("refused") << 200 << QByteArray(R"({"status":"error","message":"لا صلاحية"})") << "لا صلاحية";
    }
    void failedLoadNeverPostsDefaults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        backend->on("GET", plansPath, ScriptedReply::json(status, body));
        auto panel = alignerPanel();
        QVERIFY(panel->failed());
        QVERIFY(!panel->hasCard());
        QVERIFY(!panel->canAdvance());
        QVERIFY(!panel->errorText().isEmpty());
        if (!error.isEmpty())
            QCOMPARE(panel->errorText(), error);
        // The task is called although canAdvance() is false: the refusal must sit in the task
        // itself and not only in the state of the button.
        QCOMPARE(settle(panel->advanceTask()).value, false);
        QCOMPARE(countOf(*backend, plansPath, "POST"), 0);
    }

    void refusedAdvanceShowsItsTextAndReenables()
    {
        backend->on(
            "GET", plansPath,
            ScriptedReply::json(
                200,
                R"({"status":"success","data":[{"plan_name":"Upper","total_stages":20,"current_stage":5,"days_per_stage":7}]})"));
        // The last argument delays the reply by 150 ms, which leaves time to see the panel while
        // the request is running.
        backend->on("POST", plansPath, ScriptedReply::json(200, R"({"status":"error","message":"الخطة مقفلة"})", 150));
        auto panel = alignerPanel();
        // The task is kept in a variable and not settled at once, so that canAdvance() can be
        // checked between the sending and the reply.
        auto running = panel->advanceTask();
        QVERIFY(!panel->canAdvance());
        QTRY_VERIFY(panel->canAdvance());
        QCOMPARE(AppScope::instance().get<SnackBar>().text(), "الخطة مقفلة");
        QCOMPARE(AppScope::instance().get<SnackBar>().colour(), SnackBar::errorColour());
        QCOMPARE(AppScope::instance().get<AlignerUpdateNotifier>().errorText(), "الخطة مقفلة");
        QCOMPARE(lastBody(*backend, plansPath, "POST"),
                 QByteArray(R"({"plan_name":"Upper","total_stages":20,"current_stage":6,"days_per_stage":7})"));
        // Stage 6 was posted but refused, so the card stays at 5, and the single GET shows that a
        // refusal does not reload the plans.
        QCOMPARE(panel->currentStage(), 5);
        QCOMPARE(countOf(*backend, plansPath, "GET"), 1);
    }

    void readingsAsShown_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QVariantMap>("latest");
        // The first list entry is the latest reading, and its ISQ is read from text. The second
        // entry, 60, must not appear.
        QTest::newRow("newest first, with certificate") << QByteArray(
            R"({"status":"success","data":[{"isq_value":"78","measurement_stage":"Week 4","warranty_certificate_id":"W-2026-001"},{"isq_value":60}]})")
                                                        << false
                                                        << QVariantMap{{"isqValue", 78},
                                                                       {"measurementStage", "Week 4"},
                                                                       {"warrantyCertificateId", "W-2026-001"}};
        // 70.5 is not a whole number, so the ISQ falls back to 75. A missing certificate leaves
        // its key out of the map instead of adding a blank value.
        QTest::newRow("no stage, no certificate, unreadable ISQ")
            << QByteArray(R"({"status":"success","data":[{"isq_value":70.5}]})") << false
            << QVariantMap{{"isqValue", 75}, {"measurementStage", "Placement (Week 0)"}};
        // An empty list and a refusal both give an empty map; only failed() tells them apart.
        QTest::newRow("no readings") << QByteArray(R"({"status":"success","data":[]})") << false << QVariantMap{};
        QTest::newRow("refused") << QByteArray(R"({"status":"fail","message":"x"})") << true << QVariantMap{};
    }
    void readingsAsShown()
    {
        QFETCH(QByteArray, body);
        backend->on("GET", readingsPath, ScriptedReply::json(200, body));
        auto dialog = stabilityDialog();
        QTEST(dialog->failed(), "failed");
        QTEST(dialog->latest(), "latest");
    }

    void failedReadingsLoadIsAnError()
    {
        backend->on("GET", readingsPath, ScriptedReply::json(503, "{}"));
        auto dialog = stabilityDialog();
        QVERIFY(dialog->failed());
        QVERIFY(!dialog->errorText().isEmpty());
        // Replaces the scripted 503 for the same path, so that the retry meets a good reply and
        // has to clear the earlier failure.
        backend->on("GET", readingsPath, ScriptedReply::json(200, R"({"status":"success","data":[]})"));
        dialog->retry();
        QTRY_VERIFY(!dialog->isLoading());
        QVERIFY(!dialog->failed());
    }

    void typedReading_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("body");  // empty: refused in the field
        QTest::newRow("abc") << "abc" << QByteArray();
        QTest::newRow("empty") << "  " << QByteArray();
        QTest::newRow("fraction") << "72.5" << QByteArray();
        QTest::newRow("150, no range check")
            << "150" << QByteArray(R"({"isq_value":150,"stage":"Week 4 Loading Phase"})");
        // Digits of another script are accepted and sent as the plain number 68.
        QTest::newRow("Arabic-Indic digits")
            << "٦٨" << QByteArray(R"({"isq_value":68,"stage":"Week 4 Loading Phase"})");
    }
    void typedReading()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, body);
        backend->on("GET", readingsPath, ScriptedReply::json(200, R"({"status":"success","data":[]})"));
        backend->on("POST", readingsPath, ScriptedReply::json(200, R"({"status":"success"})"));
        auto dialog = stabilityDialog();
        QSignalSpy closing(dialog.get(), &DialogController::closeRequested);
        // The field check and the submission must agree: text that has a field error is also
        // refused by submitStabilityReading() below.
        QCOMPARE(dialog->fieldError(typed).isEmpty(), !body.isEmpty());
        const bool recorded = settle(dialog->submitStabilityReading(typed)).value.value_or(false);
        QCOMPARE(recorded, !body.isEmpty());
        // For a refused text both sides are empty, because lastBody() found no POST. This shows
        // that the value never left the dialog.
        QCOMPARE(lastBody(*backend, readingsPath, "POST"), body);
        QCOMPARE(closing.count(), body.isEmpty() ? 0 : 1);
        if (!body.isEmpty()) {
            QCOMPARE(AppScope::instance().get<SnackBar>().text(),
                     "تم اعتماد الاستقرار العظمي وإصدار شهادة ضمان 10 سنوات");
            QCOMPARE(AppScope::instance().get<SnackBar>().colour(), SnackBar::successColour());
            // Recording reloads the readings: one GET from opening the dialog and one after the
            // POST.
            QTRY_COMPARE(countOf(*backend, readingsPath, "GET"), 2);
        }
    }

    void refusedRecordingKeepsTheDialog_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");  // empty: any failure text
        QTest::newRow("status error") << 200 << QByteArray(R"({"status":"error","message":"الزرعة غير موجودة"})")
                                      << "الزرعة غير موجودة";
        QTest::newRow("status error, no message") << 200 << QByteArray(R"({"status":"error"})") << "فشل تسجيل القراءة";
        QTest::newRow("server error") << 500 << QByteArray("{}") << QString();
    }
    void refusedRecordingKeepsTheDialog()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        backend->on("GET", readingsPath, ScriptedReply::json(200, R"({"status":"success","data":[]})"));
        backend->on("POST", readingsPath, ScriptedReply::json(status, body));
        auto dialog = stabilityDialog();
        QSignalSpy closing(dialog.get(), &DialogController::closeRequested);
        QCOMPARE(settle(dialog->submitStabilityReading("80")).value, false);
        QCOMPARE(closing.count(), 0);
        // The dialog stays open after a failure, so it must leave its busy state for the user to
        // try again.
        QVERIFY(!dialog->busy());
        SnackBar &snackBar = AppScope::instance().get<SnackBar>();
        QCOMPARE(snackBar.colour(), SnackBar::errorColour());
        if (!shown.isEmpty())
            QCOMPARE(snackBar.text(), shown);
        QVERIFY(!snackBar.text().isEmpty());
        QCOMPARE(countOf(*backend, readingsPath, "GET"), 1);
    }

    // Two dialogs for one implant share a single load. Both must be destroyed before the readings
    // are dropped; opening a third then sends a second GET.
    void readingsDiscardedWhenUnwatched()
    {
        backend->on("GET", readingsPath, ScriptedReply::json(200, R"({"status":"success","data":[]})"));
        auto first = stabilityDialog();
        auto second = stabilityDialog();
        QCOMPARE(countOf(*backend, readingsPath, "GET"), 1);
        first.reset();
        second.reset();
        auto reopened = stabilityDialog();
        QCOMPARE(countOf(*backend, readingsPath, "GET"), 2);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc code is included here, after
// the class it refers to.
QTEST_MAIN(SuiteTest)
#include "tst_suite.moc"
