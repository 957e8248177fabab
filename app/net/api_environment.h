// The backend address and tenant the shared client is built with: the one
// place where the client meets the build environment.
#pragma once

#include <QString>
#include <optional>

// The base URL, ending in exactly one "/".
QString apiBaseUrl();
// The tenant id, trimmed; none when the build sets none.
std::optional<QString> apiTenantId();
