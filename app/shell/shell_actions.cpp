#include "shell_actions.h"

#include "app_scope.h"
#include "net/build_environment.h"
#include "plugin_registry.h"
#include "url_launcher.h"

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
    return base + QLatin1Char('/') + picture.mid(start);
}

std::optional<QString> shellAvatarUrl(const UserProfile &user)
{
    return shellAvatarUrl(user, resolveBaseUrl());
}

bool launchClientLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https" && scheme != u"tel")
        return false;
    UrlLauncher *launcher = PluginRegistry::instance().get<UrlLauncher>();
    return launcher && launcher->launch(url);
}

QUrl whatsAppChatUrl(const QString &number, const QString &text)
{
    return QUrl::fromEncoded("https://wa.me/" + QUrl::toPercentEncoding(number) + "?text="
                                 + QUrl::toPercentEncoding(text),
                             QUrl::StrictMode);
}

void callEmergencyNumber()
{
    launchClientLink(QUrl(QString::fromLatin1(emergencyNumberUrl)));
}

ShellActions *ShellActions::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ShellActions>(engine, js);
}
