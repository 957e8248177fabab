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
// Cache-box key: the stored session outlived a wipe that secure storage
// refused (a locked or unreachable keyring); it holds true.
inline constexpr const char *wipePending = "orvane_session_wipe_pending";
// Cache-box key: whose data the box holds, a digest of that user's id (the
// id itself is not kept beside the data).
inline constexpr const char *cacheOwner = "orvane_cache_owner";
// Cache-box key: the UI language, which is no user's data and stays when a
// sign-in empties the box for another user (sign-out wipes it with the rest).
inline constexpr const char *savedLocale = "orvane_app_locale";
}

// Sets the held token, then writes it under orvane_access_token.
QCoro::Task<void> storeAccessToken(QString accessToken);
// Empties the held token, deletes every secure-storage key and every entry of
// the cache box (the saved language too). The cache box is cleared whatever
// secure storage does; when the wipe fails, the box keeps only the
// wipe-pending mark and the failure is raised. The CSRF token and the
// on-screen session are left alone.
QCoro::Task<void> clearSession();
// Does the wipe that an earlier clearSession could not do, if one is pending,
// and drops the mark; raises while secure storage still refuses. Runs before
// any stored session is restored, read for a refresh or replaced.
QCoro::Task<void> completePendingWipe();
// True when a non-empty access token is held.
bool hasAccessToken();
// Completes a pending wipe first, so a signed-out session is never refreshed.
QCoro::Task<std::optional<QString>> readRefreshToken();

// Completes a pending wipe; empties the cache box as clearSession does, the
// saved language apart, when it holds the data of another user than `userId`
// (or of a user it cannot name)
// and marks it as this user's, so that no data of the last user stays in the
// box's files once the next one is signed in (a program killed before its
// sign-out, a session that could not be restored); then sets the held token
// and writes the five keys one after the other. The same user's sign-in
// keeps the box: an offline check-in needs its copy of the queue.
QCoro::Task<void> saveSession(QString accessToken, QString fullName, QString refreshToken, QString role,
                              QString userId);
QCoro::Task<std::optional<QString>> readSessionUserId();
QCoro::Task<std::optional<QString>> readSessionUserRole();
QCoro::Task<std::optional<QString>> readSessionFullName();
