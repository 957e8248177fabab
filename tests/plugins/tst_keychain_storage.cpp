// The real secure storage against a Secret Service (run by with-keyring.sh
// inside a private D-Bus session with an unlocked keyring), and against no
// reachable store at all (run without a session bus).
#include <QCoreApplication>
#include <QCoroTask>
#include <QTest>
#include <QThread>

#include "keychain_secure_storage.h"
#include "keyring_lock.h"

namespace {
// Runs one storage call to its end; the text of what it threw, or none.
template <typename Call>
std::optional<QString> failureOf(Call call)
{
    auto run = [](Call inner) -> QCoro::Task<std::optional<QString>> {
        try {
            co_await inner();
        } catch (const SecureStorageError &error) {
            co_return QString::fromUtf8(error.what());
        }
        co_return std::nullopt;
    };
    return QCoro::waitFor(run(std::move(call)));
}

bool unreachableRun()
{
    return qEnvironmentVariableIsSet("ORVANE_KEYRING_UNREACHABLE");
}
}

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
        if (unreachableRun())
            QSKIP("this run has no keyring");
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
        if (unreachableRun())
            QSKIP("this run has no keyring");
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

    // The keyring's round trips do not wait for the calling thread: a read
    // started before that thread is kept busy is complete once it next runs
    // its events (the program's UI thread draws its first frames meanwhile).
    void readIsAnsweredWhileTheCallerIsBusy()
    {
        if (unreachableRun())
            QSKIP("this run has no keyring");
        KeychainSecureStorage storage(QStringLiteral("OrvaneTest"));
        QCoro::waitFor(storage.write("orvane_access_token", "token-busy"));
        std::optional<QString> read;
        bool done = false;
        auto reader = [&]() -> QCoro::Task<void> {
            read = co_await storage.read("orvane_access_token");
            done = true;
        };
        auto task = reader();
        QThread::msleep(500);
        for (int i = 0; i < 3 && !done; ++i)
            QCoreApplication::processEvents();
        QVERIFY(done);
        QCOMPARE(read, std::optional<QString>("token-busy"));
        QCoro::waitFor(storage.removeAll());
    }

    // Runs last: the collection stays locked.
    void lockedKeyringIsAFailureNotNoEntry()
    {
        if (unreachableRun())
            QSKIP("this run has no keyring");
        KeychainSecureStorage storage(QStringLiteral("OrvaneTest"));
        QCoro::waitFor(storage.write("orvane_access_token", "token-1"));
        QCoro::waitFor(storage.write("orvane_user_role", "DENTIST"));

        if (const QString refused = lockLoginKeyring(); !refused.isEmpty())
            QSKIP(qPrintable("the keyring could not be locked: " + refused));

        const auto readFailure = failureOf([&] { return storage.read("orvane_access_token"); });
        QVERIFY(readFailure);
        QVERIFY2(readFailure->contains("locked"), qPrintable(*readFailure));
        // A key that was never written is still told apart: it reads as none.
        QCOMPARE(QCoro::waitFor(storage.read("orvane_full_name")), std::optional<QString>());
        QVERIFY(failureOf([&] { return storage.remove("orvane_user_role"); }));
        QVERIFY(failureOf([&] { return storage.removeAll(); }));
        QVERIFY(failureOf([&] { return storage.write("orvane_user_id", "12"); }));
        // Nothing was deleted behind the failures: the entries are still held.
        QVERIFY(failureOf([&] { return storage.read("orvane_user_role"); }));
        QVERIFY(failureOf([&] { return storage.read("orvane_access_token"); }));
    }

    void unreachableStoreIsAFailure()
    {
        if (!unreachableRun())
            QSKIP("run by tst_keychain_storage_unreachable");
        KeychainSecureStorage storage(QStringLiteral("OrvaneTest"));
        QVERIFY(failureOf([&] { return storage.read("orvane_access_token"); }));
        QVERIFY(failureOf([&] { return storage.remove("orvane_access_token"); }));
        QVERIFY(failureOf([&] { return storage.removeAll(); }));
    }
};

QTEST_GUILESS_MAIN(TestKeychainStorage)
#include "tst_keychain_storage.moc"
