// The clinical cockpit's logic against the fake backend: every pathway
// sheet's untouched payload and path, typed numbers, a refused save, the
// tooth dossier's reading, order and failures, the tooth names, the
// favourite procedures, the patients switch and picker, and the session
// timer under an injected tick.
#include <QSignalSpy>
#include <QTest>

#include "clinical/cockpit/clinical_cockpit_controller.h"
#include "clinical/cockpit/pathway_sheets.h"
#include "clinical/cockpit/procedure_workflow_notifier.h"
#include "clinical/cockpit/session_timer.h"
#include "clinical/cockpit/tooth_history.h"
#include "core/app_scope.h"
#include "data/json_load.h"
#include "data/patient_picker.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "front_desk_environment.h"
#include "net/api_client.h"
#include "operations/catalog/procedure_catalog.h"
#include "scoped_backend.h"
#include "task_outcome.h"

namespace {
// Stands in for the clock of SessionTimer. Time moves by one step per fire(), so a countdown of
// minutes runs at once and without waiting. start() and stop() only record what the timer asked
// for; fire() emits even after stop(), which lets a test send a stray tick.
class ManualTicks : public SessionTickSource
{
public:
    // True between the timer's start() and stop() calls, so a test can see that a finished count
    // also released its source.
    bool running = false;
    void start() override { running = true; }
    void stop() override { running = false; }
    void fire() { emit tick(); }
};

// The body of the latest request to the path, or an empty array when none came. A failed
// comparison then shows an empty body instead of crashing on last().
QByteArray sent(const FakeBackend &backend, const QString &path)
{
    const auto requests = backend.requestsTo(path);
    return requests.isEmpty() ? QByteArray() : requests.last().body;
}
}

// Each test gets a new backend and an emptied application scope, so providers such as
// procedureWorkflowProvider() carry no state from one test to the next.
class CockpitTest : public QObject
{
    Q_OBJECT

private:
    // Lives from init() to cleanup(); tests script its replies before they start the call that
    // needs them.
    std::unique_ptr<FakeBackend> backend;

    // Takes the route of a real save: build the payload from the sheet, then submit it. False has
    // two causes, a payload refused before sending or a save that did not succeed, so a caller
    // that cares must also look at the requests or the notifier.
    bool saveSheet(const QString &category, int recordId, int tooth, const QVariantMap &values = {})
    {
        // The sheet is dereferenced unchecked, so the category has to be one that pathwaySheet()
        // knows.
        PathwayPayload payload = buildPathwayPayload(*pathwaySheet(category), tooth, values);
        if (!payload.ok())
            return false;
        // settle() runs the event loop until the task ends. Its value is tested first, since a
        // task that did not finish has none.
        const auto done = settle(procedureWorkflowProvider().submitWorkflow(payload.body, recordId, category));
        return done.value && done.value->succeeded;
    }

private slots:
    void init()
    {
        backend = startScopedBackend();
        QVERIFY(backend);
    }
    void cleanup()
    {
        // The scope is emptied while the backend still exists, so what it holds is not left
        // running against a destroyed server.
        AppScope::instance().clear();
        backend.reset();
    }

    // Expected bodies are whole JSON texts, so they fix key order and value types as well as
    // values. Fees go out as quoted text, while canals_count and next_activation_weeks are plain
    // numbers. The tooth travels under a key of the sheet's own, as a number or as text, and three
    // sheets leave it out: bleaching, perio and ortho are given tooth 11 and send no tooth.
    void untouchedSheetPostsItsPayload_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("tooth");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("restorative")
            << "restorative" << 16
            << QByteArray(
                   R"({"tooth_number_fdi":16,"surfaces_involved":"MOD","composite_shade_brand":"Filtek Z350 Body A2","fee_yer":"12000"})");
        QTest::newRow("root canal")
            << "rct" << 36
            << QByteArray(
                   R"({"tooth_number_fdi":36,"pulp_diagnosis":"symptomatic_irreversible","periapical_diagnosis":"symptomatic_periodontitis","canals_count":3,"obturation_technique":"warm_vertical","is_completed":true,"fee_yer":"35000"})");
        QTest::newRow("implant")
            << "implant" << 46
            << QByteArray(
                   R"({"tooth_site_fdi":46,"cbct_bone_density":"D2","primary_insertion_torque_ncm":"35","implant_system_brand":"Straumann BLX","fee_yer":"180000"})");
        QTest::newRow("bleaching, no tooth")
            << "bleaching" << 11 << QByteArray(R"({"pre_op_shade":"A3.5","post_op_shade":"B1","fee_yer":"30000"})");
        QTest::newRow("pediatric, tooth as text")
            << "pediatric" << 75
            << QByteArray(
                   R"({"primary_tooth_code":"75","pulpal_procedure":"vital_pulpotomy_mta","crown_type_placed":"ssc_stainless_steel","fee_yer":"15000"})");
        QTest::newRow("periodontal") << "perio" << 11 << QByteArray(R"({"aap_staging":"Stage_II","fee_yer":"20000"})");
        QTest::newRow("prosthodontic, tooth as text")
            << "prostho" << 21
            << QByteArray(
                   R"({"teeth_involved_fdi":"21","preparation_finish_line":"deep_chamfer","substrate_material":"zirconia_multilayer","final_prescribed_shade":"2M2","fee_yer":"50000"})");
        QTest::newRow("oral surgery")
            << "oral_surgery" << 38
            << QByteArray(
                   R"({"tooth_number_fdi":38,"extraction_classification":"simple_forceps","sutures_count":"2","fee_yer":"20000"})");
        QTest::newRow("orthodontic")
            << "ortho" << 11
            << QByteArray(
                   R"({"malocclusion_class":"Class_I","overjet_mm":"2.0","overbite_percent":"20","upper_arch_wire":"0.014 NiTi","lower_arch_wire":"0.014 NiTi","next_session_planned_action":"Archwire activation & alignment","treatment_done_today":"Archwire activation","fee_yer":"15000","next_activation_weeks":4})");
    }
    // Passes no typed values, so the body consists of the sheet's defaults plus the tooth.
    void untouchedSheetPostsItsPayload()
    {
        QFETCH(QString, category);
        QFETCH(int, tooth);
        QFETCH(QByteArray, body);
        // The path helper returns no leading slash, which the backend's scripted paths need.
        const QString path = "/" + procedureWorkflowPath(12, category);
        QCOMPARE(path, "/api/dental/workspace/12/workflow/" + category + "/");
        backend->on("POST", path, ScriptedReply::json(200, R"({"status":"success"})"));
        // Scripted before the save, because a successful save asks for this chart by itself.
        backend->on("GET", "/api/dental/workspace/12/odontogram/",
                    ScriptedReply::json(200, R"({"status":"success","data":[]})"));
        QVERIFY(saveSheet(category, 12, tooth));
        // Compared byte for byte: a reordered key or a number turned into text fails here.
        QCOMPARE(sent(*backend, path), body);
        QVERIFY(!procedureWorkflowProvider().isLoading());
        QVERIFY(!procedureWorkflowProvider().hasError());
        // The chart of the record loads again, unawaited.
        QTRY_VERIFY(!backend->requestsTo("/api/dental/workspace/12/odontogram/").isEmpty());
    }

    // The fee is normalised, not just checked: Arabic-Indic digits become Latin ones, grouping
    // commas go, and the Arabic decimal mark becomes a point, so "١٢٫٥" is sent as "12.5". A
    // cleared field is accepted and sent as empty text; its expected value is the two quote
    // characters, which keeps it apart from the empty array that marks a refusal.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("fee");  // empty: refused
        QTest::newRow("Arabic-Indic digits") << "٣٥٠٠٠" << QByteArray(R"("35000")");
        QTest::newRow("grouped") << "35,000" << QByteArray(R"("35000")");
        QTest::newRow("Arabic decimal mark") << "١٢٫٥" << QByteArray(R"("12.5")");
        QTest::newRow("cleared") << "" << QByteArray(R"("")");
        QTest::newRow("letters") << "abc" << QByteArray();
        QTest::newRow("two marks") << "1.2.3" << QByteArray();
    }
    void typedNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, fee);
        // The zero for canals_count rides along in each row to show that it is raised to the
        // minimum of 1 rather than reported as an error.
        const PathwayPayload payload =
            buildPathwayPayload(*pathwaySheet("rct"), 36, {{"fee_yer", typed}, {"canals_count", 0}});
        if (fee.isEmpty()) {
            // The list of keys is compared whole, so the zero canal count must not appear in it
            // beside the fee.
            QCOMPARE(payload.fieldErrors.keys(), QStringList{"fee_yer"});
            return;
        }
        QVERIFY(payload.ok());
        // dump() gives the JSON form with its quotes, which proves that the fee is text and not a
        // number.
        QCOMPARE(QByteArray::fromStdString(payload.body["fee_yer"].dump()), fee);
        QCOMPARE(payload.body["canals_count"].dump(), "1");
    }

    // Three ways to fail: a 200 whose body says error, a 200 without a body, and an HTTP error.
    // The message of the reply is shown when there is one; the empty reply falls back to the
    // notifier's own text.
    void refusedSaveKeepsTheErrorAndTheChart_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("status error with message")
            << 200 << QByteArray(R"({"status":"error","message":"السجل مغلق"})") << "السجل مغلق";
        QTest::newRow("no body") << 200 << QByteArray() << "فشل توثيق الإجراء";
        QTest::newRow("HTTP failure") << 400 << QByteArray(R"({"message":"رسوم غير صالحة"})") << "رسوم غير صالحة";
    }
    void refusedSaveKeepsTheErrorAndTheChart()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);
        backend->on("POST", "/api/dental/workspace/12/workflow/rct/", ScriptedReply::json(status, reply));
        QVERIFY(!saveSheet("rct", 12, 36));
        QVERIFY(procedureWorkflowProvider().hasError());
        QCOMPARE(procedureWorkflowProvider().errorText(), error);
        // The reload after a success is not awaited, so a wrong one could arrive late. The short
        // wait gives it time to show up before its absence is checked.
        QTest::qWait(50);
        QVERIFY(backend->requestsTo("/api/dental/workspace/12/odontogram/").isEmpty());
    }

    // Two saves at once, the older failing after the newer succeeded: the
    // older ends with its own text, and the notifier stays busy until both
    // are done.
    void overlappingSavesEachEndWithTheirOwnText()
    {
        // This reply has to come back after the one for the newer save. The isLoading() check
        // between the two settles confirms that it is still outstanding.
        backend->on("POST", "/api/dental/workspace/12/workflow/rct/",
                    ScriptedReply::json(200, R"({"status":"error","message":"السجل مغلق"})", 300));
        backend->on("POST", "/api/dental/workspace/12/workflow/restorative/",
                    ScriptedReply::json(200, R"({"status":"success"})"));
        ProcedureWorkflowNotifier &workflow = procedureWorkflowProvider();
        // The request is already under way when the call returns; the task is held here and
        // settled after the newer one.
        auto older = workflow.submitWorkflow(Json::object(), 12, QStringLiteral("rct"));
        const auto newer = settle(workflow.submitWorkflow(Json::object(), 12, QStringLiteral("restorative")));
        QVERIFY(newer.value && newer.value->succeeded);
        QVERIFY(workflow.isLoading());
        // Settling takes the task over, hence the move.
        const auto done = settle(std::move(older));
        QVERIFY(done.value && !done.value->succeeded);
        QCOMPARE(done.value->errorText, QStringLiteral("السجل مغلق"));
        // The shared notifier reflects the save that finished last, so the older failure shows
        // although the newer save succeeded. A caller that wants its own outcome reads the task's
        // value.
        QVERIFY(workflow.hasError());
        QCOMPARE(workflow.errorText(), QStringLiteral("السجل مغلق"));
    }

    // Follows one reply through reading, fallbacks, date display, sorting, filtering and category
    // looks.
    void dossierReadsAndSorts()
    {
        // The sample mixes key forms, "rct_records" beside "implants", and has a list key that
        // holds an object. That object reads as no entries, and the extra tooth_number does no
        // harm. The second implant lacks density, surgeon and date to bring out the fallbacks.
        const Json body = json(R"({"status":"success","data":{
            "rct_records":[{"obturation_technique":"Warm vertical","post_op_core_recommendation":"Crown in 2 weeks","dentist_name":"د. سلمى","session_date":"2024-12-30"}],
            "implants":[{"implant_system_brand":"Straumann BLX","cbct_bone_density":"D2","surgeon_name":"د. خالد","created_at":"2025-03-01T10:00:00Z"},
                        {"implant_system_brand":"Nobel","id":4}],
            "filling_records":{"not":"a list"},
            "extraction_records":[{"session_date":"2025-01-10T09:30:00Z"}],
            "tooth_number":36}})");
        const std::optional<ToothHistory> history = readToothHistory(body);
        QVERIFY(history);
        QCOMPARE(history->filling.size(), 0);
        const ToothHistoryEntry &implant = history->implant.at(0);
        QCOMPARE(implant.details, "Bone: D2");
        QCOMPARE(implant.dentist, "د. خالد");
        // A missing density leaves the label in place with nothing after it; a missing surgeon is
        // replaced by a general title.
        QCOMPARE(history->implant.at(1).details, "Bone: ");
        QCOMPARE(history->implant.at(1).dentist, "د. جراح الأسنان");
        QCOMPARE(history->extraction.at(0).title, "جراحة وخلع (Oral Surgery)");
        // The time of day is cut off for display, and an entry without a date shows two dashes.
        QCOMPARE(shownHistoryDate(history->extraction.at(0).date), "2025-01-10");
        QCOMPARE(shownHistoryDate(history->implant.at(1).date), "--");

        QStringList order;
        for (const ToothHistoryEntry &entry : entriesFor(*history, ToothHistoryFilter::All))
            order.append(entry.title);
        // Newest first across the categories: March 2025, January 2025, December 2024, then the
        // undated entry at the end.
        QCOMPARE(order, (QStringList{"Straumann BLX", "جراحة وخلع (Oral Surgery)", "Warm vertical", "Nobel"}));
        QCOMPARE(entriesFor(*history, ToothHistoryFilter::Restorative).size(), 0);
        QCOMPARE(entriesFor(*history, ToothHistoryFilter::Implant).size(), 2);

        QCOMPARE(historyCategoryColor(implant.category), "#009688");
        QCOMPARE(historyCategoryIcon(history->rct.at(0).category), "bolt");
        QCOMPARE(historyCategoryColor(QStringLiteral("Orthodontics")), "#64748B");
    }

    // A wrong type inside a list fails the whole dossier, so a damaged record is not passed off as
    // a short history. This is stricter than the treatment of a list key holding an object, which
    // counts as empty.
    void unreadableDossierIsAFailure_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("status error") << QByteArray(R"({"status":"error","data":{}})");
        QTest::newRow("data not an object") << QByteArray(R"({"status":"success","data":[]})");
        QTest::newRow("technique as a number")
            << QByteArray(R"({"status":"success","data":{"rct":[{"obturation_technique":3}]}})");
        QTest::newRow("element not an object") << QByteArray(R"({"status":"success","data":{"implants":["x"]}})");
    }
    void unreadableDossierIsAFailure()
    {
        QFETCH(QByteArray, body);
        QVERIFY(!readToothHistory(Json::parse(body)));
    }

    // Checks the sharing and lifetime of the load as well as the retry: the request count tells a
    // reused load from a new one.
    void failedDossierLoadRetries()
    {
        const QString path = "/api/dental/patient/4/tooth/36/history/";
        backend->on("GET", path, ScriptedReply::json(503, "{}"));
        std::shared_ptr<JsonLoad> load = toothHistoryProvider(4, 36);
        QTRY_VERIFY(load->failed());
        // Asking again for the same patient and tooth hands back the same failed object. Opening
        // the dossier twice therefore does not retry by itself; start() does.
        QCOMPARE(toothHistoryProvider(4, 36), load);
        backend->on("GET", path, ScriptedReply::json(200, R"({"status":"success","data":{}})"));
        load->start();
        // Loading is reported as soon as start() returns, so a view can swap the error for a
        // spinner without a gap.
        QVERIFY(load->isLoading());
        QTRY_VERIFY(load->loaded());
        QCOMPARE(backend->requestsTo(path).size(), 2);
        // Released by its last watcher, the next opening loads again.
        load.reset();
        // With the last shared pointer gone the provider has nothing to hand back, so it makes a
        // new load. That is the third request, even though the second had succeeded.
        load = toothHistoryProvider(4, 36);
        QTRY_VERIFY(load->loaded());
        QCOMPARE(backend->requestsTo(path).size(), 3);
    }

    // In FDI numbering the first digit is the quadrant and the second the position from the
    // midline: 15 is upper right, fifth tooth, the second premolar, and 48 is lower right, eighth.
    // A milk tooth such as 55, or 20 with no position, gets the plain numbered form. U+2066 and
    // U+2069 open and close a left-to-right isolate, used in the Arabic names alone.
    void toothNames_data()
    {
        QTest::addColumn<int>("fdi");
        QTest::addColumn<QString>("arabic");
        QTest::addColumn<QString>("english");
        QTest::newRow("11") << 11 << "ثنية علوية يمنى (\u2066#11\u2069)"
                            << "Maxillary Right Central Incisor (#11)";
        QTest::newRow("15") << 15 << "ضاحك ثانٍ علوي أيمن (\u2066#15\u2069)"
                            << "Maxillary Right 2nd Premolar (#15)";
        QTest::newRow("26") << 26 << "رحى أولى علوية يسرى (\u2066#26\u2069)"
                            << "Maxillary Left 1st Molar (#26)";
        QTest::newRow("33") << 33 << "ناب سفلي أيسر (\u2066#33\u2069)"
                            << "Mandibular Left Canine (#33)";
        QTest::newRow("48") << 48 << "ضرس عقل سفلي أيمن (\u2066#48\u2069)"
                            << "Mandibular Right 3rd Molar (#48)";
        QTest::newRow("deciduous 55") << 55 << "السن رقم \u2066#55\u2069"
                                      << "Tooth #55";
        QTest::newRow("no position 20") << 20 << "السن رقم \u2066#20\u2069"
                                        << "Tooth #20";
    }
    void toothNames()
    {
        QFETCH(int, fdi);
        QFETCH(QString, arabic);
        QFETCH(QString, english);
        QCOMPARE(toothDisplayName(fdi, true), arabic);
        QCOMPARE(toothDisplayName(fdi, false), english);
    }

    // A sheet's tooth is written "#" and the number isolated left to right,
    // so after the Arabic title "#" stays before the number.
    void pathwayTitlesIsolateTheTooth()
    {
        // The title is built per sheet: bleaching is handed a tooth as well but names none, since
        // it treats the whole mouth.
        const PathwaySheets sheets(AppScope::instance());
        QCOMPARE(sheets.definition(QStringLiteral("rct"), 11).value(QStringLiteral("title")).toString(),
                 QStringLiteral("علاج وحشو العصب والجذور (RCT) - السن \u2066#11\u2069"));
        QCOMPARE(sheets.definition(QStringLiteral("implant"), 36).value(QStringLiteral("title")).toString(),
                 QStringLiteral("جراحة زراعة الأسنان - الموقع \u2066#36\u2069"));
        QCOMPARE(sheets.definition(QStringLiteral("bleaching"), 11).value(QStringLiteral("title")).toString(),
                 QStringLiteral("تبييض الأسنان بالليزر والجماليات"));
    }

    // The match is on a part of the text, so "simple extraction" is enough for oral surgery. When
    // two words match, the more specific sheet wins: ortho and perio over surgery, prostho over
    // implant. Case counts, and text without a match, empty or "Endodontics", becomes restorative.
    void favoriteCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("workflow");
        QTest::newRow("empty") << ""
                               << "restorative";
        QTest::newRow("oral_surgery") << "oral_surgery"
                                      << "oral_surgery";
        QTest::newRow("extraction") << "simple extraction"
                                    << "oral_surgery";
        QTest::newRow("rct") << "rct"
                             << "rct";
        QTest::newRow("surgery then ortho") << "surgery-ortho"
                                            << "ortho";
        QTest::newRow("surgery then perio") << "perio surgery"
                                            << "perio";
        QTest::newRow("implant then prostho") << "implant prostho"
                                              << "prostho";
        QTest::newRow("capitalised") << "Endodontics"
                                     << "restorative";
    }
    void favoriteCategory()
    {
        QFETCH(QString, category);
        QFETCH(QString, workflow);
        QCOMPARE(favoriteWorkflowCategory(category), workflow);
    }

    // One tap on a favourite sends a fee straight from the catalogue, so it stays a JSON number
    // here, unlike the quoted fees of the sheets. The surface is filled in as "O" and the Arabic
    // name describes the work.
    void favoritePayloadAndLabel()
    {
        const ProcedureCatalogItem item = readProcedureCatalogItem(json(
            R"({"name":"Composite","name_ar":"حشوة كومبوزيت","cdt_code":"D2391","category":"restorative","standard_fee":15000.0})"));
        QCOMPARE(
            QByteArray::fromStdString(favoritePayload(item, 26).dump()),
            QByteArray(
                R"({"tooth_number_fdi":26,"fee_yer":15000.0,"cdt_code":"D2391","surfaces_involved":"O","treatment_done_today":"حشوة كومبوزيت"})"));
        // The fee loses its decimals in the label. In Arabic it is wrapped in an isolate so that
        // the amount and currency keep their order; the English label needs none.
        QCOMPARE(favoriteChipLabel(item, true),
                 QString("حشوة كومبوزيت (") + QChar(0x2066) + "15000 YER" + QChar(0x2069) + ")");
        QCOMPARE(favoriteChipLabel(item, false), "Composite (15000 YER)");
    }

    // Patients arrive with ids as text or number, and under "id" or "patient_id", so the rows have
    // to level these before they compare with the current id 7.
    void patientsSwitch()
    {
        QList<Json> patients;
        for (const char *patient :
             {R"({"id":"7","full_name":"سارة علي","phone":"777"})", R"({"patient_id":9,"name":"Omar Ali"})",
              R"({"full_name":"بلا رقم"})", R"({"id":4})", R"({"id":5})", R"({"id":6})"})
            patients.append(json(patient));
        const QList<CockpitPatientRow> rows = cockpitPatientRows(patients, 7);
        // Six patients give five rows: the list is cut there, and the one without an id takes up a
        // place.
        QCOMPARE(rows.size(), 5);
        const CockpitPatientRow current = rows.at(0);
        QVERIFY(current.isCurrent);
        // The current patient has nowhere to switch to, so its location stays empty.
        QCOMPARE(current.location, QString());
        const CockpitPatientRow other = rows.at(1);
        // Without a phone the line falls back to the record number, built from the patient's id.
        QCOMPARE(other.phone, "MRN: #9");
        // The same id fills both record_pk and patient_pk.
        QCOMPARE(other.location, "/cockpit?record_pk=9&patient_pk=9&name=Omar%20Ali");
        // Without an id: no switch and no record line.
        const CockpitPatientRow nameless = rows.at(2);
        QVERIFY(!nameless.hasId);
        QCOMPARE(nameless.location, QString());
        QCOMPARE(nameless.phone, QString());
        // A nameless patient is linked by the name the row shows in the UI language.
        QCOMPARE(rows.at(3).location,
                 "/cockpit?record_pk=4&patient_pk=4&name=%D9%85%D8%B1%D9%8A%D8%B6%20%D9%85%D8%B3%D8%AC%D9%84");
        // The third argument picks the language of the fallback name; left out, it is Arabic.
        QCOMPARE(cockpitPatientRows(patients, 7, false).at(3).location,
                 "/cockpit?record_pk=4&patient_pk=4&name=Patient");
        QCOMPARE(cockpitSwitchLocation("12", "سارة علي"),
                 "/cockpit?record_pk=12&patient_pk=12&name=%D8%B3%D8%A7%D8%B1%D8%A9%20%D8%B9%D9%84%D9%8A");
    }

    // Five patients go in. Text "7" and number 7 are one id, while "x7" and a missing id cannot be
    // indexed and are skipped.
    void patientPicker()
    {
        QList<Json> patients;
        for (const char *patient :
             {R"({"id":"7","full_name":"سارة"})", R"({"patient_id":9})", R"({"id":"x7","name":"skipped"})",
              R"({"id":7,"name":"سارة علي"})", R"({"name":"no id"})"})
            patients.append(json(patient));
        PatientNameIndex names;
        indexPatientNames(patients, names);
        QCOMPARE(names.size(), 2);
        // The later entry for the same id replaces the name of the earlier one.
        QCOMPARE(names.nameOf(7), QString("سارة علي"));
        QCOMPARE(names.nameOf(9), QString("مريض #9"));
        QCOMPARE(names.firstId(), qint64(7));
        qint64 selectedId = 0;
        std::optional<QString> selectedName;
        selectPickedPatient(9, names, selectedId, selectedName);
        QCOMPARE(selectedId, qint64(9));
        QCOMPARE(selectedName, QString("مريض #9"));
        // An id outside the index is still selected, but the name is cleared; otherwise the name
        // of patient 9 would stand beside id 3.
        selectPickedPatient(3, names, selectedId, selectedName);
        QCOMPARE(selectedId, qint64(3));
        QVERIFY(!selectedName);
    }

    // The end comes one tick after the display reaches zero, so 00:00 is seen for a full second
    // before the signal.
    void timerCountsDownAndSignalsOnce()
    {
        // No delete is needed: the timer takes the source over and destroys it with itself.
        auto *ticks = new ManualTicks;
        SessionTimer timer(nullptr, ticks);
        QSignalSpy ended(&timer, &SessionTimer::ended);
        timer.startSessionTimer(20, "تخريش حمضي Etch");
        QCOMPARE(timer.chipText(), "تخريش حمضي Etch 00:20");
        ticks->fire();
        QCOMPARE(timer.chipText(), "تخريش حمضي Etch 00:19");
        // One tick before and nineteen here bring 20 seconds to 0, still without a signal.
        for (int i = 0; i < 19; ++i)
            ticks->fire();
        QCOMPARE(timer.remainingSeconds(), 0);
        QCOMPARE(ended.count(), 0);
        // The twenty-first tick ends the count: it signals once and stops the source.
        ticks->fire();
        QCOMPARE(ended.count(), 1);
        QVERIFY(!ticks->running);
        // A tick that arrives after the end must not signal a second time.
        ticks->fire();
        QCOMPARE(ended.count(), 1);

        timer.startSessionTimer(900, "تبييض ليزر Bleach");
        QCOMPARE(timer.chipText(), "تبييض ليزر Bleach 15:00");
        // clear() sets the count to zero without signalling itself; the end follows with the next
        // tick, as in a count that ran out.
        timer.clear();
        QCOMPARE(timer.remainingSeconds(), 0);
        ticks->fire();
        QCOMPARE(ended.count(), 2);
    }

    void timerRestartAndDispose()
    {
        auto *ticks = new ManualTicks;
        auto timer = std::make_unique<SessionTimer>(nullptr, ticks);
        QSignalSpy ended(timer.get(), &SessionTimer::ended);
        timer->startSessionTimer(20, "a");
        // Twenty ticks leave the count at zero with the end still due on the next tick, the
        // narrowest moment for a restart.
        for (int i = 0; i < 20; ++i)
            ticks->fire();
        // A preset chosen in the last second replaces the count: no end signal.
        timer->startSessionTimer(120, "تصلب مطاطي PVS");
        // This tick would have ended the old count; now it takes 120 to 119 seconds, shown as
        // 01:59.
        ticks->fire();
        QCOMPARE(ended.count(), 0);
        QCOMPARE(timer->chipText(), "تصلب مطاطي PVS 01:59");
        // Removed while counting: the source goes with it, nothing signals.
        QPointer<ManualTicks> source(ticks);
        // The QPointer turns null when its object is deleted, which proves that the source did not
        // outlive the timer.
        timer.reset();
        QVERIFY(source.isNull());
        QCOMPARE(ended.count(), 0);
    }
};

QTEST_MAIN(CockpitTest)
#include "tst_cockpit.moc"
