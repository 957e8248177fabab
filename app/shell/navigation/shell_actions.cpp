/*
 * Builds the avatar address by passing the profile's picture text and a base address to
 * serviceAddress; the one-argument form takes the base from resolveBaseUrl().
 */
#include "shell_actions.h"

#include "core/app_scope.h"
#include "net/build_environment.h"
#include "net/url_paths.h"

std::optional<QString> shellAvatarUrl(const UserProfile &user, const QString &baseUrl)
{
    return serviceAddress(user.profilePictureText(), baseUrl);
}

std::optional<QString> shellAvatarUrl(const UserProfile &user)
{
    return shellAvatarUrl(user, resolveBaseUrl());
}

ShellActions *ShellActions::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ShellActions>(engine, js);
}
