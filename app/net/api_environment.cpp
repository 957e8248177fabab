/*
 * Passes on the build environment's base URL and tenant id.
 */
#include "api_environment.h"

#include "build_environment.h"

QString apiBaseUrl()
{
    return resolveBaseUrl();
}

std::optional<QString> apiTenantId()
{
    return readTenantId();
}
