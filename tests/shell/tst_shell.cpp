// Start-up and the root application: the gate, the saved language across
// restarts, the failure page, editions, the required-field check and the
// snack-bar service.
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>

#include <QCoro/QCoroTask>

#include "core/app_scope.h"
#include "fake_plugins.h"
#include "net/box_store.h"
#include "net/cache_box_access.h"
#include "net/session_token_holder.h"
#include "net/startup_storage.h"
#include "plugin_registry.h"
#include "ui/app_fonts.h"
#include "ui/brand_config.h"
#include "ui/locale_notifier.h"
#include "ui/overlays.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

// Records whether the application's tree was mirrored when the gate built it.
class BuildRecorder : public QObject
{
    Q_OBJECT
public:
    // Not owned. RootRun sets it before connecting loaded(), because record() reads it without a
    // check.
    QObject *loader = nullptr;
    // Empty means nothing was built yet, which differs from built but not mirrored. Tests wait for
    // has_value() before they read it.
    std::optional<bool> mirroredWhenBuilt;
public slots:
    // Keeps the first answer only: a later load or a language toggle does not overwrite it. A load
    // without an item leaves it empty.
    void record()
    {
        if (auto *item = loader->property("item").value<QQuickItem *>(); item && !mirroredWhenBuilt)
            mirroredWhenBuilt = item->property("mirrored").toBool();
    }
};

namespace {
// One run of the program's root: an engine and a window holding RootApp.
struct RootRun {
    std::unique_ptr<QQuickWindow> window = std::make_unique<QQuickWindow>();
    std::unique_ptr<QQmlEngine> engine = std::make_unique<QQmlEngine>();
    // Owned by this struct and deleted in the destructor. Null when the QML could not be built.
    QQuickItem *root = nullptr;
    BuildRecorder built;

    // Creates the root in two steps, so that the recorder is connected between beginCreate() and
    // completeCreate(). If the QML fails to build, it logs the errors and leaves root null with
    // the window unshown, which is why some tests check run.root first.
    RootRun()
    {
        engine->addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        window->resize(1200, 800);
        QQmlComponent component(engine.get());
        component.setData("import app\nRootApp {}\n", QUrl());
        QObject *created = component.beginCreate(engine->rootContext());
        root = qobject_cast<QQuickItem *>(created);
        if (!root) {
            qWarning().noquote() << component.errorString();
            return;
        }
        // This sets the visual parent only, which puts the item in the window but does not hand
        // over ownership.
        root->setParentItem(window->contentItem());
        // Watch the gate before start-up runs (it may finish within completeCreate).
        built.loader = root->findChild<QObject *>(QStringLiteral("application"));
        // Connected by name because the loader is known here only as a plain QObject.
        QObject::connect(built.loader, SIGNAL(loaded()), &built, SLOT(record()));
        component.completeCreate();
        window->show();
    }
    // The root goes first, while the engine and window it depends on still exist, then the engine,
    // then the window. The members' own reverse order would not delete root, which is a raw
    // pointer.
    ~RootRun()
    {
        delete root;
        engine.reset();
        window.reset();
    }

    // Null until the gate has loaded the application, so tests poll it to wait for start-up and
    // check it for null after a failure.
    QQuickItem *applicationItem() const
    {
        return built.loader ? built.loader->property("item").value<QQuickItem *>() : nullptr;
    }
    // Looks the loader up on each call and needs a root that was built. Null as long as no failure
    // page is loaded.
    QQuickItem *failurePage() const
    {
        auto *loader = root->findChild<QObject *>(QStringLiteral("startupFailure"));
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }
};
}

// Runs the root application, or single services of it, with a new home folder for each test. The
// services live in the AppScope singleton and outlast a RootRun, so they have to be cleared
// between runs, or one run's language and token would reach the next.
class TestShell : public QObject
{
    Q_OBJECT
private slots:
    // When set, this variable takes precedence over HOME for finding configuration, so the
    // temporary home set in init() would not fully apply.
    void initTestCase() { qunsetenv("XDG_CONFIG_HOME"); }

    // Runs before each test and each data row. Assigning m_home deletes the previous folder, and
    // HOME points to the new one before the plugins are installed.
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toUtf8());
        m_fakes = installFakePlugins();
    }

    // Runs after a failed test too. The test's local RootRun is already gone by then, so the QML
    // objects are destroyed before the services they use.
    void cleanup() { AppScope::instance().clear(); }

    void firstRunIsArabicRightToLeft()
    {
        // Makes the later check of the box file meaningful: start-up itself must have created the
        // folder.
        QVERIFY(!QDir(m_home->filePath("Documents")).exists());
        RootRun run;
        QVERIFY(run.root);
        // Reads the value recorded at build time rather than the present one, so a tree built
        // left-to-right and mirrored afterwards would fail.
        QTRY_VERIFY(run.built.mirroredWhenBuilt.has_value());
        QVERIFY(*run.built.mirroredWhenBuilt);
        QCOMPARE(localeProvider().code(), QStringLiteral("ar"));
        QCOMPARE(run.root->property("title").toString(), QStringLiteral("Orvane 360"));
        // The store is rooted in Documents itself, which was created.
        QVERIFY(QFile::exists(m_home->filePath("Documents/orvane_cache_box.sqlite")));
        // Compares addresses: both services must hand out the same Box object, not two boxes on
        // one file.
        QCOMPARE(AppScope::instance().get<CacheBoxAccess>().cacheBox(),
                 &AppScope::instance().get<StartupStorage>().cacheBox());
        QVERIFY(!run.failurePage());
        // No stored token: the holder stays empty.
        QVERIFY(!AppScope::instance().get<SessionTokenHolder>().token().has_value());
        // Qt's own Arabic texts for the standard buttons are in force.
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        // Checks that the text was translated and begins with an Arabic letter, without fixing the
        // exact wording Qt uses.
        QVERIFY2(cancel != u"Cancel" && cancel.front().script() == QChar::Script_Arabic, qPrintable(cancel));
    }

    // QML reaches the scope's own services, so C++ notifiers and screens
    // share one snack bar, one set of overlays and one language.
    void qmlSeesScopeServices()
    {
        RootRun run;
        QTRY_VERIFY(run.applicationItem());
        QQmlComponent component(run.engine.get());
        // The order of the names here must match the order of the pointers in expected, as the two
        // lists are compared by index.
        component.setData("import QtQml\nimport app\nQtObject { property var services: "
                          "[SnackBar, Overlays, AppLocale, StartupStorage, Brand, AppFonts] }\n",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        const QVariantList services = object->property("services").toList();
        auto &scope = AppScope::instance();
        const QList<QObject *> expected{&scope.get<SnackBar>(),       &scope.get<Overlays>(),
                                        &scope.get<LocaleNotifier>(), &scope.get<StartupStorage>(),
                                        &scope.get<Brand>(),          &scope.get<AppFonts>()};
        // Checked before the loop, which indexes services up to the size of expected.
        QCOMPARE(services.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(services[i].value<QObject *>(), expected[i]);
    }

    void storedTokenIsRead()
    {
        // Stored before RootRun is built, since start-up is what reads the token.
        m_fakes.secureStorage->values.insert(QStringLiteral("orvane_access_token"), QStringLiteral("tok-123"));
        RootRun run;
        QTRY_VERIFY(run.applicationItem());
        QCOMPARE(AppScope::instance().get<SessionTokenHolder>().token(), std::optional<QString>(u"tok-123"_qs));
    }

    // A toggle switches at once and is saved; a restart of the start-up
    // against the same folder builds its first tree in English.
    void toggleThenRestartStartsInEnglish()
    {
        {
            // The inner block ends the first run, with its window and engine, before the scope is
            // cleared below.
            RootRun run;
            QTRY_VERIFY(run.applicationItem());
            QVERIFY(run.applicationItem()->property("mirrored").toBool());
            // The checks that follow do not wait, so the new code, the mirroring, Qt's own texts
            // and the saved value must all have changed when this call returns.
            localeProvider().toggleLocale();
            QCOMPARE(localeProvider().code(), QStringLiteral("en"));
            QVERIFY(!run.applicationItem()->property("mirrored").toBool());
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
            const auto saved = AppScope::instance().get<StartupStorage>().cacheBox().get("orvane_app_locale");
            // A missing value becomes a null Json, which is unequal to "en", so nothing saved
            // fails here as well.
            QVERIFY(saved.value_or(Json()) == Json("en"));
        }
        // Without this the second run would get the same LocaleNotifier, still in English, and the
        // test would pass without reading the saved value. HOME stays the same, so the new
        // services open the same file.
        AppScope::instance().clear();

        RootRun second;
        QTRY_VERIFY(second.built.mirroredWhenBuilt.has_value());
        QVERIFY(!*second.built.mirroredWhenBuilt);
        QCOMPARE(localeProvider().code(), QStringLiteral("en"));
        localeProvider().toggleLocale();
        QVERIFY(AppScope::instance().get<StartupStorage>().cacheBox().get("orvane_app_locale").value_or(Json())
                == Json("ar"));
        QVERIFY(second.applicationItem()->property("mirrored").toBool());
    }

    // What the saved value does to the state, what is shown, and where the
    // next toggle goes.
    void savedLanguage_data()
    {
        // savedJson is raw JSON, where an empty string means nothing is stored. state is the code
        // the notifier holds, shown is the one it displays, and these can differ.
        QTest::addColumn<QString>("savedJson");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterToggle");
        QTest::newRow("nothing saved") << ""
                                       << "ar"
                                       << "ar"
                                       << "en";
        QTest::newRow("en") << R"("en")"
                            << "en"
                            << "en"
                            << "ar";
        QTest::newRow("ar") << R"("ar")"
                            << "ar"
                            << "ar"
                            << "en";
        // This stores a JSON text of length zero, unlike the first row, which stores nothing. Both
        // start in Arabic.
        QTest::newRow("empty text ignored") << R"("")"
                                            << "ar"
                                            << "ar"
                                            << "en";
        // The toggle goes by the held code: "ar" leads to "en" and another code to "ar". So "fr"
        // is held, Arabic is shown, and the first toggle gives "ar", with Arabic shown before and
        // after.
        QTest::newRow("unknown code kept, Arabic shown") << R"("fr")"
                                                         << "fr"
                                                         << "ar"
                                                         << "ar";
        QTest::newRow("region code is not en") << R"("en_US")"
                                               << "en_US"
                                               << "ar"
                                               << "ar";
        // A JSON number is treated as if nothing were saved, so the next toggle goes to "en".
        QTest::newRow("not a text") << "5"
                                    << "ar"
                                    << "ar"
                                    << "en";
    }
    void savedLanguage()
    {
        QFETCH(QString, savedJson);
        QFETCH(QString, state);
        QFETCH(QString, shown);
        QFETCH(QString, afterToggle);
        // Works on the box directly, without start-up or QML. The store is declared before the
        // notifier, which keeps using its box, and so outlives it.
        BoxStore store(m_home->filePath("boxes"));
        Box &box = store.openBox("orvane_cache_box");
        if (!savedJson.isEmpty())
            box.put("orvane_app_locale", Json::parse(savedJson.toStdString()));

        LocaleNotifier notifier(&box);
        QCOMPARE(notifier.stateCode(), state);
        QCOMPARE(notifier.code(), shown);
        QCOMPARE(notifier.isArabic(), shown == u"ar");
        QCOMPARE(notifier.drawerEdge(), shown == u"ar" ? Qt::RightEdge : Qt::LeftEdge);

        // Attached after construction, so only the toggle's signal is counted. One signal is
        // expected even in the "fr" row, where the shown language stays Arabic.
        QSignalSpy changed(&notifier, &LocaleNotifier::localeChanged);
        notifier.toggleLocale();
        QCOMPARE(notifier.stateCode(), afterToggle);
        QVERIFY(box.get("orvane_app_locale").value_or(Json()) == Json(afterToggle.toStdString()));
        QCOMPARE(changed.count(), 1);
    }

    // Start-up stops at the step that failed and the window names it.
    void startupFailure_data()
    {
        // Each row gives the key for the damage to do, the step expected to report it and the
        // English sentence expected on the page.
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
            // With a file in its place, Documents cannot serve as a folder, so start-up must stop
            // before it gets to the box.
            QFile file(m_home->filePath("Documents"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (breakWhat == u"box") {
            QVERIFY(QDir(m_home->path()).mkpath("Documents"));
            QFile file(m_home->filePath("Documents/orvane_cache_box.sqlite"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Fills the box file with bytes that are no SQLite header. The folder is made first so
            // that the Documents step succeeds and the failure falls on the box.
            file.write(QByteArray(4096, 'x'));
        } else if (breakWhat == u"secure") {
            m_fakes.secureStorage->failReads = true;
        } else {
            // Takes away the whole plugin instead of making its reads fail. The expected step and
            // sentence are the same as for "secure".
            PluginRegistry::instance().remove("secure_storage");
        }

        RootRun run;
        auto &storage = AppScope::instance().get<StartupStorage>();
        QTRY_COMPARE(storage.status(), StartupStorage::Status::Failed);
        QCOMPARE(storage.failedStep(), step);
        QVERIFY(!storage.failureDetail().isEmpty());
        // Waited for separately, as the page may load after the status has changed. The
        // application must not have been built beside it.
        QTRY_VERIFY(run.failurePage());
        QVERIFY(!run.applicationItem());
        auto *english = run.failurePage()->findChild<QObject *>("failureEnglish");
        QVERIFY(english);
        QVERIFY2(english->property("text").toString().endsWith(englishText),
                 qPrintable(english->property("text").toString()));
        QVERIFY(!run.failurePage()->findChild<QObject *>("failureArabic")->property("text").toString().isEmpty());
        // Without a token read nothing was put in the holder.
        QVERIFY(!AppScope::instance().get<SessionTokenHolder>().token().has_value());
    }

    void flavor_data()
    {
        // An edition containing "standard" in either case gives orvane, and so does the whole word
        // "orvane" in either case. Everything else in the table gives orvane360, including the
        // empty text and "orvane " with a blank, since the text is not trimmed.
        QTest::addColumn<QString>("edition");
        QTest::addColumn<FlavorType>("expected");
        QTest::newRow("standard") << "standard" << FlavorType::orvane;
        QTest::newRow("mixed-case Standard inside") << "My-STANDARD-build" << FlavorType::orvane;
        QTest::newRow("ORVANE") << "ORVANE" << FlavorType::orvane;
        QTest::newRow("orvane-360") << "orvane-360" << FlavorType::orvane360;
        QTest::newRow("orvane360") << "orvane360" << FlavorType::orvane360;
        QTest::newRow("empty") << "" << FlavorType::orvane360;
        QTest::newRow("other word") << "clinic" << FlavorType::orvane360;
        QTest::newRow("orvane with blank") << "orvane " << FlavorType::orvane360;
    }
    void flavor()
    {
        QFETCH(QString, edition);
        QFETCH(FlavorType, expected);
        QCOMPARE(resolveFlavor(edition), expected);
    }

    void brandConfigs()
    {
        // This build sets the edition to orvane360.
        QCOMPARE(brandConfigProvider().flavor, FlavorType::orvane360);
        // Compares addresses: the provider returns a reference to the shared enterprise
        // configuration, not a copy with equal values.
        QCOMPARE(&brandConfigProvider(), &BrandConfig::enterprise());
        QCOMPARE(BrandConfig::enterprise().nameEn, QStringLiteral("Orvane 360"));
        QCOMPARE(BrandConfig::enterprise().accentColor, QColor("#10B981"));
        QCOMPARE(BrandConfig::standard().nameEn, QStringLiteral("Orvane"));
        QCOMPARE(BrandConfig::standard().logoAsset, QStringLiteral("assets/logos/logo2.png"));
        QCOMPARE(BrandConfig::standard().darkColor, QColor("#0C4A6E"));
        QCOMPARE(flavorTypeText(FlavorType::orvane360), QStringLiteral("FlavorType.orvane360"));
    }

    void requiredField_data()
    {
        // expected is the error text to show, or an empty optional when the field is acceptable.
        // Text made up of blanks counts as missing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("blanks, Arabic") << "   " << true << std::optional<QString>(u"مطلوب"_qs);
        QTest::newRow("blanks, English") << "   " << false << std::optional<QString>(u"Required"_qs);
        QTest::newRow("empty") << "" << false << std::optional<QString>(u"Required"_qs);
        // One letter is enough: the blanks around it do not matter and there is no error text in
        // either language.
        QTest::newRow("letter with blanks") << " a " << true << std::optional<QString>();
    }
    void requiredField()
    {
        QFETCH(QString, text);
        QFETCH(bool, arabic);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(requiredFieldValidator(text, arabic), expected);
    }

    // The splash's first frame already shows its logo and texts: they are
    // built with it, and their entrance starts from a low opacity, not 0.
    void splashShowsItsContentInItsFirstFrame()
    {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        QQmlComponent component(&engine);
        component.setData("import app\nSplashScreen {}\n", QUrl());
        // Declared after the engine, so the splash is destroyed before the engine it was built in.
        std::unique_ptr<QObject> splash(component.create());
        QVERIFY2(splash, qPrintable(component.errorString()));
        QVERIFY(splash->findChild<QObject *>(QStringLiteral("statusText")));
        auto *column = splash->findChild<QQuickItem *>(QStringLiteral("splashColumn"));
        QVERIFY(column);
        // The entrance has not advanced, as nothing has run the event loop. The opacity checked
        // next is therefore the one the first frame starts with.
        QCOMPARE(splash->property("logoT").toDouble(), 0.0);
        QVERIFY2(column->opacity() >= 0.25, qPrintable(QString::number(column->opacity())));
    }

    // The snack-bar host is built after the first screen is shown: a
    // message given before then is drawn once it is, not lost.
    void snackBarGivenBeforeItsHostIsDrawn()
    {
        RootRun run;
        QVERIFY(run.root);
        // Given to the scope's own SnackBar, which is the one QML uses, before this test has
        // waited for any screen.
        AppScope::instance().get<SnackBar>().showSuccess(QStringLiteral("saved"));
        QTRY_VERIFY(run.applicationItem());
        auto *loader = run.root->findChild<QObject *>(QStringLiteral("snackBarHost"));
        QVERIFY(loader);
        // Two waits: first for the host to be loaded, then for it to open with the message that
        // was already there.
        QTRY_VERIFY(loader->property("item").value<QObject *>());
        QTRY_VERIFY(loader->property("item").value<QObject *>()->property("opened").toBool());
    }

    // Messages are shown one after another, each for its own time; one with
    // an action waits for the action or a swipe.
    void snackBarQueue()
    {
        // A separate instance, so this queue shares nothing with the scope's own snack bar.
        SnackBar bar(AppScope::instance());
        bar.showSuccess("saved");
        QVERIFY(bar.showing());
        QCOMPARE(bar.colour(), QColor("#10B981"));
        QCOMPARE(bar.durationMs(), 4000);
        bar.showError("failed");
        // The second message is queued behind the first and does not replace it. dismiss() then
        // moves on to the next one, or leaves nothing showing when the queue is empty.
        QCOMPARE(bar.text(), QStringLiteral("saved"));
        bar.dismiss();
        QCOMPARE(bar.text(), QStringLiteral("failed"));
        QCOMPARE(bar.colour(), QColor("#EF4444"));
        bar.dismiss();
        QVERIFY(!bar.showing());

        // Lasts 30 ms and is not dismissed by hand, so the next message can only appear once this
        // one's own time has run out.
        bar.show("short", QColor("#EF4444"), 30);
        int actions = 0;
        bar.showWithAction("registered", QColor("#10B981"), "Open", [&actions] { ++actions; });
        QTRY_COMPARE(bar.text(), QStringLiteral("registered"));
        // Zero stands for no time limit: a message with an action stays until it is answered or
        // dismissed.
        QCOMPARE(bar.durationMs(), 0);
        // More than three times the 30 ms of the message before, so a timer left over from it
        // would have closed this one by now.
        QTest::qWait(100);
        QVERIFY(bar.showing());
        // Runs the callback once and closes the message, so no separate dismiss() is needed.
        bar.triggerAction();
        QCOMPARE(actions, 1);
        QVERIFY(!bar.showing());

        bar.showWithAction("again", QColor("#10B981"), "Open", [&actions] { ++actions; });
        // Dismissing drops the action without running it, so the count stays at 1 from the earlier
        // message.
        bar.dismiss();
        QCOMPARE(actions, 1);
        QVERIFY(!bar.showing());
    }

private:
    // Created anew in init(). The folder and the box files in it are removed when this is replaced
    // or destroyed.
    std::unique_ptr<QTemporaryDir> m_home;
    // Gives tests access to the installed fakes. Changes meant for start-up, such as a stored
    // token or failing reads, must be made before RootRun is built.
    FakePlugins m_fakes;
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
