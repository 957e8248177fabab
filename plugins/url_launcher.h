// Hands a URL to the operating system (browser, dialler, messaging app).
// Which schemes may be opened is the application's rule, not the launcher's.
#pragma once

#include <QObject>
#include <QUrl>

#include "orvane_plugins_export.h"

class ORVANE_PLUGINS_EXPORT UrlLauncher : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *registrarName = "url_launching";
    using QObject::QObject;

    virtual bool launch(const QUrl &url) = 0;
};
