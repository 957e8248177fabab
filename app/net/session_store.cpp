#include "session_store.h"

#include "cache_box_access.h"
#include "plugin_registry.h"
#include "secure_storage.h"
#include "session_token_holder.h"
#include "core/app_scope.h"

namespace {
SecureStorage &secureStorage()
{
    auto *storage = PluginRegistry::instance().get<SecureStorage>();
    if (!storage)
        throw SecureStorageError(QStringLiteral("secure storage is not available"));
    return *storage;
}

SessionTokenHolder &tokenHolder()
{
    return AppScope::instance().get<SessionTokenHolder>();
}

QCoro::Task<std::optional<QString>> readKey(const char *key)
{
    co_return co_await secureStorage().read(QString::fromLatin1(key));
}
}

QCoro::Task<void> storeAccessToken(QString accessToken)
{
    tokenHolder().setToken(accessToken);
    co_await secureStorage().write(QString::fromLatin1(sessionkeys::accessToken), accessToken);
}

QCoro::Task<void> clearSession()
{
    tokenHolder().clear();
    co_await secureStorage().removeAll();
    if (Box *cache = AppScope::instance().get<CacheBoxAccess>().cacheBox())
        cache->clear();
}

bool hasAccessToken()
{
    return tokenHolder().hasToken();
}

QCoro::Task<std::optional<QString>> readRefreshToken()
{
    return readKey(sessionkeys::refreshToken);
}

QCoro::Task<void> saveSession(QString accessToken, QString fullName, QString refreshToken, QString role,
                              QString userId)
{
    tokenHolder().setToken(accessToken);
    SecureStorage &storage = secureStorage();
    co_await storage.write(QString::fromLatin1(sessionkeys::accessToken), accessToken);
    co_await storage.write(QString::fromLatin1(sessionkeys::refreshToken), refreshToken);
    co_await storage.write(QString::fromLatin1(sessionkeys::userId), userId);
    co_await storage.write(QString::fromLatin1(sessionkeys::fullName), fullName);
    co_await storage.write(QString::fromLatin1(sessionkeys::userRole), role);
}

QCoro::Task<std::optional<QString>> readSessionUserId()
{
    return readKey(sessionkeys::userId);
}

QCoro::Task<std::optional<QString>> readSessionUserRole()
{
    return readKey(sessionkeys::userRole);
}

QCoro::Task<std::optional<QString>> readSessionFullName()
{
    return readKey(sessionkeys::fullName);
}
