/*
 * Refuses an invalid URL before asking the desktop, whose result it returns.
 */
#include "desktop_url_launcher.h"

#include <QDesktopServices>

bool DesktopUrlLauncher::launch(const QUrl &url)
{
    return url.isValid() && QDesktopServices::openUrl(url);
}
