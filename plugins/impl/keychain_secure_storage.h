// Secure storage on the operating system's credential store through
// qtkeychain (the Secret Service on Linux, the Credential Store on Windows).
// A locked or unreachable store is a failure, never "no entry": qtkeychain
// answers a read of an entry in a locked Secret Service collection with
// EntryNotFound and a delete of it with success, so on Linux both answers are
// checked against the Secret Service itself. Every job runs on one keychain
// thread of the process; the calls resume on the caller's thread.
#pragma once

#include "secure_storage.h"

class KeychainSecureStorage : public SecureStorage
{
    Q_OBJECT
public:
    // `service` names the application's entries in the credential store.
    explicit KeychainSecureStorage(QString service = QStringLiteral("Orvane"), QObject *parent = nullptr);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;
    QCoro::Task<void> removeAll() override;

private:
    // The credential store cannot list entries, so the keys written are kept
    // in an index entry of their own; "delete all" walks it.
    QCoro::Task<QStringList> readIndex();
    QCoro::Task<void> writeIndex(QStringList keys);
    QCoro::Task<std::optional<QString>> readRaw(QString key);
    QCoro::Task<void> writeRaw(QString key, QString value);
    QCoro::Task<void> removeRaw(QString key);
    // True when the store still holds an entry under `key` that qtkeychain
    // could not reach (a locked collection). Throws when the store does not
    // answer.
    QCoro::Task<bool> heldOutOfReach(QString key);

    QString m_service;
};
