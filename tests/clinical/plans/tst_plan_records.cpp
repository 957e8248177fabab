// Reading plans from the service's replies, the figures derived from a plan,
// the patient picker's index and the plans screen's pure rules.
#include <QTest>

#include "clinical/plans/treatment_plan_records.h"
#include "clinical/plans/treatment_plans_screen.h"
#include "data/patient_picker.h"
#include "net/build_environment.h"

namespace {
// A short way to write JSON fixtures as raw string literals. Rows that arrive as QString columns
// go through Json::parse or planOf instead.
Json parse(const char *text)
{
    return Json::parse(text);
}

// Ends the whole test program when a fixture does not read as a plan. QVERIFY would not compile
// here, because on failure it returns without a value and this function has to return a plan.
TreatmentPlan planOf(const char *text)
{
    const std::optional<TreatmentPlan> plan = readTreatmentPlan(parse(text));
    if (!plan)
        qFatal("fixture does not read as a plan: %s", text);
    return *plan;
}
}

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills a table, and the
// slot of the same name without that ending runs once per row of it.
class TestPlanRecords : public QObject
{
    Q_OBJECT

private slots:
    // An id alone is enough for a plan. The reference is then the id as text, and hasReference is
    // true because the id came from the service; compare the plan without an id further down,
    // where the flag is false.
    void onlyAnIdGivesTheDefaults()
    {
        const TreatmentPlan plan = planOf(R"({"id":7})");
        QCOMPARE(plan.id, 7);
        QCOMPARE(plan.reference, QStringLiteral("7"));
        QVERIFY(plan.hasReference);
        QCOMPARE(plan.title, QStringLiteral("خطة تأهيل سنية شاملة"));
        QCOMPARE(plan.tier, QStringLiteral("ideal"));
        QCOMPARE(plan.tierLabel, QStringLiteral("الخطة المثالية (Tier 1)"));
        QCOMPARE(plan.status, QStringLiteral("draft"));
        QCOMPARE(plan.statusLabel, QStringLiteral("مسودة مقترحة"));
        QCOMPARE(plan.dentistName, QStringLiteral("د. استشاري الأسنان"));
        QCOMPARE(plan.totalEstimatedCost, 0.0);
        QCOMPARE(plan.netPatientCost, 0.0);
        QVERIFY(!plan.signatureUrl);
        QVERIFY(plan.phases.isEmpty());
        QVERIFY(!isPlanSigned(plan));
    }

    // Row values must follow the order and the exact types of the columns, which is why the ids
    // are written as qint64(0): a plain 0 is an int and does not fit the column. Plain string
    // literals are stored as QString.
    void fields_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("net");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("tierLabel");
        QTest::addColumn<QString>("statusLabel");
        // The first present key wins even when it does not parse.
        QTest::newRow("unparsable first total") << R"({"total_estimated_cost":"abc","estimated_total_cost":5000})"
                                                << 0.0 << 0.0 << qint64(0) << "الخطة المثالية (Tier 1)"
                                                << "مسودة مقترحة";
        // A null counts as an absent key, so the next spelling of the total is read, and a number
        // sent as text is accepted. With no discount or insurance the net equals the total.
        QTest::newRow("null key skipped") << R"({"total_estimated_cost":null,"estimated_total_cost":"5000"})" << 5000.0
                                          << 5000.0 << qint64(0) << "الخطة المثالية (Tier 1)"
                                          << "مسودة مقترحة";
        // A sent net of 0 does not stand, so the net is worked out: 400 less 10 percent is 360,
        // and less the coverage of 50 is 310. The coverage is an amount, not a percentage.
        QTest::newRow("net derived")
            << R"({"total_cost":400,"discount_percent":10,"insurance_coverage":50,"net_patient_cost":0})" << 400.0
            << 310.0 << qint64(0) << "الخطة المثالية (Tier 1)"
            << "مسودة مقترحة";
        // 400 less 10 percent is 360, and less 500 would be -140, so the net is held at 0.
        QTest::newRow("net never negative")
            << R"({"total_cost":400,"discount_percent":10,"insurance_estimated_coverage":500})" << 400.0 << 0.0
            << qint64(0) << "الخطة المثالية (Tier 1)"
            << "مسودة مقترحة";
        // The discount alone would give 200, but a net above zero sent by the service wins over
        // the derived figure, here also when sent as text.
        QTest::newRow("sent net stands")
            << R"({"total_estimated_cost":400,"discount_percentage":50,"patient_share":"390.5"})" << 400.0 << 390.5
            << qint64(0) << "الخطة المثالية (Tier 1)"
            << "مسودة مقترحة";
        // 12.0 is a floating-point number in JSON, so it is not taken as an id although its value
        // is whole. The labels here come from the tier and status codes.
        QTest::newRow("integer id 12.0 is default") << R"({"id":12.0,"plan_tier":"phased","status":"completed"})" << 0.0
                                                    << 0.0 << qint64(0) << "خطة المراحل (Tier 3)"
                                                    << "مكتملة بالكامل";
        QTest::newRow("id as text") << R"({"id":"15","plan_tier":"alternative","status":"in_progress"})" << 0.0 << 0.0
                                    << qint64(15) << "الخطة البديلة (Tier 2)"
                                    << "قيد التنفيذ السريري";
        // An empty label from the service gives way to the built-in one for the code, while a
        // filled one replaces it: the accepted status shows the text that was sent.
        QTest::newRow("labels from the service, empty ignored")
            << R"({"plan_tier":"ideal","plan_tier_display":"","status":"accepted","status_display":"موقعة"})" << 0.0
            << 0.0 << qint64(0) << "الخطة المثالية (Tier 1)"
            << "موقعة";
    }
    void fields()
    {
        QFETCH(QString, json);
        // The temporary byte array lives until the end of this statement, so the pointer stays
        // valid for the whole planOf call.
        const TreatmentPlan plan = planOf(json.toUtf8().constData());
        QTEST(plan.totalEstimatedCost, "total");
        QTEST(plan.netPatientCost, "net");
        QTEST(plan.id, "id");
        QTEST(plan.tierLabel, "tierLabel");
        QTEST(plan.statusLabel, "statusLabel");
    }

    // Either sign is enough to complete a phase: the flag as a JSON true, or the status completed.
    // The flag is strict about its type, unlike costs and ids, which may come as text.
    void phaseCompletion_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("completed");
        QTest::newRow("flag true") << R"({"is_completed":true})" << true;
        QTest::newRow("status completed beats flag false") << R"({"is_completed":false,"status":"completed"})" << true;
        QTest::newRow("text true is not the flag") << R"({"is_completed":"true"})" << false;
        QTest::newRow("nothing") << R"({"phase_name":"x"})" << false;
    }
    void phaseCompletion()
    {
        QFETCH(QString, json);
        QTEST(readTreatmentPlanPhase(Json::parse(json.toStdString())).completed, "completed");
    }

    void phaseFields()
    {
        // Order and cost are read from text as well as from numbers, and title supplies the name
        // when phase_name is absent.
        const TreatmentPlanPhase named =
            readTreatmentPlanPhase(parse(R"({"id":3,"order":"2","title":"قلع","cost":"1500"})"));
        QCOMPARE(named.id, 3);
        QVERIFY(named.hasId);
        QCOMPARE(named.order, 2);
        QCOMPARE(named.name, QStringLiteral("قلع"));
        QCOMPARE(named.estimatedCost, 1500.0);
        // An empty object still reads as a phase. hasId tells a missing id apart from a sent one,
        // and the order starts at 1, not 0.
        const TreatmentPlanPhase bare = readTreatmentPlanPhase(parse("{}"));
        QVERIFY(!bare.hasId);
        QCOMPARE(bare.order, 1);
        QCOMPARE(bare.name, QStringLiteral("المرحلة العلاجية"));
    }

    // The rows keep two outcomes apart: a reply that holds no plans gives 0, and a reply that
    // cannot be read as a list gives -1.
    void listLocation_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("count");  // -1: no list (an error)
        QTest::newRow("bare list") << R"([{"id":1},{"id":2}])" << 2;
        QTest::newRow("data list") << R"({"data":[{"id":1}]})" << 1;
        QTest::newRow("data.results") << R"({"data":{"results":[{"id":1},{"id":2},{"id":3}]}})" << 3;
        QTest::newRow("data.plans without status") << R"({"data":{"plans":[{"id":1}]}})" << 1;
        QTest::newRow("data.treatment_plans") << R"({"data":{"treatment_plans":[{"id":1}]}})" << 1;
        // An object under data without a known list key means no plans, not an error. An object in
        // the place of the results list, as in a later row, is an error.
        QTest::newRow("data object without list") << R"({"data":{"count":0}})" << 0;
        QTest::newRow("top results") << R"({"results":[{"id":1}]})" << 1;
        QTest::newRow("top plans") << R"({"plans":[{"id":1},{"id":2}]})" << 2;
        QTest::newRow("results an object") << R"({"results":{"id":1}})" << -1;
        QTest::newRow("a number") << "5" << -1;
        // One bad element rejects the whole reply; the valid plan before it is not returned alone.
        // The same holds for a plan whose phases are not a list, as in the next row.
        QTest::newRow("element not an object") << R"([{"id":1},3])" << -1;
        QTest::newRow("phases not a list") << R"([{"id":1,"phases":{"id":2}}])" << -1;
    }
    void listLocation()
    {
        QFETCH(QString, body);
        QFETCH(int, count);
        // The reader returns an empty value on error, mapped here to -1, which no list size can
        // equal.
        const auto plans = readTreatmentPlans(Json::parse(body.toStdString()));
        QCOMPARE(plans ? int(plans->size()) : -1, count);
    }

    // With phases, progress is the completed share of them. Without phases it follows the plan
    // itself: 1.0 when completed, 0.2 when signed, otherwise 0.
    void progressAndSigned_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("progressText");
        QTest::addColumn<bool>("isSigned");
        QTest::newRow("one of four") << R"({"phases":[{"is_completed":true},{},{},{}]})" << 0.25 << "25%" << false;
        QTest::newRow("one of three cut") << R"({"phases":[{"is_completed":true},{},{}]})" << 1.0 / 3 << "33%" << false;
        // Finished phases do not sign a plan: no status is sent, so it stays a draft at 100%.
        QTest::newRow("all three")
            << R"({"phases":[{"status":"completed"},{"status":"completed"},{"status":"completed"}]})" << 1.0 << "100%"
            << false;
        QTest::newRow("accepted without phases") << R"({"status":"accepted"})" << 0.2 << "20%" << true;
        // A signature image signs the plan even though its status is still the default draft. An
        // empty signature address, two rows on, does not.
        QTest::newRow("signature without phases")
            << R"({"patient_signature_image":"/m/s.png"})" << 0.2 << "20%" << true;
        QTest::newRow("empty signature url") << R"({"patient_signature_url":""})" << 0.0 << "0%" << false;
        QTest::newRow("completed without phases") << R"({"status":"completed"})" << 1.0 << "100%" << true;
    }
    void progressAndSigned()
    {
        QFETCH(QString, json);
        const TreatmentPlan plan = planOf(json.toUtf8().constData());
        QTEST(planProgress(plan), "progress");
        QTEST(planProgressText(planProgress(plan)), "progressText");
        QTEST(isPlanSigned(plan), "isSigned");
    }

    // The reference still reads "1" when the service sent neither id nor reference, so callers
    // must look at the flags and not at the text. Without that check the message would link to a
    // plan the service did not name.
    void planWithoutReferenceCannotBeSignedOrShared()
    {
        const TreatmentPlan plan = planOf(R"({"title":"x"})");
        QCOMPARE(plan.reference, QStringLiteral("1"));
        QVERIFY(!plan.hasReference);
        QVERIFY(!plan.hasId);
        QVERIFY(!planShareMessage(plan, QStringLiteral("سارة")));
    }

    void signPathIsOneSegment()
    {
        // The slash and the question mark are percent-encoded so that the reference stays one path
        // segment. Raw, the slash would split the path and the question mark would start a query.
        QCOMPARE(planSignPath(QStringLiteral("TP/7?x")), QStringLiteral("api/dental/treatment-plans/TP%2F7%3Fx/sign/"));
        // Two dots contain nothing to encode, yet as a segment they mean the parent path, so no
        // path is returned at all.
        QVERIFY(!planSignPath(QStringLiteral("..")));
        QCOMPARE(treatmentPlanPath(12), QStringLiteral("api/dental/patient/12/treatment-plans/"));
    }

    void patientIndex_data()
    {
        QTest::addColumn<QString>("patients");
        QTest::addColumn<QString>("expected");  // "id=name|..." in order
        // The id may be a number or text under either key, and the name comes from full_name or
        // name. The last patient has no name, so one is built from the id 4.
        QTest::newRow("keys and fallbacks")
            << R"([{"id":3,"full_name":"سارة"},{"patient_id":"9","name":"علي"},{"id":"4"}])"
            << "3=سارة|9=علي|4=مريض #4";
        // Text that is not a number, a fraction and a missing id each drop that patient, even with
        // a name present. The rest of the list is still indexed, so 5 remains.
        QTest::newRow("unparsable ids skipped")
            << R"([{"id":"x","full_name":"a"},{"id":2.5,"name":"b"},{"name":"c"},{"id":5,"name":"d"}])"
            << "5=d";
        // A repeated id takes the later name but keeps its first position, so 1 still comes before
        // 2.
        QTest::newRow("later name replaces in place")
            << R"([{"id":1,"name":"a"},{"id":2,"name":"b"},{"id":1,"name":"c"}])"
            << "1=c|2=b";
        QTest::newRow("id before patient_id") << R"([{"id":"7","patient_id":8,"full_name":"z"}])"
                                              << "7=z";
    }
    void patientIndex()
    {
        QFETCH(QString, patients);
        const Json list = Json::parse(patients.toStdString());
        QList<Json> objects(list.begin(), list.end());
        PatientNameIndex names;
        indexPatientNames(objects, names);
        // Joining the entries in stored order makes the comparison check the order as well as the
        // contents.
        QStringList entries;
        for (const auto &[id, name] : names.entries())
            entries.append(QString::number(id) + QLatin1Char('=') + name);
        QTEST(entries.join(QLatin1Char('|')), "expected");
    }

    // The chosen id and name belong to the caller. selectPickedPatient changes both through
    // references, and shownPatient works out from them and the index what to display.
    void pickAndShownPatient()
    {
        PatientNameIndex names;
        names.insert(3, QStringLiteral("سارة"));
        names.insert(9, QStringLiteral("علي"));
        qint64 selectedId = 42;
        std::optional<QString> selectedName;
        // The route's patient is not registered: the first one is shown.
        ShownPatient shown = shownPatient(selectedId, selectedName, QStringLiteral("المريض السريري"), names);
        QCOMPARE(shown.id, 3);
        QCOMPARE(shown.name, QStringLiteral("سارة"));
        selectPickedPatient(9, names, selectedId, selectedName);
        QCOMPARE(selectedId, 9);
        QCOMPARE(selectedName, QStringLiteral("علي"));
        // An id that is not in the index clears the name, so the name of the earlier pick, 9,
        // cannot stay beside a different patient.
        selectPickedPatient(77, names, selectedId, selectedName);
        QVERIFY(!selectedName);
        // Without a patient list the route's values stand.
        shown = shownPatient(42, std::nullopt, QStringLiteral("المريض السريري"), PatientNameIndex());
        QCOMPARE(shown.id, 42);
        QCOMPARE(shown.name, QStringLiteral("المريض السريري"));
    }

    void shareMessageAndLinks()
    {
        // The cost is shown without its fraction and with grouped thousands, 360000.4 as 360,000.
        // Three empty phase objects are enough for a count of 3. The shared link ends in the
        // plan_id, TP-31, while the print address below uses the numeric id 31.
        const TreatmentPlan plan = planOf(
            R"({"id":31,"plan_id":"TP-31","title":"زراعة الفك","plan_tier":"alternative","net_patient_cost":360000.4,"phases":[{},{},{}]})");
        const QString web = productionWebAddress();
        // The paths are appended without a leading slash, so the base address must end in one or
        // host and path would run together.
        QVERIFY(web.endsWith(QLatin1Char('/')));
        // The formatter splits this emoji line anew on every pass.
        // clang-format off
        QCOMPARE(*planShareMessage(plan, QStringLiteral("سارة")),
                 QStringLiteral("مرحباً بك أ/ سارة 🌹\nنرفق لك تفاصيل خطتك العلاجية المعتمدة في مركز الأسنان:\n\n📋 *"
                                "زراعة الفك*\n🏷️ *المستوى:* الخطة البديلة (Tier 2)\n💰 *التكلفة المقدرة:* 360,000 YER\n"
                                "🏁 *عدد المراحل:* 3 مراحل\n\nيمكنك مراجعة وتوقيع الخطة مباشرة عبر منصة المريض: ")
                     + web + QStringLiteral("patient/plans/TP-31"));
        // clang-format on
        QCOMPARE(treatmentPlanPrintUrl(31).toString(), web + QStringLiteral("dental/print/treatment-plan/31/"));
        // The plus sign, spaces and hyphen are dropped, leaving the digits with the country code.
        QCOMPARE(whatsAppRecipient(QStringLiteral("+967 77-123 4567")), QStringLiteral("967771234567"));
    }

    // "all" is not a tier but the filter value that lets all plans through. Filtering keeps the
    // order of the list, so the second ideal plan is the one with id 3, and a tier without plans
    // gives an empty list.
    void tierFilter()
    {
        const QList<TreatmentPlan> plans{planOf(R"({"id":1,"plan_tier":"ideal"})"),
                                         planOf(R"({"id":2,"plan_tier":"alternative"})"),
                                         planOf(R"({"id":3,"plan_tier":"ideal"})")};
        QCOMPARE(plansOfTier(plans, QStringLiteral("all")).size(), 3);
        QCOMPARE(plansOfTier(plans, QStringLiteral("ideal")).size(), 2);
        QCOMPARE(plansOfTier(plans, QStringLiteral("ideal")).at(1).id, 3);
        QVERIFY(plansOfTier(plans, QStringLiteral("phased")).isEmpty());
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc file is included after
// the class because a Q_OBJECT class defined in a .cpp needs its meta-object code in the same
// source file.
QTEST_GUILESS_MAIN(TestPlanRecords)
#include "tst_plan_records.moc"
