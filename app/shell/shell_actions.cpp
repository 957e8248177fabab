/*
 * Turns a user's stored picture text into a loadable address, and forwards the emergency call and
 * the QML singleton to shared helpers. The overload without a base supplies the resolved one; the
 * other works from its arguments alone.
 */
#include "shell_actions.h"

#include "core/app_scope.h"
#include "net/build_environment.h"
#include "net/client_links.h"

std::optional<QString> shellAvatarUrl(const UserProfile &user, const QString &baseUrl)
{
    const QString picture = user.profilePictureText().trimmed();
    if (picture.isEmpty())
        return std::nullopt;
    if (picture.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || picture.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return picture;
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    qsizetype start = 0;
    while (start < picture.size() && picture[start] == QLatin1Char('/'))
        ++start;
    // Both sides were stripped at the join, so exactly one slash remains: base "host//" and
    // picture "/a.png" give "host/a.png".
    return base + QLatin1Char('/') + picture.mid(start);
}

std::optional<QString> shellAvatarUrl(const UserProfile &user)
{
    return shellAvatarUrl(user, resolveBaseUrl());
}

void callEmergencyNumber()
{
    launchClientLink(QUrl(QString::fromLatin1(emergencyNumberUrl)));
}

ShellActions *ShellActions::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ShellActions>(engine, js);
}
