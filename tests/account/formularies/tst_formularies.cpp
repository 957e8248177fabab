// The essential formulary against the fake backend: its load, the built-in
// lists it falls back to, and the search by names and codes.
#include "account/formularies/essential_formulary.h"
#include "account_test.h"

// Loads the essential formulary from the fake backend and checks which lists end up in use, then
// searches them. The reply is scripted before the EssentialFormulary is fetched from the scope,
// and each test waits for isLoading() to clear before reading a list. The search test makes the
// load fail on purpose, so its queries run on the built-in lists.
class TestFormularies : public AccountTest
{
    Q_OBJECT

private slots:
    void formularyLoadsOrFallsBack_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QStringList>("firstNames");  // of medications, diagnoses, procedures ("" for empty)
        // The first title of each built-in list, enough to tell a fallback from lists the service
        // sent.
        const QStringList builtIn{"Amoxicillin + Clavulanic Acid (Augmentin)", "Symptomatic Irreversible Pulpitis",
                                  "Direct Composite Filling MOD"};
        // Odd entries don't spoil the reply: the bare 7 is skipped, null procedures give an empty
        // list, and the numeric strength 0.12 is read as text.
        QTest::newRow("service lists")
            << 200
            << QByteArray(R"({"status":"success","data":{"medications":[{"name":"Chlorhexidine","strength":0.12}],)"
                          R"("diagnoses":[7,{"name":"Caries","icd_10_code":"K02"}],"procedures":null}})")
            << QStringList{"Chlorhexidine", "Caries", ""};
        QTest::newRow("data as a list") << 200 << QByteArray(R"({"status":"success","data":[]})") << builtIn;
        QTest::newRow("status other than success") << 200 << QByteArray(R"({"status":"ok","data":{}})") << builtIn;
        // The body reports success, so the 500 alone causes the fallback.
        QTest::newRow("request fails") << 500 << QByteArray(R"({"status":"success","data":{}})") << builtIn;
        // Here `data` is an object, so the reply is accepted: a key of the wrong type and missing
        // keys give empty lists, not the built-in ones.
        QTest::newRow("list key not a list")
            << 200 << QByteArray(R"({"status":"success","data":{"medications":{"name":"x"}}})")
            << QStringList{"", "", ""};
    }

    void formularyLoadsOrFallsBack()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QStringList, firstNames);
        backend->on("GET", "/api/catalog/essential-formulary/", ScriptedReply::json(status, reply));
        EssentialFormulary &formulary = scope().get<EssentialFormulary>();
        QVERIFY(QTest::qWaitFor([&formulary] { return !formulary.isLoading(); }, 5000));
        const auto first = [](const QList<FormularyItem> &list) {
            return list.isEmpty() ? QString() : list.constFirst().englishTitle();
        };
        const Formulary &loaded = formulary.formulary();
        QCOMPARE((QStringList{first(loaded.medications), first(loaded.diagnoses), first(loaded.procedures)}),
                 firstNames);
        if (QTest::currentDataTag() == QByteArray("service lists")) {
            // One diagnosis is left of two entries, since 7 is not an object.
            QCOMPARE(loaded.diagnoses.size(), 1);
            QCOMPARE(loaded.medications.constFirst().strength, std::optional(QStringLiteral("0.12")));
        }
        // Also holds for the failing rows: a failed load is not retried.
        QCOMPARE(backend->requestsTo("/api/catalog/essential-formulary/").size(), 1);
    }

    void formularySearchMatchesNamesAndCodes()
    {
        // The failed load brings in the built-in lists, whose entries the queries below name.
        backend->on("GET", "/api/catalog/essential-formulary/", ScriptedReply::json(503, "{}"));
        EssentialFormulary &formulary = scope().get<EssentialFormulary>();
        QVERIFY(QTest::qWaitFor([&formulary] { return !formulary.isLoading(); }, 5000));
        const auto names = [&formulary](const char *list, const QString &query) {
            QStringList found;
            for (const FormularyItem &item : formulary.filtered(QString::fromLatin1(list), query))
                found.append(item.englishTitle());
            return found;
        };
        // Codes match in either letter case, and the next query shows that blanks around it are
        // dropped.
        QCOMPARE(names("diagnoses", "k05").size(), 1);
        QCOMPARE(names("diagnoses", " K05 ").constFirst(),
                 QStringLiteral("Chronic Generalized Periodontitis Stage III"));
        // The same code finds nothing in the other two lists, so a query stays within the list
        // named.
        QVERIFY(names("medications", "k05").isEmpty());
        QVERIFY(names("procedures", "K05").isEmpty());
        // A dosage-form word finds nothing, as the search covers names and codes.
        QVERIFY(names("medications", "  TABLET ").isEmpty());
        QCOMPARE(names("procedures", "عصب"), QStringList{"Root Canal Treatment (Molar 3 Canals)"});
        QCOMPARE(names("medications", "BRUFEN"), QStringList{"Ibuprofen (Brufen)"});
        // An empty query filters nothing out and returns the whole list.
        QCOMPARE(names("medications", "").size(), 3);
    }
};

QTEST_MAIN(TestFormularies)
#include "tst_formularies.moc"
