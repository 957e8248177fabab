// The stored session: the access token held in memory (SessionTokenHolder)
// and the five secure-storage keys, written and wiped as one session. Tokens
// live nowhere else: never logged, never in the cache box.
#pragma once

#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

namespace sessionkeys {
inline constexpr const char *accessToken = "orvane_access_token";
inline constexpr const char *refreshToken = "orvane_refresh_token";
inline constexpr const char *userId = "orvane_user_id";
inline constexpr const char *fullName = "orvane_full_name";
inline constexpr const char *userRole = "orvane_user_role";
}

// Sets the held token, then writes it under orvane_access_token.
QCoro::Task<void> storeAccessToken(QString accessToken);
// Empties the held token, deletes every secure-storage key and every entry of
// the cache box (the saved language too). The CSRF token and the on-screen
// session are left alone. Storage failures are not caught here.
QCoro::Task<void> clearSession();
// True when a non-empty access token is held.
bool hasAccessToken();
QCoro::Task<std::optional<QString>> readRefreshToken();

// Sets the held token, then writes the five keys one after the other.
QCoro::Task<void> saveSession(QString accessToken, QString fullName, QString refreshToken, QString role,
                              QString userId);
QCoro::Task<std::optional<QString>> readSessionUserId();
QCoro::Task<std::optional<QString>> readSessionUserRole();
QCoro::Task<std::optional<QString>> readSessionFullName();
