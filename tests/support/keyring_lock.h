// Locks the login collection of the Secret Service that with-keyring.sh
// started, as a user's session locking does. It cannot be unlocked again
// without a prompt, so a test locks it last.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QString>

// The empty text when locked, else why it could not be.
inline QString lockLoginKeyring()
{
    QDBusMessage lock = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    lock << QVariant::fromValue(
        QList<QDBusObjectPath>{QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))});
    const QDBusMessage answer = QDBusConnection::sessionBus().call(lock);
    return answer.type() == QDBusMessage::ErrorMessage ? answer.errorMessage() : QString();
}
