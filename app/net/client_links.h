// Links the client builds itself and hands to the operating system: the
// scheme rule that every such link passes, and the click-to-chat address.
#pragma once

#include <QString>
#include <QUrl>

// Opens a link that the client built itself: http, https and tel only.
// False when refused, when no launcher is registered or when it fails.
bool launchClientLink(const QUrl &url);

// The click-to-chat address for `number` (digits, with the country code)
// carrying `text`; both percent-encoded, so a "+" is never read as a space.
QUrl whatsAppChatUrl(const QString &number, const QString &text);
