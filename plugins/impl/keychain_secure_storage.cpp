#include "keychain_secure_storage.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPromise>
#include <QThread>
#include <memory>

#include <QCoroFuture>

#include <qt6keychain/keychain.h>

#ifdef ORVANE_SECRET_SERVICE
#include <QCoroDBus>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingReply>
#endif

namespace {
const QString indexKey = QStringLiteral("orvane.keys");
const QString lockedText = QStringLiteral("the keyring is locked");

// The one thread every keychain job runs on, for the whole process. qtkeychain
// hands the Secret Service's replies to the thread that started a job; on the
// UI thread each of them waited for the frames drawn meanwhile, which at
// start-up made one read of the token take several times its own length. Its
// jobs also start one at a time from a queue that stays on the thread of the
// first job, so every job must start on this same thread.
class KeychainThread
{
public:
    KeychainThread()
    {
        m_thread.setObjectName(QStringLiteral("keychain"));
        m_thread.start();
    }
    ~KeychainThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    QThread *thread() { return &m_thread; }

private:
    QThread m_thread;
};

QThread *keychainThread()
{
    static KeychainThread keychain;
    return keychain.thread();
}

// Runs a prepared job on the keychain thread and waits for it there; the
// caller resumes on its own thread and reads the job's outcome, then deletes
// it with deleteLater (the job lives on the keychain thread).
QCoro::Task<QKeychain::Job *> runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    auto finished = std::make_shared<QPromise<void>>();
    finished->start();
    const QFuture<void> done = finished->future();
    QObject::connect(job, &QKeychain::Job::finished, job, [finished] { finished->finish(); });
    job->moveToThread(keychainThread());
    QMetaObject::invokeMethod(job, &QKeychain::Job::start, Qt::QueuedConnection);
    co_await done;
    co_return job;
}
}

KeychainSecureStorage::KeychainSecureStorage(QString service, QObject *parent)
    : SecureStorage(parent), m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::readRaw(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    co_await runJob(job);
    const auto error = job->error();
    const QString text = job->textData();
    const QString message = job->errorString();
    job->deleteLater();
    if (error == QKeychain::EntryNotFound) {
        if (co_await heldOutOfReach(key))
            throw SecureStorageError(lockedText + QStringLiteral(": ") + key + QStringLiteral(" could not be read"));
        co_return std::nullopt;
    }
    if (error != QKeychain::NoError)
        throw SecureStorageError(message);
    co_return text;
}

QCoro::Task<void> KeychainSecureStorage::writeRaw(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    co_await runJob(job);
    const auto error = job->error();
    const QString message = job->errorString();
    job->deleteLater();
    if (error != QKeychain::NoError)
        throw SecureStorageError(message);
}

QCoro::Task<void> KeychainSecureStorage::removeRaw(QString key)
{
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    co_await runJob(job);
    const auto error = job->error();
    const QString message = job->errorString();
    job->deleteLater();
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        throw SecureStorageError(message);
    if (co_await heldOutOfReach(key))
        throw SecureStorageError(lockedText + QStringLiteral(": ") + key + QStringLiteral(" was not deleted"));
}

#ifdef ORVANE_SECRET_SERVICE
QCoro::Task<bool> KeychainSecureStorage::heldOutOfReach(QString key)
{
    using Attributes = QMap<QString, QString>;
    using Paths = QList<QDBusObjectPath>;
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return false;
    // The attributes qtkeychain files its entries under.
    const Attributes attributes{{QStringLiteral("server"), m_service}, {QStringLiteral("user"), key}};
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    constexpr int answerWithinMs = 5000;
    QDBusPendingReply<Paths, Paths> reply = co_await bus.asyncCall(search, answerWithinMs);
    if (reply.isError()) {
        const QString name = reply.error().name();
        // No Secret Service on this bus: qtkeychain keeps its entries
        // elsewhere, and its own answer stands.
        if (name == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown")
            || name == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner"))
            co_return false;
        throw SecureStorageError(QStringLiteral("the keyring did not answer: ") + reply.error().message());
    }
    co_return !reply.argumentAt<0>().isEmpty() || !reply.argumentAt<1>().isEmpty();
}
#else
QCoro::Task<bool> KeychainSecureStorage::heldOutOfReach(QString)
{
    // The Credential Store has no locked state: its "not found" is the truth.
    co_return false;
}
#endif

QCoro::Task<QStringList> KeychainSecureStorage::readIndex()
{
    const auto raw = co_await readRaw(indexKey);
    QStringList keys;
    if (raw)
        for (const auto &value : QJsonDocument::fromJson(raw->toUtf8()).array())
            keys.append(value.toString());
    co_return keys;
}

QCoro::Task<void> KeychainSecureStorage::writeIndex(QStringList keys)
{
    if (keys.isEmpty()) {
        co_await removeRaw(indexKey);
        co_return;
    }
    co_await writeRaw(
        indexKey, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact)));
}

QCoro::Task<std::optional<QString>> KeychainSecureStorage::read(QString key)
{
    co_return co_await readRaw(key);
}

QCoro::Task<void> KeychainSecureStorage::write(QString key, QString value)
{
    // The index is written first: a key that is stored but not indexed could
    // never be removed by removeAll.
    auto keys = co_await readIndex();
    if (!keys.contains(key)) {
        keys.append(key);
        co_await writeIndex(keys);
    }
    co_await writeRaw(key, value);
}

QCoro::Task<void> KeychainSecureStorage::remove(QString key)
{
    co_await removeRaw(key);
    auto keys = co_await readIndex();
    if (keys.removeAll(key) > 0)
        co_await writeIndex(keys);
}

QCoro::Task<void> KeychainSecureStorage::removeAll()
{
    const auto keys = co_await readIndex();
    for (const auto &key : keys)
        co_await removeRaw(key);
    co_await removeRaw(indexKey);
}
