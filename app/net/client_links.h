// Links handed to the operating system: the scheme rule for links the client
// builds itself, the narrower one for links that come from the backend, and
// the click-to-chat address.
#pragma once

#include <QString>
#include <QUrl>

// Opens a link that the client built itself: http, https and tel only.
// False when refused, when no launcher is registered or when it fails.
bool launchClientLink(const QUrl &url);

// Whether a link that came from the backend (a print or report link, a
// click-to-chat `wa_url`) may be opened: http and https with a host only.
bool isServiceLink(const QUrl &url);

// The click-to-chat address for `number` (digits, with the country code)
// carrying `text`; both percent-encoded, so a "+" is never read as a space.
QUrl whatsAppChatUrl(const QString &number, const QString &text);
