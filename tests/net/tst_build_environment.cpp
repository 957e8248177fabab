// The backend address, the environment and the tenant id as the build sets them.
#include <QTest>

#include "net/build_environment.h"

// Hands the settings to the functions as arguments, so one build can check them all; just the
// calls without arguments, in resolve(), look at what this build was made with.
class TestBuildEnvironment : public QObject
{
    Q_OBJECT
private slots:
    // The words dev, development and local select the dev environment in any mix of cases. The
    // whole text must match: an unknown word, an empty setting or one with a blank at either end
    // falls back to production.
    void environment_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<EnvironmentType>("expected");
        QTest::newRow("empty") << "" << EnvironmentType::production;
        QTest::newRow("prod") << "prod" << EnvironmentType::production;
        QTest::newRow("production") << "production" << EnvironmentType::production;
        QTest::newRow("other word") << "staging" << EnvironmentType::production;
        QTest::newRow("dev") << "dev" << EnvironmentType::dev;
        QTest::newRow("DEV") << "DEV" << EnvironmentType::dev;
        QTest::newRow("Development") << "Development" << EnvironmentType::dev;
        QTest::newRow("LoCaL") << "LoCaL" << EnvironmentType::dev;
        QTest::newRow("leading blank is not trimmed") << " dev" << EnvironmentType::production;
        QTest::newRow("trailing blank is not trimmed") << "local " << EnvironmentType::production;
    }
    void environment()
    {
        QFETCH(QString, setting);
        QFETCH(EnvironmentType, expected);
        QCOMPARE(buildEnvironment(setting), expected);
    }

    void environmentText()
    {
        QCOMPARE(environmentTypeText(EnvironmentType::dev), QStringLiteral("EnvironmentType.dev"));
        QCOMPARE(environmentTypeText(EnvironmentType::production), QStringLiteral("EnvironmentType.production"));
    }

    // Blanks around the text go first, then all final slashes give way to a single one. Traced:
    // "//api//" at the end of an address becomes "//api/", with the inner pair kept. When nothing
    // is left after trimming, the production address is used instead.
    void normalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no slash") << "https://api.clinic.example"
                                  << "https://api.clinic.example/";
        QTest::newRow("one slash") << "https://api.clinic.example/"
                                   << "https://api.clinic.example/";
        QTest::newRow("three slashes") << "https://api.clinic.example///"
                                       << "https://api.clinic.example/";
        QTest::newRow("blanks around") << "  https://api.clinic.example/v2 \t"
                                       << "https://api.clinic.example/v2/";
        QTest::newRow("blanks only") << "   "
                                     << "https://prod.clinic.example/";
        QTest::newRow("empty") << ""
                               << "https://prod.clinic.example/";
        QTest::newRow("inner slashes kept") << "http://127.0.0.1:8000//api//"
                                            << "http://127.0.0.1:8000//api/";
    }
    void normalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(normalizeBaseUrl(text, QStringLiteral("https://prod.clinic.example")), expected);
    }

    // A production address given with final slashes still yields one.
    void normalizeBlankWithSlashedProductionAddress()
    {
        // The fallback address passes through the same rule as a given one, so its two final
        // slashes become one.
        QCOMPARE(normalizeBaseUrl(QStringLiteral(" "), QStringLiteral("https://prod.clinic.example//")),
                 QStringLiteral("https://prod.clinic.example/"));
    }

    void resolve()
    {
        // For dev the production address passed in has no effect; the result is the fixed local
        // one.
        QCOMPARE(resolveBaseUrl(EnvironmentType::dev, QStringLiteral("https://prod.clinic.example")),
                 QStringLiteral("http://127.0.0.1:8000/"));
        QCOMPARE(resolveBaseUrl(EnvironmentType::production, QStringLiteral("https://prod.clinic.example")),
                 QStringLiteral("https://prod.clinic.example/"));
        // This build: nothing set, so production on the configured address.
        QVERIFY(isProductionBuild());
        QVERIFY(resolveBaseUrl().startsWith(u"https://"));
        // The two conditions together mean exactly one final slash.
        QVERIFY(resolveBaseUrl().endsWith(u'/') && !resolveBaseUrl().endsWith(u"//"));
        QCOMPARE(productionWebAddress(), resolveBaseUrl());
    }

    void tenant_data()
    {
        QTest::addColumn<QString>("setting");
        // QtTest compares the type of each value with that of its column, so the rows spell out
        // the optional instead of giving a bare text.
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("empty") << "" << std::optional<QString>();
        // Blanks alone give no tenant, not an empty id, so a caller can tell that there is none.
        QTest::newRow("blanks only") << "  \t " << std::optional<QString>();
        QTest::newRow("plain") << "clinic-7" << std::optional<QString>(QStringLiteral("clinic-7"));
        QTest::newRow("trimmed") << "  clinic-7 " << std::optional<QString>(QStringLiteral("clinic-7"));
    }
    void tenant()
    {
        QFETCH(QString, setting);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(readTenantId(setting), expected);
    }
};

// The checks need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestBuildEnvironment)
#include "tst_build_environment.moc"
