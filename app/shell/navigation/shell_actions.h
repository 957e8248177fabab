// What the shell's top bar needs beside navigation and the emergency call
// (ui/emergency_call.h): the avatar's picture address. QML: the
// `ShellActions` singleton.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>
#include <optional>

#include "account/auth/auth_state.h"

class AppScope;

// None without a picture (or with one that serviceAddress refuses, such as
// plain http from elsewhere); an https address as it is; a path on the
// backend percent-encoded and joined to `baseUrl` with exactly one slash
// between them.
std::optional<QString> shellAvatarUrl(const UserProfile &user, const QString &baseUrl);
std::optional<QString> shellAvatarUrl(const UserProfile &user);

class ShellActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ShellActions(AppScope &) {}
    static ShellActions *create(QQmlEngine *engine, QJSEngine *js);

    // The empty text when the user has no picture.
    Q_INVOKABLE QString avatarUrl(const UserProfile &user) const { return shellAvatarUrl(user).value_or(QString()); }
};
