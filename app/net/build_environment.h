// The backend's address and environment, fixed when the program is built.
// Each function has a form that takes the setting's text (so every case can
// be checked) and one that reads the generated build settings.
#pragma once

#include <QString>
#include <optional>

enum class EnvironmentType { dev, production };

// "EnvironmentType.dev" / "EnvironmentType.production".
QString environmentTypeText(EnvironmentType type);

// dev, development or local (after lower-casing, never trimmed) select the
// development backend; every other text, the empty one included, production.
EnvironmentType buildEnvironment(const QString &environmentSetting);
EnvironmentType buildEnvironment();
bool isProductionBuild();

// The development backend: plain http on the loopback address, port 8000.
inline constexpr const char *developmentAddress = "http://127.0.0.1:8000";

// Trimmed, every final "/" removed, then exactly one "/" appended; a text of
// blanks gives the production address with one "/".
QString normalizeBaseUrl(const QString &text, const QString &productionAddress);
QString normalizeBaseUrl(const QString &text);

// The base URL every request is built on, ending in exactly one "/".
QString resolveBaseUrl(EnvironmentType environment, const QString &productionAddress);
QString resolveBaseUrl();

// The tenant id, trimmed; none when the setting is blank.
std::optional<QString> readTenantId(const QString &tenantSetting);
std::optional<QString> readTenantId();

// The production service's web address followed by "/": printed and shared
// links are built on it in every environment.
QString productionWebAddress();
