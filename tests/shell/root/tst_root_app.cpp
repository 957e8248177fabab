// The root application: the gate builds the first tree in the saved
// language once start-up has read the stored token, a toggle is saved across
// restarts, QML reaches the scope's services, and a message given before the
// snack-bar host is built is drawn once it is.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include "core/app_scope.h"
#include "home_test.h"
#include "net/cache_box_access.h"
#include "net/session_token_holder.h"
#include "net/startup_storage.h"
#include "root_run.h"
#include "ui/app_fonts.h"
#include "ui/brand_config.h"
#include "ui/locale_notifier.h"
#include "ui/overlays.h"
#include "ui/snack_bar.h"

class TestRootApp : public HomeTest
{
    Q_OBJECT
private slots:
    void firstRunIsArabicRightToLeft()
    {
        QVERIFY(!QDir(m_home->filePath("Documents")).exists());
        RootRun run;
        QVERIFY(run.root);
        QTRY_VERIFY(run.built.mirroredWhenBuilt.has_value());
        QVERIFY(*run.built.mirroredWhenBuilt);
        QCOMPARE(localeProvider().code(), QStringLiteral("ar"));
        QCOMPARE(run.root->property("title").toString(), QStringLiteral("Orvane 360"));
        // The store is rooted in Documents itself, which was created.
        QVERIFY(QFile::exists(m_home->filePath("Documents/orvane_cache_box.sqlite")));
        QCOMPARE(AppScope::instance().get<CacheBoxAccess>().cacheBox(),
                 &AppScope::instance().get<StartupStorage>().cacheBox());
        QVERIFY(!run.failurePage());
        // No stored token: the holder stays empty.
        QVERIFY(!AppScope::instance().get<SessionTokenHolder>().token().has_value());
        // Qt's own Arabic texts for the standard buttons are in force.
        const QString cancel = QCoreApplication::translate("QPlatformTheme", "Cancel");
        QVERIFY2(cancel != u"Cancel" && cancel.front().script() == QChar::Script_Arabic, qPrintable(cancel));
    }

    // QML reaches the scope's own services, so C++ notifiers and screens
    // share one snack bar, one set of overlays and one language.
    void qmlSeesScopeServices()
    {
        RootRun run;
        QTRY_VERIFY(run.applicationItem());
        QQmlComponent component(run.engine.get());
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
        QCOMPARE(services.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(services[i].value<QObject *>(), expected[i]);
    }

    void storedTokenIsRead()
    {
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
            RootRun run;
            QTRY_VERIFY(run.applicationItem());
            QVERIFY(run.applicationItem()->property("mirrored").toBool());
            localeProvider().toggleLocale();
            QCOMPARE(localeProvider().code(), QStringLiteral("en"));
            QVERIFY(!run.applicationItem()->property("mirrored").toBool());
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
            const auto saved = AppScope::instance().get<StartupStorage>().cacheBox().get("orvane_app_locale");
            QVERIFY(saved.value_or(Json()) == Json("en"));
        }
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

    // The snack-bar host is built after the first screen is shown: a
    // message given before then is drawn once it is, not lost.
    void snackBarGivenBeforeItsHostIsDrawn()
    {
        RootRun run;
        QVERIFY(run.root);
        AppScope::instance().get<SnackBar>().showSuccess(QStringLiteral("saved"));
        QTRY_VERIFY(run.applicationItem());
        auto *loader = run.root->findChild<QObject *>(QStringLiteral("snackBarHost"));
        QVERIFY(loader);
        QTRY_VERIFY(loader->property("item").value<QObject *>());
        QTRY_VERIFY(loader->property("item").value<QObject *>()->property("opened").toBool());
    }
};

QTEST_MAIN(TestRootApp)
#include "tst_root_app.moc"
