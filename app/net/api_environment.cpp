#include "api_environment.h"

#include "build_settings.h"

QString apiBaseUrl()
{
    const QString environment = QString::fromUtf8(buildsettings::environment).toLower();
    const bool development = environment == u"dev" || environment == u"development" || environment == u"local";
    QString address = development ? QStringLiteral("http://127.0.0.1:8000")
                                  : QString::fromUtf8(buildsettings::productionAddress).trimmed();
    while (address.endsWith(u'/'))
        address.chop(1);
    return address + u'/';
}

std::optional<QString> apiTenantId()
{
    const QString tenant = QString::fromUtf8(buildsettings::tenantId).trimmed();
    if (tenant.isEmpty())
        return std::nullopt;
    return tenant;
}
