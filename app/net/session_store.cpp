#include "session_store.h"

#include <QCryptographicHash>

#include "cache_box_access.h"
#include "core/app_scope.h"
#include "plugin_registry.h"
#include "secure_storage.h"
#include "session_token_holder.h"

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

Box *cacheBox()
{
    return AppScope::instance().get<CacheBoxAccess>().cacheBox();
}

// What the cache box keeps as its owner: a digest of the user's id.
Json ownerMark(const QString &userId)
{
    return QCryptographicHash::hash("orvane cache owner\n" + userId.toUtf8(), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Empties the box unless it already holds `userId`'s data, then marks it. A
// user without an id cannot be told from another one: the box is emptied
// and left unmarked.
void claimCacheBox(const QString &userId)
{
    Box *cache = cacheBox();
    if (!cache)
        return;
    const QString ownerKey = QString::fromLatin1(sessionkeys::cacheOwner);
    const Json mark = ownerMark(userId);
    if (!userId.isEmpty() && cache->get(ownerKey) == mark)
        return;
    // Data without an owner (an empty box costs nothing to empty) or another
    // user's: rows, log and deleted pages go before this user's first data.
    // The language picked on the sign-in screen stays.
    const QString localeKey = QString::fromLatin1(sessionkeys::savedLocale);
    const std::optional<Json> locale = cache->get(localeKey);
    cache->clear();
    if (locale)
        cache->put(localeKey, *locale);
    if (!userId.isEmpty())
        cache->put(ownerKey, mark);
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
    std::exception_ptr refused;
    try {
        co_await secureStorage().removeAll();
    } catch (...) {
        refused = std::current_exception();
    }
    if (Box *cache = cacheBox()) {
        cache->clear();
        if (refused)
            cache->put(QString::fromLatin1(sessionkeys::wipePending), true);
    }
    if (refused)
        std::rethrow_exception(refused);
}

QCoro::Task<void> completePendingWipe()
{
    const QString mark = QString::fromLatin1(sessionkeys::wipePending);
    Box *cache = cacheBox();
    if (!cache || !cache->containsKey(mark))
        co_return;
    co_await secureStorage().removeAll();
    if (Box *stillOpen = cacheBox())
        stillOpen->remove(mark);
}

bool hasAccessToken()
{
    return tokenHolder().hasToken();
}

QCoro::Task<std::optional<QString>> readRefreshToken()
{
    co_await completePendingWipe();
    co_return co_await readKey(sessionkeys::refreshToken);
}

QCoro::Task<void> saveSession(QString accessToken, QString fullName, QString refreshToken, QString role, QString userId)
{
    // A new session must not be wiped later for the old one's sake.
    co_await completePendingWipe();
    claimCacheBox(userId);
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
