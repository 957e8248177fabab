// The clinical workspace's data side against the fake backend: reading the
// vital signs as written, the copy rules, the load, save and prescription
// paths and their failures, the provider's life, the macro insertion, the
// order sets' one-after-the-other requests and their report, the sick leave
// and the macro save.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "clinical/workspace/clinical_macros.h"
#include "clinical/workspace/clinical_workspace_provider.h"
#include "clinical/workspace/order_sets_controller.h"
#include "clinical/workspace/sick_leave_controller.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "scoped_backend.h"
#include "task_outcome.h"
#include "ui/snack_bar.h"

namespace {
Json json(const char *text)
{
    return Json::parse(text);
}

// Turns a JSON value into the bytes that ScriptedReply takes, for replies that a test builds or
// changes before it scripts them.
QByteArray reply(const Json &body)
{
    return QByteArray::fromStdString(body.dump());
}

// The visit is 42, the record in fullWorkspace() is 7 and the patient is 12. The ids differ, so a
// request path shows which of them was used.
const QString workspace42 = QStringLiteral("/api/doctor/workspace/42/");

// A full workspace reply of one visit.
Json fullWorkspace()
{
    // The parts are uneven on purpose of the checks in aLoadFillsTheState(): the pulse is a text,
    // one macro field is no list and the lab orders are null.
    return json(R"({"status":"success","data":{
        "record":{"id":7,"primary_diagnosis":"Pulpitis"},
        "patient":{"id":12,"full_name":"سارة علي","phone":"+967 777"},
        "vitals":{"systolic_bp":118,"diastolic_bp":76,"pulse_rate":"72","recorded_at":"2026-03-01"},
        "macros":{"treatment_notes":[{"text_ar":"نص","text_en":"text"}],"general_examination":"none"},
        "prescriptions":[{"medication_name":"Amoxicillin 1g"}],
        "lab_orders":null,
        "past_records":[{"primary_diagnosis":"Caries"}]}})");
}

// Returns the outcome instead of leaving the caller, so it also works in functions that return a
// value, where the QTRY macros do not. QTest::qWait() keeps events running while it polls. The
// condition is evaluated once more at the end, so it must have no side effects.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return done();
}
}

class WorkspaceTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeBackend> m_backend;
    // One instance serves the whole test object. init() hands its address to every new backend,
    // and sickLeaveIsIssued() reads the launched links from it.
    FakePlugins m_fakes;

    // Looked up on each call because cleanup() clears the scope between tests; a reference kept as
    // a member could outlast the object it names.
    SnackBar &snackBar() { return AppScope::instance().get<SnackBar>(); }

    // A watched workspace of appointment 42 after its first load.
    std::shared_ptr<ClinicalWorkspaceNotifier> loaded(const Json &body)
    {
        // The reply must be scripted before the provider is asked, since a new notifier starts out
        // loading.
        m_backend->on("GET", workspace42, ScriptedReply::json(200, reply(body)));
        auto notifier = clinicalWorkspaceProvider(42);
        // A timeout only warns here, because QVERIFY cannot be used in a function that returns a
        // pointer. The checks of the calling test then meet a state that is still loading.
        if (!waitUntil([&] { return !notifier->state().isLoading; }))
            qWarning("the first load did not end");
        return notifier;
    }

private slots:
    void init()
    {
        m_backend = startScopedBackend(&m_fakes);
        QVERIFY(m_backend);
    }

    // The notifiers held by a test are gone by now, as they are locals of the test function. The
    // scope is cleared before its backend is destroyed.
    void cleanup()
    {
        AppScope::instance().clear();
        m_backend.reset();
    }

    void vitalsAreReadAsWritten_data()
    {
        QTest::addColumn<QByteArray>("vitals");
        QTest::addColumn<QVariant>("systolic");
        QTest::addColumn<QVariant>("diastolic");
        QTest::addColumn<QVariant>("bpText");
        QTest::addColumn<QVariant>("temperature");
        // An invalid QVariant stands for a reading that must have no value, as distinct from a
        // zero.
        const QVariant none;
        QTest::newRow("numbers") << QByteArray(R"({"systolic_bp":120,"diastolic_bp":80})") << QVariant(120)
                                 << QVariant(80) << QVariant("120/80") << none;
        // The leading blank is ignored when the pressure is read as a number but kept in the text,
        // which joins the two values as they were written.
        QTest::newRow("texts") << QByteArray(R"({"systolic_bp":" 120","diastolic_bp":"80","temperature":"36.8"})")
                               << QVariant(120) << QVariant(80) << QVariant(" 120/80") << QVariant(36.8);
        // 120.0 gives no systolic number because it is a real, yet the pressure text still shows
        // it as written. The temperature is a real by nature and reads normally.
        QTest::newRow("a real is not an integer")
            << QByteArray(R"({"systolic_bp":120.0,"diastolic_bp":80,"temperature":36.8})") << none << QVariant(80)
            << QVariant("120.0/80") << QVariant(36.8);
        QTest::newRow("a fraction in text") << QByteArray(R"({"systolic_bp":"120.5","diastolic_bp":80})") << none
                                            << QVariant(80) << QVariant("120.5/80") << none;
        QTest::newRow("bp text only") << QByteArray(R"({"bp":"118/76"})") << none << none << QVariant("118/76") << none;
        // A given bp text is shown in preference to the pair, but the two numbers are still read:
        // 118/76 as text beside 120 and 80.
        QTest::newRow("bp wins") << QByteArray(R"({"bp":"118/76","systolic_bp":120,"diastolic_bp":80})")
                                 << QVariant(120) << QVariant(80) << QVariant("118/76") << none;
        // With one pressure missing no text is built, so half a reading such as "120/" is never
        // shown. A temperature that is no number is left without a value.
        QTest::newRow("one pressure") << QByteArray(R"({"systolic_bp":120,"diastolic_bp":null,"temperature":"warm"})")
                                      << QVariant(120) << none << none << none;
    }

    void vitalsAreReadAsWritten()
    {
        QFETCH(QByteArray, vitals);
        QFETCH(QVariant, systolic);
        QFETCH(QVariant, diastolic);
        QFETCH(QVariant, bpText);
        QFETCH(QVariant, temperature);
        const VitalSigns read = VitalSigns::fromJson(Json::parse(vitals.toStdString()));
        // Generic because the fields are optionals of different types. An absent value becomes an
        // invalid QVariant, the form the data rows use.
        const auto asVariant = [](const auto &value) { return value ? QVariant::fromValue(*value) : QVariant(); };
        // The rows hold int while the field may hold a wider integer, so both sides are compared
        // as long long. An invalid value also converts to 0 there, which is why has_value() is
        // checked separately.
        QCOMPARE(asVariant(read.systolicBp).toLongLong(), systolic.toLongLong());
        QCOMPARE(read.systolicBp.has_value(), systolic.isValid());
        QCOMPARE(read.diastolicBp.has_value(), diastolic.isValid());
        QCOMPARE(asVariant(read.diastolicBp).toLongLong(), diastolic.toLongLong());
        QCOMPARE(asVariant(read.bpText), bpText);
        QCOMPARE(asVariant(read.temperature), temperature);
    }

    void vitalsAreWrittenInOrderWithNulls()
    {
        const VitalSigns read =
            VitalSigns::fromJson(json(R"({"pulse_rate":72,"bp":"118/76","glucose_type":"fasting"})"));
        // Compared as text, so the order of the keys counts as well. Readings that were not given
        // are written as null and not left out, and the bp text that was read has no key in the
        // output.
        QCOMPARE(QString::fromStdString(read.toJson().dump()),
                 QStringLiteral(R"({"temperature":null,"systolic_bp":null,"diastolic_bp":null,"pulse_rate":72,)"
                                R"("respiratory_rate":null,"spo2":null,"weight_kg":null,"height_cm":null,"bmi":null,)"
                                R"("blood_glucose":null,"glucose_type":"fasting"})"));
    }

    void copiesKeepWhatTheyAreNotGiven()
    {
        ClinicalWorkspaceState state;
        state = state.copyWith({.isLoading = false,
                                .record = json(R"({"id":7})"),
                                .prescriptions = QList<Json>{json("{}")},
                                .errorMessage = QStringLiteral("e"),
                                .successMessage = QStringLiteral("s")});
        // An explicit nullopt means the same as a field that is not named: keep the old value. A
        // record therefore cannot be emptied this way.
        const ClinicalWorkspaceState same = state.copyWith({.record = std::nullopt});
        QVERIFY(!same.isLoading);
        QCOMPARE(same.record, state.record);
        QCOMPARE(same.prescriptions.size(), 1);
        QCOMPARE(same.errorText(), QStringLiteral("e"));
        QCOMPARE(same.successText(), QStringLiteral("s"));
        // A clear wins over a message given in the same call.
        const ClinicalWorkspaceState cleared =
            state.copyWith({.errorMessage = QStringLiteral("new"), .clearError = true, .clearSuccess = true});
        // Messages are the exception: they have their own clear flags, because nullopt could not
        // remove them.
        QVERIFY(!cleared.errorMessage && !cleared.successMessage);
        QCOMPARE(cleared.record, state.record);
        // Without the flag a new message replaces "e". The calls above returned copies, so state
        // still held its first values.
        QCOMPARE(state.copyWith({.errorMessage = QStringLiteral("new")}).errorText(), QStringLiteral("new"));
    }

    void aLoadFillsTheState()
    {
        auto notifier = loaded(fullWorkspace());
        const ClinicalWorkspaceState &state = notifier->state();
        QVERIFY(state.errorMessage == std::nullopt);
        QCOMPARE(intOf(*state.record, {"id"}, 0), qint64(7));
        QCOMPARE(textOf(*state.patient, {"full_name"}), QStringLiteral("سارة علي"));
        QCOMPARE(state.vitals->bpText, QStringLiteral("118/76"));
        QCOMPARE(*state.vitals->pulseRate, qint64(72));
        // The reply has two macro fields, but general_examination is a text and not a list, so it
        // is skipped without failing the load.
        QCOMPARE(state.macros.size(), 1);
        QCOMPARE(state.macros[0].first, QStringLiteral("treatment_notes"));
        QCOMPARE(state.prescriptions.size(), 1);
        // Null lab orders are read as an empty list, not as an error.
        QVERIFY(state.labOrders.isEmpty());
        QCOMPARE(state.pastRecords.size(), 1);
    }

    void aFailedLoadKeepsWhatWasLoaded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("HTTP failure") << 500 << QByteArray(R"({"message":"الخادم مشغول"})")
                                      << QStringLiteral("الخادم مشغول");
        // A refusal without a message gets the text for a failed load, while the rows below get
        // the general one although their HTTP status is also 200.
        QTest::newRow("refused") << 200 << QByteArray(R"({"status":"error"})")
                                 << QStringLiteral("فشل تحميل بيانات الملف الطبي");
        QTest::newRow("record of the wrong kind") << 200 << QByteArray(R"({"status":"success","data":{"record":"7"}})")
                                                  << QStringLiteral("حدث خطأ أثناء معالجة الطلب.");
        // A macro list with an entry of the wrong kind fails the whole load, unlike a macro field
        // that is no list at all, which is skipped.
        QTest::newRow("a macro that is no object")
            << 200 << QByteArray(R"({"status":"success","data":{"macros":{"treatment_notes":["x"]}}})")
            << QStringLiteral("حدث خطأ أثناء معالجة الطلب.");
    }

    void aFailedLoadKeepsWhatWasLoaded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        // A good load comes first, so there is something to keep. The bad reply then replaces the
        // scripted one for the same path.
        auto notifier = loaded(fullWorkspace());
        m_backend->on("GET", workspace42, ScriptedReply::json(status, body));
        // Attached after the first load, so its count belongs to the second load alone.
        QSignalSpy failed(notifier.get(), &ClinicalWorkspaceNotifier::loadFailed);
        QVERIFY(settle(notifier->loadWorkspace()));
        const ClinicalWorkspaceState &state = notifier->state();
        QVERIFY(!state.isLoading);
        QCOMPARE(state.errorText(), error);
        QCOMPARE(failed.size(), 1);
        // The two last rows fail while the reply is being read, so these checks also show that no
        // part of a bad reply reaches the state.
        QCOMPARE(intOf(*state.record, {"id"}, 0), qint64(7));
        QVERIFY(state.patient && state.vitals);
        QCOMPARE(state.prescriptions.size(), 1);
        QCOMPARE(state.macros.size(), 1);
    }

    // A missing record is an error only while none is held. The next test sends a later reply
    // without one, and there the earlier record stays.
    void aFirstLoadWithoutARecordFails()
    {
        auto notifier = loaded(json(R"({"status":"success","data":{"patient":{"id":12,"full_name":"سارة علي"}}})"));
        QCOMPARE(notifier->state().errorText(), ClinicalWorkspaceNotifier::loadFailedText());
        QVERIFY(!notifier->state().record);
    }

    void aLoadWithoutRecordOrVitalsKeepsTheEarlierOnes()
    {
        auto notifier = loaded(fullWorkspace());
        // The record is missing and the vitals are no object, so both keep their earlier values.
        // The lists follow another rule: null prescriptions and missing macros become empty.
        m_backend->on("GET", workspace42,
                      ScriptedReply::json(200, R"({"status":"success","data":{"vitals":"n/a","prescriptions":null}})"));
        QVERIFY(settle(notifier->loadWorkspace()));
        QCOMPARE(intOf(*notifier->state().record, {"id"}, 0), qint64(7));
        QVERIFY(notifier->state().vitals.has_value());
        QVERIFY(notifier->state().prescriptions.isEmpty());
        QVERIFY(notifier->state().macros.isEmpty());
    }

    void aSavedNoteIsReloadedAndItsMessageKept()
    {
        auto notifier = loaded(fullWorkspace());
        m_backend->on("POST", workspace42, ScriptedReply::json(200, R"({"status":"success"})", 100));
        QList<std::pair<bool, bool>> seen;  // isSaving, isLoading at every change
        // Records the two flags at each change, so that the order of the steps can be compared and
        // not only the end state.
        connect(notifier.get(), &ClinicalWorkspaceNotifier::stateChanged, this, [&] {
            seen.append({notifier->state().isSaving, notifier->state().isLoading});
        });
        const auto saved = settle(notifier->saveClinicalNotes(json(R"({"primary_diagnosis":"Caries"})")));
        QCOMPARE(saved.value, true);
        // The four steps are: saving begins, saving ends, the reload begins, the reload ends.
        // Saving and loading never overlap. The outer brackets keep the commas of the list from
        // splitting the macro's arguments.
        QCOMPARE(seen, (QList<std::pair<bool, bool>>{{true, false}, {false, false}, {false, true}, {false, false}}));
        // The message was set before the reload, so the reload must not clear it, or the user
        // would not see that the notes were saved.
        QCOMPARE(notifier->state().successText(), QStringLiteral("تم حفظ وتوثيق الملاحظات السريرية بنجاح"));
        QCOMPARE(m_backend->requestsTo(workspace42).last().method, QByteArray("GET"));
    }

    void theNotesGoInOrderWithoutBlanks()
    {
        auto notifier = loaded(fullWorkspace());
        m_backend->on("POST", workspace42, ScriptedReply::json(200, R"({"status":"fail","message":"مقفل"})"));
        // saveNotes() returns nothing to settle, so the test watches isSaving, which is already
        // true when the call returns.
        notifier->saveNotes(QStringLiteral(" Caries "), QStringLiteral("K02"), QStringLiteral(" pain\n"), {}, {}, {});
        QVERIFY(notifier->state().isSaving);
        QVERIFY(waitUntil([&] { return !notifier->state().isSaving; }));
        // The texts are trimmed at both ends, and fields left blank are sent as empty strings, not
        // left out. The POST is still the last request because a refused save does not reload.
        QCOMPARE(m_backend->requestsTo(workspace42).last().body,
                 QByteArray(R"({"primary_diagnosis":"Caries","icd_10_code":"K02","history_of_present_illness":"pain",)"
                            R"("dental_exam":"","treatment_notes":"","educational_notes":""})"));
        QCOMPARE(notifier->state().errorText(), QStringLiteral("مقفل"));
        QVERIFY(!notifier->state().successMessage);
    }

    void prescriptionsGoUnderTheRecord_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("path");
        QTest::newRow("record id") << QByteArray(R"({"id":7})")
                                   << QStringLiteral("/api/doctor/workspace/7/add-prescription-ajax/");
        // An id written as text gives the same path as the number.
        QTest::newRow("record id as text")
            << QByteArray(R"({"id":"7"})") << QStringLiteral("/api/doctor/workspace/7/add-prescription-ajax/");
        // Without a usable record id the path falls back to the appointment, 42.
        QTest::newRow("no record id") << QByteArray(R"({"id":null})")
                                      << QStringLiteral("/api/doctor/workspace/42/add-prescription-ajax/");
        QTest::newRow("no record") << QByteArray("null")
                                   << QStringLiteral("/api/doctor/workspace/42/add-prescription-ajax/");
    }

    void prescriptionsGoUnderTheRecord()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, path);
        Json body = json(R"({"status":"success","data":{}})");
        // The record is put in as JSON and not as text, so a row can give an object or a null.
        body["data"]["record"] = Json::parse(record.toStdString());
        auto notifier = loaded(body);
        m_backend->on("POST", path, ScriptedReply::json(200, R"({"status":"success"})"));
        // Taken after the first load has ended, so the later comparison counts only the reload
        // caused by the prescription.
        const int loads = int(m_backend->requestsTo(workspace42).size());
        QCOMPARE(
            settle(notifier->addPrescription(prescriptionItem("Amoxicillin 1g", "1 Tablet", "Every 12h", "5 Days")))
                .value,
            true);
        QCOMPARE(m_backend->requestsTo(path).size(), 1);
        // prescriptionItem() is given four texts and no id; the body carries medication_id 1, and
        // the names of the keys and their order are fixed.
        QCOMPARE(
            m_backend->requestsTo(path).first().body,
            QByteArray(
                R"({"medication_id":1,"medication_name":"Amoxicillin 1g","dose":"1 Tablet","frequency":"Every 12h","duration":"5 Days"})"));
        // The reload ran before the result was given.
        QCOMPARE(m_backend->requestsTo(workspace42).size(), loads + 1);
    }

    void aPrescriptionThatFailsSaysWhy()
    {
        // A record id that is no number is neither put into the path nor passed over in silence:
        // the outcome says that nothing was added.
        auto notifier = loaded(json(R"({"status":"success","data":{"record":{"id":"x7"}}})"));
        auto outcome = settle(notifier->addPrescriptionItem(prescriptionItem("A", "B", "C", "D")));
        QVERIFY(!outcome.value->added);
        QVERIFY(m_backend->requestsTo(QStringLiteral("/api/doctor/workspace/x7/add-prescription-ajax/")).isEmpty());

        // The old notifier has to be released first. While it is held, the provider returns the
        // same workspace, and loaded() would hand back the record x7 without loading again.
        notifier.reset();
        notifier = loaded(fullWorkspace());
        const QString path = QStringLiteral("/api/doctor/workspace/7/add-prescription-ajax/");
        m_backend->on("POST", path, ScriptedReply::json(200, R"({"status":"error","message":"دواء غير معروف"})"));
        outcome = settle(notifier->addPrescriptionItem(prescriptionItem("A", "B", "C", "D")));
        QCOMPARE(outcome.value->failure, QStringLiteral("دواء غير معروف"));
        // A refusal in a 200 reply is told only in the outcome. The HTTP failure further down is
        // told there and in the state's error text as well.
        QVERIFY(!notifier->state().errorMessage);
        m_backend->on("POST", path, ScriptedReply::json(503, R"({"message":"الخدمة متوقفة"})"));
        outcome = settle(notifier->addPrescriptionItem(prescriptionItem("A", "B", "C", "D")));
        QCOMPARE(outcome.value->failure, QStringLiteral("الخدمة متوقفة"));
        QCOMPARE(notifier->state().errorText(), QStringLiteral("الخدمة متوقفة"));
    }

    void theProviderKeepsAWorkspaceWhileWatched()
    {
        auto first = loaded(fullWorkspace());
        QCOMPARE(clinicalWorkspaceProvider(42), first);
        // QPointer follows the object without owning it and turns null when the object is
        // destroyed, so it can show that the last watcher's release deleted the notifier.
        QPointer<ClinicalWorkspaceNotifier> gone(first.get());
        first.reset();
        QVERIFY(gone.isNull());
        // A later watch starts from the start and loads again.
        auto again = clinicalWorkspaceProvider(42);
        QVERIFY(again->state().isLoading && !again->state().record);
        QVERIFY(waitUntil([&] { return !again->state().isLoading; }));

        // A change of user forgets the visit and loads it again; the reply
        // made for the earlier user is dropped.
        m_backend->on("GET", workspace42, ScriptedReply::json(200, reply(fullWorkspace()), 200));
        // This third GET is answered only after 200 ms, which leaves it pending while the user
        // data is reset below.
        again->reload();
        // The request must have reached the backend before the reply is scripted anew, or it would
        // be answered with the later one.
        QVERIFY(waitUntil([&] { return m_backend->requestsTo(workspace42).size() == 3; }));
        AppScope::instance().resetUserData();
        QVERIFY(!again->state().record && again->state().isLoading);
        // Meant for the fourth GET, the one the reset causes. It has no record, so a record in the
        // state could only come from the third reply.
        m_backend->on("GET", workspace42, ScriptedReply::json(200, R"({"status":"success","data":{}})"));
        QVERIFY(waitUntil([&] { return m_backend->requestsTo(workspace42).size() == 4; }));
        // Longer than the 200 ms delay, so the reply for the earlier user has had time to arrive.
        // Without this wait the last check would pass before there was anything to drop.
        QTest::qWait(300);
        QVERIFY(!again->state().record);
    }

    // The cards of the Orders & Rx and Timeline tabs: the first present name,
    // the fallbacks, and entries that are no objects.
    void workspaceCardsReadTheirTexts_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QStringList>("prescription");  // title, dose, frequency, duration
        QTest::addColumn<QStringList>("pastRecord");    // diagnosis, date, treatment notes
        // When both names are present medication__name wins, a number as dose is shown as text,
        // and the appointment's date goes before created_at.
        QTest::newRow("full") << QByteArray(
            R"({"medication__name":"A","medication_name":"B","dose":1,"frequency":"x3",)"
            R"("duration":"5d","primary_diagnosis":"K04","appointment":{"date":"2026-02-01"},)"
            R"("created_at":"2026-03-01T09:30:00Z","treatment_notes":"RCT"})")
                              << QStringList{"A", "1", "x3", "5d"} << QStringList{"K04", "2026-02-01", "RCT"};
        // A null counts as absent, so the next source is tried. The time is cut from created_at:
        // 2026-03-01T09:30:00Z becomes 2026-03-01.
        QTest::newRow("nulls fall through")
            << QByteArray(R"({"medication__name":null,"medication_name":"B","dose":null,)"
                          R"("primary_diagnosis":null,"appointment":{"date":null},)"
                          R"("created_at":"2026-03-01T09:30:00Z"})")
            << QStringList{"B", "", "", ""} << QStringList{"معاينة عامة", "2026-03-01", ""};
        QTest::newRow("appointment no object")
            << QByteArray(R"({"appointment":"x","created_at":"2026-03-01"})") << QStringList{"دواء", "", "", ""}
            << QStringList{"معاينة عامة", "2026-03-01", ""};
        QTest::newRow("empty") << QByteArray("{}") << QStringList{"دواء", "", "", ""}
                               << QStringList{"معاينة عامة", "--", ""};
        // An entry that is no object still gives one card with the same fallback texts as an empty
        // object, so the list keeps its length.
        QTest::newRow("no object") << QByteArray("7") << QStringList{"دواء", "", "", ""}
                                   << QStringList{"معاينة عامة", "--", ""};
    }

    void workspaceCardsReadTheirTexts()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QStringList, prescription);
        QFETCH(QStringList, pastRecord);
        const Json value = Json::parse(entry.toStdString());
        // One entry serves as both a prescription and a past record, and the state is built
        // directly, without a load.
        const ClinicalWorkspaceState state =
            ClinicalWorkspaceState{}.copyWith({.prescriptions = QList<Json>{value}, .pastRecords = QList<Json>{value}});
        const QList<WorkspacePrescription> rx = state.prescriptionCards();
        QCOMPARE(rx.size(), 1);
        // The list is in brackets because the preprocessor would otherwise take its commas as
        // separators between the macro's arguments.
        QCOMPARE((QStringList{rx[0].title, rx[0].dose, rx[0].frequency, rx[0].duration}), prescription);
        const QList<WorkspacePastRecord> past = state.pastRecordCards();
        QCOMPARE(past.size(), 1);
        QCOMPARE((QStringList{past[0].diagnosis, past[0].date, past[0].treatmentNotes}), pastRecord);
    }

    void macrosGoInAtTheCursor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("cursor");
        // The text "on percussion" has 13 characters. After "Pain" it gets a blank on both sides,
        // so the cursor ends at 4 + 1 + 13 + 1 = 19.
        QTest::newRow("end of text") << "Pain" << 4 << 4 << "Pain on percussion " << 19;
        // At the start no blank goes in front, only the one behind, so the cursor stands at 13 + 1
        // = 14.
        QTest::newRow("position 0") << "Pain" << 0 << 0 << "on percussion Pain" << 14;
        // A line break already separates the words, so no blank is added before the macro: 5 + 13
        // + 1 = 19. The blank in the next row works the same way.
        QTest::newRow("after a line break") << "Pain\n" << 5 << 5 << "Pain\non percussion " << 19;
        QTest::newRow("after a blank") << "Pain " << 5 << 5 << "Pain on percussion " << 19;
        // Positions 5 to 11 hold "severe", which is replaced. The blank that followed it stays
        // beside the one added after the macro, hence the two blanks before "now".
        QTest::newRow("over a selection") << "Pain severe now" << 5 << 11 << "Pain on percussion  now" << 19;
        // A selection made backwards has its start after its end and must give the same result as
        // the row above.
        QTest::newRow("reversed selection") << "Pain severe now" << 11 << 5 << "Pain on percussion  now" << 19;
        // A position of -1 means that the field has no cursor, and the macro is then added at the
        // end.
        QTest::newRow("no cursor") << "Pain" << -1 << -1 << "Pain on percussion " << 19;
        QTest::newRow("empty text") << "" << -1 << -1 << "on percussion " << 14;
    }

    void macrosGoInAtTheCursor()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, result);
        QFETCH(int, cursor);
        QCOMPARE(insertMacroAtCursor(text, start, end, QStringLiteral("on percussion")),
                 (MacroInsertion{result, cursor}));
    }

    void macroCardsPickTheirLanguage()
    {
        const ClinicalMacro arabicOnly{.textAr = QStringLiteral("ألم")};
        QCOMPARE(macroPickerText(arabicOnly, true), QStringLiteral("ألم"));
        // There is no fallback from a missing English text to the Arabic one; the picker text is
        // empty.
        QCOMPARE(macroPickerText(arabicOnly, false), QString());
        const ClinicalMacro both{.textAr = QString(), .textEn = QStringLiteral("Pain")};
        // The other way round there is a fallback: an empty Arabic text gives the English one even
        // when Arabic is asked for.
        QCOMPARE(macroPickerText(both, true), QStringLiteral("Pain"));
        QCOMPARE(macroListText(both), QStringLiteral("Pain"));
    }

    void aMacroIsSavedWithItsTexts()
    {
        const QString path = QStringLiteral("/api/doctor/macros/");
        m_backend->on("POST", path, ScriptedReply::json(201, R"({"status":"success"})"));
        MacroBuilderController builder;
        QSignalSpy saved(&builder, &MacroBuilderController::saved);
        // The Arabic and English texts are both blank after trimming, so the save is refused
        // before any request is sent.
        QCOMPARE(
            settle(builder.saveMacroTask(QStringLiteral("treatment_notes"), QStringLiteral("  "), QString())).value,
            false);
        QVERIFY(m_backend->requestsTo(path).isEmpty());
        QCOMPARE(settle(builder.saveMacroTask(QStringLiteral(" treatment_notes "), QString(), QStringLiteral(" Pain ")))
                     .value,
                 true);
        // The field name and the text are trimmed, and the language that was not filled in is sent
        // as an empty string.
        QCOMPARE(m_backend->requestsTo(path).first().body,
                 QByteArray(R"({"field_name":"treatment_notes","text_en":"Pain","text_ar":""})"));
        QCOMPARE(saved.size(), 1);
        QCOMPARE(snackBar().text(), QStringLiteral("تم حفظ وتثبيت القالب بنجاح!"));
        // Removes the success text, so that the check after the failed save cannot meet a message
        // left over from this one.
        snackBar().dismiss();
        m_backend->on("POST", path, ScriptedReply::json(500, R"({"message":"مكرر"})"));
        QCOMPARE(
            settle(builder.saveMacroTask(QStringLiteral("treatment_notes"), QStringLiteral("نص"), QString())).value,
            false);
        QCOMPARE(snackBar().text(), QStringLiteral("Error: مكرر"));
        // Still the one signal of the first save: a failure shows its text but does not report the
        // macro as saved.
        QCOMPARE(saved.size(), 1);
        QVERIFY(!builder.busy());
    }

    void anOrderSetSendsItsDrugsOneAfterTheOther()
    {
        // Not used by name, but it keeps the workspace of visit 42 alive with its record loaded.
        // The sheet finds record 7 through it, and the prescriptions go to that path.
        auto workspace = loaded(fullWorkspace());
        const QString path = QStringLiteral("/api/doctor/workspace/7/add-prescription-ajax/");
        QList<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        // The handler runs as each request arrives, so it can note the time before the delayed
        // reply is sent. It refers to arrivals and clock, which are declared first and live
        // through the whole test.
        m_backend->handle("POST", path, [&](const RecordedRequest &) {
            arrivals.append(clock.elapsed());
            return ScriptedReply::json(200, R"({"status":"success"})", 150);
        });
        OrderSetsController sheet;
        sheet.setProperty("appointmentId", 42);
        QSignalSpy closed(&sheet, &DialogController::closeRequested);
        const auto result = settle(sheet.applyOrderSetTask(QStringLiteral("perio_hygiene")));
        QVERIFY(result.value->applied());
        const auto posts = m_backend->requestsTo(path);
        QCOMPARE(posts.size(), 2);
        QVERIFY(posts[0].body.contains("\"medication_id\":1,\"medication_name\":\"Chlorhexidine 0.12% Mouthwash\""));
        QVERIFY(posts[1].body.contains("\"medication_name\":\"Metronidazole 500mg\""));
        // Each reply takes 150 ms, so the second drug can arrive this late only if it was sent
        // after the first was answered. Sent together, the two would arrive almost at once.
        QVERIFY(arrivals[1] - arrivals[0] >= 150);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(snackBar().text(), QStringLiteral("تم تطبيق باقة البروتوكول السريري بنجاح!"));
    }

    void anOrderSetWithAFailedDrugSaysWhich()
    {
        auto workspace = loaded(fullWorkspace());
        const QString path = QStringLiteral("/api/doctor/workspace/7/add-prescription-ajax/");
        // once() answers the first POST alone; the standing reply below then serves all later
        // ones. The first drug fails and the second succeeds.
        m_backend->once("POST", path, ScriptedReply::json(500, R"({"message":"x"})"));
        m_backend->on("POST", path, ScriptedReply::json(200, R"({"status":"success"})"));
        OrderSetsController sheet;
        sheet.setProperty("appointmentId", 42);
        QSignalSpy closed(&sheet, &DialogController::closeRequested);
        auto result = settle(sheet.applyOrderSetTask(QStringLiteral("extraction_pack")));
        // A failed drug does not stop the set: the next one is still sent, and the result lists
        // both sides so that the message can name them.
        QCOMPARE(result.value->failed, QStringList{QStringLiteral("Amoxicillin 1g")});
        QCOMPARE(result.value->added, QStringList{QStringLiteral("Cataflam 50mg")});
        // The sheet stays open after a partial failure, since the second attempt below has to be
        // made from it.
        QCOMPARE(closed.size(), 0);
        QCOMPARE(snackBar().text(), QStringLiteral("فشل تطبيق الباقة — لم يُضف: Amoxicillin 1g — أُضيف: Cataflam 50mg"));
        QCOMPARE(snackBar().colour(), SnackBar::errorColour());
        // Applying again sends only the drug that was not added.
        snackBar().dismiss();
        // The same sheet is used again because it remembers what was added. The requests are then
        // Amoxicillin, Cataflam, Amoxicillin; a fourth would mean that Cataflam was prescribed
        // twice.
        result = settle(sheet.applyOrderSetTask(QStringLiteral("extraction_pack")));
        QVERIFY(result.value->applied());
        const auto posts = m_backend->requestsTo(path);
        QCOMPARE(posts.size(), 3);
        QVERIFY(posts[2].body.contains("Amoxicillin 1g"));
        QCOMPARE(closed.size(), 1);
    }

    void sickLeaveIsIssued_data()
    {
        // Holds a JSON value with its quotes, since it is joined into the text of the reply as it
        // stands.
        QTest::addColumn<QByteArray>("printUrl");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QByteArray("\"https://clinic.example/print/9\"") << true;
        QTest::newRow("other scheme") << QByteArray("\"javascript:alert(1)\"") << false;
        QTest::newRow("file") << QByteArray("\"file:///etc/passwd\"") << false;
    }

    void sickLeaveIsIssued()
    {
        QFETCH(QByteArray, printUrl);
        QFETCH(bool, opened);
        const QString path = QStringLiteral("/api/doctor/workspace/42/quick-sick-leave/");
        m_backend->on("POST", path,
                      ScriptedReply::json(200, R"({"status":"success","data":{"print_url":)" + printUrl + "}}"));
        SickLeaveController dialog;
        dialog.setProperty("appointmentId", 42);
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        // Issuing succeeds in all the rows: the leave exists whatever its link looks like. Only
        // the print action afterwards differs.
        QCOMPARE(settle(dialog.issueSickLeaveTask(7, QStringLiteral("  راحة تامة  "))).value, true);
        // The number of days is sent as a number and the reason without its outer blanks.
        QCOMPARE(m_backend->requestsTo(path).first().body,
                 QByteArray(R"({"days_count":7,"clinical_reason":"راحة تامة"})"));
        QCOMPARE(closed.size(), 1);
        QCOMPARE(snackBar().text(), QStringLiteral("تم إصدار إجازة مرضية لمدة 7 أيام بنجاح!"));
        QCOMPARE(snackBar().actionLabel(), QStringLiteral("طباعة التقرير"));
        // Stands for a press on the print button. The link is judged at this point, so the button
        // is offered even for a link that will not be opened.
        snackBar().triggerAction();
        QCOMPARE(m_fakes.urlLauncher->launched.size(), opened ? 1 : 0);
        // A link that is not opened must say so, in place of the success text that was shown
        // before.
        if (!opened)
            QCOMPARE(snackBar().text(), QStringLiteral("تعذر فتح الرابط"));
    }

    void aRefusedSickLeaveKeepsTheDialog()
    {
        const QString path = QStringLiteral("/api/doctor/workspace/42/quick-sick-leave/");
        // A success without a print link still counts as issued, but the snack bar must then offer
        // no action.
        m_backend->on("POST", path, ScriptedReply::json(200, R"({"status":"success"})"));
        SickLeaveController dialog;
        dialog.setProperty("appointmentId", 42);
        QSignalSpy closed(&dialog, &DialogController::closeRequested);
        QCOMPARE(settle(dialog.issueSickLeaveTask(3, QString())).value, true);
        QVERIFY(snackBar().actionLabel().isEmpty());
        snackBar().dismiss();
        m_backend->on("POST", path, ScriptedReply::json(200, R"({"status":"error","message":"الموعد مغلق"})"));
        QCOMPARE(settle(dialog.issueSickLeaveTask(3, QString())).value, false);
        // The one signal comes from the first, successful call. The refusal added none, so it did
        // not ask to close the dialog.
        QCOMPARE(closed.size(), 1);
        QCOMPARE(snackBar().text(), QStringLiteral("خطأ: الموعد مغلق"));
        QVERIFY(!dialog.busy());
    }
};

QTEST_MAIN(WorkspaceTest)
#include "tst_workspace.moc"
