// The real secure storage against a Secret Service (run by with-keyring.sh
// inside a private D-Bus session with an unlocked keyring).
#include <QCoreApplication>
#include <QTest>
#include <QCoroTask>

#include "keychain_secure_storage.h"

class TestKeychainStorage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("ORVANE_SKIP_REASON"))
            QSKIP(qPrintable(qEnvironmentVariable("ORVANE_SKIP_REASON")));
    }

    void readWriteRemove()
    {
        KeychainSecureStorage storage(QStringLiteral("OrvaneTest"));
        QCOMPARE(QCoro::waitFor(storage.read("orvane_access_token")), std::optional<QString>());
        QCoro::waitFor(storage.write("orvane_access_token", "token-1"));
        QCoro::waitFor(storage.write("orvane_full_name", "د. سارة"));
        QCOMPARE(QCoro::waitFor(storage.read("orvane_access_token")), std::optional<QString>("token-1"));
        QCOMPARE(QCoro::waitFor(storage.read("orvane_full_name")), std::optional<QString>("د. سارة"));
        QCoro::waitFor(storage.write("orvane_access_token", "token-2"));
        QCOMPARE(QCoro::waitFor(storage.read("orvane_access_token")), std::optional<QString>("token-2"));
        QCoro::waitFor(storage.remove("orvane_access_token"));
        QCOMPARE(QCoro::waitFor(storage.read("orvane_access_token")), std::optional<QString>());
        QCOMPARE(QCoro::waitFor(storage.read("orvane_full_name")), std::optional<QString>("د. سارة"));
    }

    void removeAllClearsEveryKey()
    {
        KeychainSecureStorage storage(QStringLiteral("OrvaneTest"));
        QCoro::waitFor(storage.write("orvane_refresh_token", "r"));
        QCoro::waitFor(storage.write("orvane_user_role", "DENTIST"));
        QCoro::waitFor(storage.removeAll());
        for (const char *key : {"orvane_refresh_token", "orvane_user_role", "orvane_full_name"})
            QCOMPARE(QCoro::waitFor(storage.read(QString::fromLatin1(key))), std::optional<QString>());
        // A fresh instance sees the same (empty) store.
        KeychainSecureStorage again(QStringLiteral("OrvaneTest"));
        QCoro::waitFor(again.write("k", "v"));
        QCOMPARE(QCoro::waitFor(again.read("k")), std::optional<QString>("v"));
        QCoro::waitFor(again.removeAll());
    }
};

QTEST_GUILESS_MAIN(TestKeychainStorage)
#include "tst_keychain_storage.moc"
