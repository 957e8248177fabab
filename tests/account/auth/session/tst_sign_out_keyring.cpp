// Sign-out against the real secure storage with the keyring locked (run by
// with-keyring.sh): the on-screen session and the cache box go, the stored
// session is owed a wipe, and the next start signs nobody back in.
#include <QTest>

#include "account/auth/auth_notifier.h"
#include "core/app_scope.h"
#include "keychain_secure_storage.h"
#include "keyring_lock.h"
#include "net/api_client.h"
#include "net/session_store.h"
#include "net/startup_storage.h"
#include "plugin_registry.h"
#include "session_environment.h"
#include "task_outcome.h"
#include "ui/snack_bar.h"

class TestSignOutKeyring : public QObject
{
    Q_OBJECT
    SessionEnvironment env;

    AppScope &scope() { return AppScope::instance(); }

    // A fresh process as far as the session goes: the real secure storage,
    // the shared client, and start-up storage run on the wrapper's HOME.
    StartupStorage &start()
    {
        if (!env.start())
            qFatal("the fake backend did not start");
        PluginRegistry::instance().add(QString::fromLatin1(SecureStorage::registrarName),
                                       std::make_unique<KeychainSecureStorage>(QStringLiteral("OrvaneSessionTest")));
        scope().install(
            std::make_shared<ApiClient>(ApiClientConfig{env.backend->baseUrl().toString(), std::nullopt, {}}));
        env.backend->on("GET", "/api/profile/", ScriptedReply::json(200, R"({"id":12,"full_name":"Nada"})"));
        auto &startup = scope().get<StartupStorage>();
        QCoro::waitFor(startup.initStartupStorage());
        return startup;
    }

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("ORVANE_SKIP_REASON"))
            QSKIP(qPrintable(qEnvironmentVariable("ORVANE_SKIP_REASON")));
    }

    void lockedKeyringSignOutIsReportedAndFinishedLater()
    {
        StartupStorage &startup = start();
        QCOMPARE(startup.status(), StartupStorage::Status::Ready);
        QVERIFY(settle(saveSession("access-1", "Nada", "refresh-1", "DENTIST", "12")));
        startup.cacheBox().put(QStringLiteral("live_queue_cache"), Json::array({Json{{"patient", "Omar"}}}));
        AuthNotifier &notifier = scope().get<AuthNotifier>();
        QTRY_VERIFY(notifier.state().isAuthenticated);

        if (const QString refused = lockLoginKeyring(); !refused.isEmpty())
            QSKIP(qPrintable("the keyring could not be locked: " + refused));
        QCOMPARE(settle(notifier.signOutTask()).value, std::optional<bool>(false));
        QVERIFY(!notifier.state().hasUser());
        QVERIFY(!hasAccessToken());
        QVERIFY(!notifier.state().errorText().isEmpty());
        QCOMPARE(scope().get<SnackBar>().colour(), SnackBar::errorColour());
        QCOMPARE(startup.cacheBox().keys(), QStringList{QString::fromLatin1(sessionkeys::wipePending)});

        env.stop();
        StartupStorage &restarted = start();
        QCOMPARE(restarted.status(), StartupStorage::Status::Failed);
        QCOMPARE(restarted.failedStep(), StartupStorage::FailedStep::SecureStorage);
        QVERIFY(!hasAccessToken());
        env.stop();
    }
};

QTEST_MAIN(TestSignOutKeyring)
#include "tst_sign_out_keyring.moc"
