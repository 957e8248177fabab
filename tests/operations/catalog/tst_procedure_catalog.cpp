// The procedure pricing catalog against the fake backend: the strict reader,
// the favourites while loading and after a failure, create and update each
// followed by one reload, the save body, the edit dialog's outcomes and the
// search.
#include <QTest>

#include "front_desk_environment.h"
#include "operations/catalog/procedure_catalog.h"
#include "operations/catalog/procedure_edit.h"
#include "task_outcome.h"
#include "ui/snack_bar.h"

namespace {
const QString catalog = QStringLiteral("/api/dental/catalog/procedures/");
const QString create = QStringLiteral("/dental/ajax/procedures/quick-create/");

// The elements are pasted in as raw, comma-separated JSON, so a test can send wrongly typed fields
// that a typed builder would not produce.
QByteArray listReply(const QByteArray &elements)
{
    return R"({"status":"success","data":[)" + elements + "]}";
}

// Counts the loads: creates and updates go to other paths, so only a fetch of the list raises this
// number.
int getsOfTheCatalog(const FakeBackend &backend)
{
    return int(backend.requestsTo(catalog).size());
}

// Built through the reader, so it has the same shape as an item from a reply, with a numeric id of
// 4.
ProcedureCatalogItem extraction()
{
    return readProcedureCatalogItem(
        json(R"({"id":4,"name":"Extraction","name_ar":"خلع","cdt_code":"D7140","standard_fee":8000})"));
}
}

class ProcedureCatalogTest : public QObject
{
    Q_OBJECT

private:
    FrontDeskEnvironment env;

    // The reply is scripted before the provider is asked for, because the notifier loads without
    // any call from here. On return the load is over, but it may have ended in an error, so
    // callers check `hasError()` themselves. A load that never ends stops the run with qFatal,
    // since QVERIFY returns without a value and cannot be used in a function that returns a
    // reference.
    ProcedureCatalogNotifier &loadedCatalog(const QByteArray &reply)
    {
        env.backend->on("GET", catalog, ScriptedReply::json(200, reply));
        ProcedureCatalogNotifier &notifier = procedureCatalogProvider();
        if (!runUntil([&notifier] { return !notifier.isLoading(); }))
            qFatal("the catalog never loaded");
        return notifier;
    }

private slots:
    // Each test function gets a newly started environment, and a failed start makes Qt Test skip
    // the function's body.
    void init() { QVERIFY(env.start()); }
    void cleanup() { env.stop(); }

    void readerIsStrictAboutTypes_data()
    {
        QTest::addColumn<QByteArray>("element");
        // Where this is false the whole load is expected to fail, and the columns after it are
        // placeholders that the test does not fetch.
        QTest::addColumn<bool>("reads");
        QTest::addColumn<QString>("nameAr");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("share");
        QTest::addColumn<bool>("favorite");
        QTest::newRow("complete") << QByteArray(
            R"({"id":1,"name":"Filling","name_ar":"حشوة","standard_fee":12000.5,"doctor_share_pct":35,"is_favorite":true})")
                                  << true << "حشوة" << 12000.5 << 35.0 << true;
        // Pins the defaults: a missing Arabic name falls back to the name, a missing fee is 0 and
        // a missing share is 40.
        QTest::newRow("name only, no share")
            << QByteArray(R"({"name":"Scaling"})") << true << "Scaling" << 0.0 << 40.0 << false;
        // The favourite flag is the lenient field: text in its place reads as false, whereas text
        // in place of a fee or lab cost fails the load.
        QTest::newRow("favourite as text")
            << QByteArray(R"({"name":"X","is_favorite":"true"})") << true << "X" << 0.0 << 40.0 << false;
        QTest::newRow("fee sent as text")
            << QByteArray(R"({"name":"X","standard_fee":"8000"})") << false << "" << 0.0 << 0.0 << false;
        QTest::newRow("code as number") << QByteArray(R"({"cdt_code":7140})") << false << "" << 0.0 << 0.0 << false;
        QTest::newRow("lab cost as text")
            << QByteArray(R"({"estimated_lab_cost":"50"})") << false << "" << 0.0 << 0.0 << false;
    }

    void readerIsStrictAboutTypes()
    {
        QFETCH(QByteArray, element);
        QFETCH(bool, reads);
        // A valid favourite goes in front of the element under test. When that element is bad, the
        // empty list then proves that one bad entry rejects the whole reply rather than just
        // itself.
        ProcedureCatalogNotifier &notifier =
            loadedCatalog(listReply(R"({"name":"Crown","is_favorite":true},)" + element));
        QCOMPARE(notifier.hasError(), !reads);
        if (!reads) {
            QVERIFY(notifier.items().isEmpty());
            QVERIFY(favoriteProceduresProvider().items().isEmpty());
            return;
        }
        QFETCH(QString, nameAr);
        QFETCH(double, fee);
        QFETCH(double, share);
        QFETCH(bool, favorite);
        QCOMPARE(notifier.items().size(), 2);
        // Index 0 is the valid Crown entry, so the element under test is at index 1.
        const ProcedureCatalogItem item = notifier.items()[1];
        QCOMPARE(item.nameAr, nameAr);
        QCOMPARE(item.standardFee, fee);
        QCOMPARE(item.doctorSharePct, share);
        QCOMPARE(item.isFavorite, favorite);
        // Crown always counts as one favourite, so the total is 2 when the tested element is one
        // too, and otherwise 1.
        QCOMPARE(favoriteProceduresProvider().items().size(), favorite ? 2 : 1);
    }

    void failedLoadsKeepTheirText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        // The HTTP status is 200 here, so it is the body's own status that makes the load fail;
        // with no message in the body the fixed text is used.
        QTest::newRow("not success") << 200 << QByteArray(R"({"status":"fail"})")
                                     << QStringLiteral("Failed to load catalog");
        QTest::newRow("own message") << 200 << QByteArray(R"({"status":"denied","message":"غير مصرح"})")
                                     << QStringLiteral("غير مصرح");
        // Even on a 500 the message in the body wins over a general text.
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"عطل"})") << QStringLiteral("عطل");
    }

    void failedLoadsKeepTheirText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        env.backend->on("GET", catalog, ScriptedReply::json(status, reply));
        ProcedureCatalogNotifier &notifier = procedureCatalogProvider();
        QVERIFY(runUntil([&notifier] { return !notifier.isLoading(); }));
        QVERIFY(notifier.hasError());
        QCOMPARE(notifier.errorText(), text);
    }

    void favouritesAreEmptyWhileLoadingAndAfterAFailure()
    {
        ProcedureCatalogNotifier &notifier = loadedCatalog(listReply(R"({"id":1,"name":"Crown","is_favorite":true})"));
        QCOMPARE(favoriteProceduresProvider().items().size(), 1);

        env.backend->on("GET", catalog, ScriptedReply::json(200, listReply(R"({"id":1,"is_favorite":true})"), 300));
        // The task is kept rather than settled at once, so that the state in the middle of the
        // reload can be checked. Loading is already set when the call returns.
        auto reload = notifier.loadCatalog();
        QVERIFY(notifier.isLoading());
        // The earlier load had found one favourite, so an empty list shows that old favourites are
        // hidden during a reload.
        QVERIFY(favoriteProceduresProvider().items().isEmpty());
        // `settle` takes the task over, and once it is done the favourites must be back.
        QVERIFY(settle(std::move(reload)));
        QCOMPARE(favoriteProceduresProvider().items().size(), 1);

        // A failure after a good load must also clear the favourites, not leave the last good ones
        // standing.
        env.backend->on("GET", catalog, ScriptedReply::json(503, "{}"));
        QVERIFY(settle(notifier.loadCatalog()));
        QVERIFY(notifier.hasError());
        QVERIFY(favoriteProceduresProvider().items().isEmpty());
    }

    // Follows the number of list fetches: 1 after the first load, 2 after the create and 3 after
    // the update. A second reload after either save, or none, would break the count.
    void createAndUpdateEachReloadOnce()
    {
        ProcedureCatalogNotifier &notifier = loadedCatalog(listReply(R"({"id":4,"name":"Extraction"})"));
        QCOMPARE(getsOfTheCatalog(*env.backend), 1);
        env.backend->on("POST", create, ScriptedReply::json(200, R"({"status":"success"})"));
        env.backend->on("PUT", QStringLiteral("/api/dental/catalog/procedures/4/"),
                        ScriptedReply::json(200, R"({"status":"success"})"));

        QCOMPARE(settle(notifier.createProcedure(json(R"({"name":"A"})"))).value, true);
        QCOMPARE(getsOfTheCatalog(*env.backend), 2);
        QCOMPARE(settle(notifier.updateProcedure(4, json(R"({"name":"B"})"))).value, true);
        QCOMPARE(getsOfTheCatalog(*env.backend), 3);
        // The save's task ends only after its reload has finished, so nothing is still loading
        // here.
        QVERIFY(!notifier.isLoading());

        // A save the service refused raises its text and reloads nothing.
        env.backend->on("POST", create, ScriptedReply::json(200, R"({"status":"error","message":"الاسم مكرر"})"));
        // The service answers 200 but reports an error in the body, which must count as a refusal.
        const auto refused = settle(notifier.createProcedure(json(R"({"name":"A"})")));
        QVERIFY(refused.error);
        // The outcome holds the failure as an exception pointer, so it has to be rethrown before
        // its text can be read.
        try {
            std::rethrow_exception(refused.error);
        } catch (const std::exception &failure) {
            QCOMPARE(QString::fromUtf8(failure.what()), QStringLiteral("الاسم مكرر"));
        }
        // An empty object has no success status, so this update is refused too, and the count of
        // fetches stays at 3.
        env.backend->on("PUT", QStringLiteral("/api/dental/catalog/procedures/4/"), ScriptedReply::json(200, R"({})"));
        QVERIFY(settle(notifier.updateProcedure(4, Json::object())).error);
        QCOMPARE(getsOfTheCatalog(*env.backend), 3);
    }

    // The form has one name field, and it is written to the Arabic name. An edited item keeps the
    // name it was loaded with, so "Extraction" survives the edit. Blanks around the name and code
    // are trimmed, and the Arabic digits ٢٥٠٠٠ are sent as the number 25000.0.
    void saveBodyKeepsTheLoadedName()
    {
        const ProcedureForm form{QStringLiteral("  خلع جراحي "), QStringLiteral(" D7210 "), QStringLiteral("٢٥٠٠٠"),
                                 QStringLiteral("45"), true};
        QCOMPARE(
            compactJson(*procedureSaveBody(extraction(), form)),
            QByteArray(R"({"name":"Extraction","name_ar":"خلع جراحي","cdt_code":"D7210","standard_fee_yer":25000.0,)"
                       R"("default_doctor_share_pct":45.0,"is_quick_favorite":true})"));
        // Without a loaded item there is no earlier name to keep, so the typed one fills both name
        // fields.
        const ProcedureForm fresh{QStringLiteral("تبييض"), QString(), QStringLiteral("15000"), QStringLiteral("40"),
                                  false};
        QCOMPARE(compactJson(*procedureSaveBody(std::nullopt, fresh)),
                 QByteArray(R"({"name":"تبييض","name_ar":"تبييض","cdt_code":"","standard_fee_yer":15000.0,)"
                            R"("default_doctor_share_pct":40.0,"is_quick_favorite":false})"));
        // A fee that is not a number, or an empty share, gives no body at all instead of one with
        // a zero in it.
        QVERIFY(!procedureSaveBody(std::nullopt,
                                   {QStringLiteral("x"), {}, QStringLiteral("abc"), QStringLiteral("40"), false}));
        QVERIFY(!procedureSaveBody(std::nullopt, {QStringLiteral("x"), {}, QStringLiteral("1"), QString(), false}));
    }

    void editDialogOutcomes()
    {
        loadedCatalog(listReply(R"({"id":4,"name":"Extraction"})"));
        ProcedureCatalogSheetController sheet;
        SnackBar &snack = AppScope::instance().get<SnackBar>();
        const ProcedureForm form{QStringLiteral("خلع"), QString(), QStringLiteral("8000"), QStringLiteral("40"), false};

        // A name made only of blanks ends the save with false, although the fee and share are
        // valid.
        ProcedureEditController blank;
        blank.setSheet(&sheet);
        QCOMPARE(settle(blank.saveProcedureTask(
                            {QStringLiteral("   "), {}, QStringLiteral("1"), QStringLiteral("1"), false}))
                     .value,
                 false);

        ProcedureEditController textId;
        textId.setSheet(&sheet);
        ProcedureCatalogItem item = extraction();
        // The id becomes JSON text instead of a number. The save must then fail without a request:
        // falling back to a create would add a duplicate procedure, so both paths are checked to
        // be empty.
        item.id = "4";
        textId.setItem(item);
        QCOMPARE(settle(textId.saveProcedureTask(form)).value, false);
        QCOMPARE(snack.colour(), SnackBar::errorColour());
        QVERIFY(snack.text().startsWith(QStringLiteral("Exception: ")));
        QVERIFY(env.backend->requestsTo(create).isEmpty());
        QVERIFY(env.backend->requestsTo(QStringLiteral("/api/dental/catalog/procedures/4/")).isEmpty());
        // Dismissed so that the next text check cannot pass on the message left by this case.
        snack.dismiss();

        env.backend->on("POST", create, ScriptedReply::json(500, R"({"message":"الاسم مكرر"})"));
        // No item is set, so this save takes the create path.
        ProcedureEditController refused;
        refused.setSheet(&sheet);
        QCOMPARE(settle(refused.saveProcedureTask(form)).value, false);
        QCOMPARE(snack.text(), QStringLiteral("Exception: الاسم مكرر"));
        // The saving flag lives on the shared sheet, so a refused save has to reset it or the
        // later cases would start with it still set.
        QVERIFY(!sheet.isSaving());
        snack.dismiss();

        env.backend->on("PUT", QStringLiteral("/api/dental/catalog/procedures/4/"),
                        ScriptedReply::json(200, R"({"status":"success"})"));
        ProcedureEditController edit;
        edit.setSheet(&sheet);
        // The item's numeric id 4 selects the update path scripted above.
        edit.setItem(extraction());
        QCOMPARE(settle(edit.saveProcedureTask(form)).value, true);
        QCOMPARE(snack.text(), QStringLiteral("تم تحديث دليل الأسعار والإجراءات السنية بنجاح."));
        QCOMPARE(snack.colour(), SnackBar::successColour());
    }

    void searchMatchesNamesAndCodes_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("found");
        // The code D7140 is found by its first characters in lower case, so the search ignores
        // case.
        QTest::newRow("code prefix, other case") << "d71" << 1;
        // A query of blanks counts as empty and returns all three items.
        QTest::newRow("blanks match all") << "   " << 3;
        QTest::newRow("english name") << "SCAL" << 1;
        QTest::newRow("arabic name") << "حشو" << 1;
        QTest::newRow("nothing") << "zzz" << 0;
    }

    void searchMatchesNamesAndCodes()
    {
        QFETCH(QString, query);
        QFETCH(int, found);
        // Each item can be found by something different: Extraction has a code, Scaling only an
        // English name, and Filling an Arabic name of its own.
        const QList<ProcedureCatalogItem> items{
            extraction(), readProcedureCatalogItem(json(R"({"name":"Scaling"})")),
            readProcedureCatalogItem(json(R"({"name":"Filling","name_ar":"حشوة"})"))};
        QCOMPARE(matchingProcedures(items, query).size(), found);
    }
};

QTEST_GUILESS_MAIN(ProcedureCatalogTest)
#include "tst_procedure_catalog.moc"
