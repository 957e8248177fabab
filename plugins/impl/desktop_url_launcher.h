// Opens a URL with the desktop's default handler.
#pragma once

#include "url_launcher.h"

class DesktopUrlLauncher : public UrlLauncher
{
    Q_OBJECT
public:
    using UrlLauncher::UrlLauncher;
    bool launch(const QUrl &url) override;
};
