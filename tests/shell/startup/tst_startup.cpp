// Start-up: it stops at the step that failed and the failure page names
// it; the splash's first frame already shows its content.
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/app_scope.h"
#include "home_test.h"
#include "net/session_token_holder.h"
#include "net/startup_storage.h"
#include "plugin_registry.h"
#include "root_run.h"

// Breaks one part of the start-up's surroundings per data row, runs the root application and
// checks that the state in StartupStorage and the page in the window agree. The fault is put into
// m_home, m_fakes or the plugin registry before RootRun is built, because start-up then runs
// against whatever it finds. The splash test uses none of this: it builds SplashScreen alone in
// its own engine and reads the values it is created with.
class TestStartup : public HomeTest
{
    Q_OBJECT
private slots:
    // Start-up stops at the step that failed and the window names it.
    void startupFailure_data()
    {
        // breakWhat is the key startupFailure() branches on. A key it does not test for lands in
        // its last branch, which is how "nostorage" works.
        QTest::addColumn<QString>("breakWhat");
        QTest::addColumn<StartupStorage::FailedStep>("step");
        QTest::addColumn<QString>("englishText");
        QTest::newRow("Documents is a file") << "documents" << StartupStorage::FailedStep::DocumentsFolder
                                             << "The Documents folder could not be opened.";
        QTest::newRow("corrupt cache box") << "box" << StartupStorage::FailedStep::CacheBox
                                           << "The local cache box (orvane_cache_box) could not be opened.";
        QTest::newRow("secure storage fails")
            << "secure" << StartupStorage::FailedStep::SecureStorage << "Secure storage could not be read.";
        QTest::newRow("no secure storage")
            << "nostorage" << StartupStorage::FailedStep::SecureStorage << "Secure storage could not be read.";
    }
    void startupFailure()
    {
        QFETCH(QString, breakWhat);
        QFETCH(StartupStorage::FailedStep, step);
        QFETCH(QString, englishText);
        if (breakWhat == u"documents") {
            // A plain file takes the folder's name, so no directory can be made or opened there.
            QFile file(m_home->filePath("Documents"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (breakWhat == u"box") {
            QVERIFY(QDir(m_home->path()).mkpath("Documents"));
            QFile file(m_home->filePath("Documents/orvane_cache_box.sqlite"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // These bytes lack the header an SQLite database begins with. The QFile closes at the
            // end of this block, so they are on disk before start-up opens the box.
            file.write(QByteArray(4096, 'x'));
        } else if (breakWhat == u"secure") {
            // Here the plugin is present but its reads fail; the branch below takes the plugin
            // away. Both must end at the same step.
            m_fakes.secureStorage->failReads = true;
        } else {
            PluginRegistry::instance().remove("secure_storage");
        }

        RootRun run;
        auto &storage = AppScope::instance().get<StartupStorage>();
        // Polls with the event loop running, since start-up may still be under way when RootRun is
        // built.
        QTRY_COMPARE(storage.status(), StartupStorage::Status::Failed);
        QCOMPARE(storage.failedStep(), step);
        QVERIFY(!storage.failureDetail().isEmpty());
        QTRY_VERIFY(run.failurePage());
        QVERIFY(!run.applicationItem());
        auto *english = run.failurePage()->findChild<QObject *>("failureEnglish");
        QVERIFY(english);
        // Only the end is compared, so the page may put other text before the sentence.
        QVERIFY2(english->property("text").toString().endsWith(englishText),
                 qPrintable(english->property("text").toString()));
        QVERIFY(!run.failurePage()->findChild<QObject *>("failureArabic")->property("text").toString().isEmpty());
        // Without a token read nothing was put in the holder.
        QVERIFY(!AppScope::instance().get<SessionTokenHolder>().token().has_value());
    }

    // The splash's first frame already shows its logo and texts: they are
    // built with it, and their entrance starts from a low opacity, not 0.
    void splashShowsItsContentInItsFirstFrame()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        QQmlComponent component(&engine);
        component.setData("import app\nSplashScreen {}\n", QUrl());
        std::unique_ptr<QObject> splash(component.create());
        QVERIFY2(splash, qPrintable(component.errorString()));
        QVERIFY(splash->findChild<QObject *>(QStringLiteral("statusText")));
        auto *column = splash->findChild<QQuickItem *>(QStringLiteral("splashColumn"));
        QVERIFY(column);
        // Still 0 because no event loop has run since create(), so the opacity below is the
        // starting one.
        QCOMPARE(splash->property("logoT").toDouble(), 0.0);
        QVERIFY2(column->opacity() >= 0.25, qPrintable(QString::number(column->opacity())));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
