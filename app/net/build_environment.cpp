/*
 * Turns the generated build settings into the values the program connects with: environment, base
 * URL, web address and tenant id. The forms without arguments read a setting and pass it to the
 * form that takes its text, so each rule stands in one place. Every address leaves through
 * normalizeBaseUrl, and callers may append a path without adding a slash.
 */
#include "build_environment.h"

#include <QRegularExpression>

#include "build_settings.h"

namespace {
QString productionAddressSetting()
{
    return QString::fromUtf8(buildsettings::productionAddress);
}

QString withOneFinalSlash(QString text)
{
    // Takes the whole run of slashes at the end, so "host/api//" and "host/api" both come out as
    // "host/api/".
    static const QRegularExpression finalSlashes(QStringLiteral("/+$"));
    text.remove(finalSlashes);
    return text + QLatin1Char('/');
}
}

QString environmentTypeText(EnvironmentType type)
{
    return type == EnvironmentType::dev ? QStringLiteral("EnvironmentType.dev")
                                        : QStringLiteral("EnvironmentType.production");
}

EnvironmentType buildEnvironment(const QString &environmentSetting)
{
    const QString lowered = environmentSetting.toLower();
    if (lowered == u"dev" || lowered == u"development" || lowered == u"local")
        return EnvironmentType::dev;
    return EnvironmentType::production;
}

EnvironmentType buildEnvironment()
{
    return buildEnvironment(QString::fromUtf8(buildsettings::environment));
}

bool isProductionBuild()
{
    return buildEnvironment() == EnvironmentType::production;
}

QString normalizeBaseUrl(const QString &text, const QString &productionAddress)
{
    const QString trimmed = text.trimmed();
    // Only the given text is trimmed; the production address used in its place just has its final
    // slashes evened out.
    return withOneFinalSlash(trimmed.isEmpty() ? productionAddress : trimmed);
}

QString normalizeBaseUrl(const QString &text)
{
    return normalizeBaseUrl(text, productionAddressSetting());
}

QString resolveBaseUrl(EnvironmentType environment, const QString &productionAddress)
{
    const QString address =
        environment == EnvironmentType::production ? productionAddress : QString::fromLatin1(developmentAddress);
    return normalizeBaseUrl(address, productionAddress);
}

QString resolveBaseUrl()
{
    return resolveBaseUrl(buildEnvironment(), productionAddressSetting());
}

std::optional<QString> readTenantId(const QString &tenantSetting)
{
    const QString trimmed = tenantSetting.trimmed();
    // A blank setting is told apart from an id here, so a caller never receives an empty string as
    // a tenant.
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> readTenantId()
{
    return readTenantId(QString::fromUtf8(buildsettings::tenantId));
}

QString productionWebAddress()
{
    return normalizeBaseUrl(productionAddressSetting());
}
