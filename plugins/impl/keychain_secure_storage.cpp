#include "keychain_secure_storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QCoroSignal>

#include <qt6keychain/keychain.h>

namespace {
const QString indexKey = QStringLiteral("orvane.keys");

// Runs a prepared job and waits for it; the job deletes itself afterwards.
QCoro::Task<QKeychain::Job *> runJob(QKeychain::Job *job)
{
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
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
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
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
}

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
    co_await writeRaw(indexKey, QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(keys)).toJson(QJsonDocument::Compact)));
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
