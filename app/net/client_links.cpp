/*
 * Decides by scheme which links may be opened and builds the chat link. launchClientLink passes an
 * accepted link to the registered launcher, while isServiceLink only answers and opens nothing.
 */
#include "client_links.h"

#include "plugin_registry.h"
#include "url_launcher.h"

bool launchClientLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https" && scheme != u"tel")
        return false;
    UrlLauncher *launcher = PluginRegistry::instance().get<UrlLauncher>();
    return launcher && launcher->launch(url);
}

bool isServiceLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QUrl whatsAppChatUrl(const QString &number, const QString &text)
{
    // The parts are encoded already, so "a+b" stays "a%2Bb" in the query.
    return QUrl::fromEncoded("https://wa.me/" + QUrl::toPercentEncoding(number)
                                 + "?text=" + QUrl::toPercentEncoding(text),
                             QUrl::StrictMode);
}
