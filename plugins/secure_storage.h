// Encrypted per-user key-value storage for the session's secrets. Values never
// touch a plain file. Failures are thrown as SecureStorageError.
#pragma once

#include <QObject>
#include <QString>
#include <optional>
#include <stdexcept>

#include <QCoro/QCoroTask>

#include "orvane_plugins_export.h"

class ORVANE_PLUGINS_EXPORT SecureStorageError : public std::runtime_error
{
public:
    explicit SecureStorageError(const QString &what) : std::runtime_error(what.toStdString()) {}
};

class ORVANE_PLUGINS_EXPORT SecureStorage : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *registrarName = "secure_storage";
    using QObject::QObject;

    // No entry is not a failure: it reads as std::nullopt. A locked or
    // unreachable store is one, and throws: it never reads as no entry.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Both throw unless what they remove is gone afterwards.
    virtual QCoro::Task<void> remove(QString key) = 0;
    // Removes every key this application wrote.
    virtual QCoro::Task<void> removeAll() = 0;
};
