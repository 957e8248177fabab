/*
 * Hands the build settings' sample login and password, decoded as UTF-8, to QML as read-only
 * values of a singleton.
 */
#include "sign_in_defaults.h"

#include "build_settings.h"
#include "core/app_scope.h"

SignInDefaults *SignInDefaults::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<SignInDefaults>(engine, js);
}

QString SignInDefaults::login() const
{
    return QString::fromUtf8(buildsettings::sampleLogin);
}

QString SignInDefaults::password() const
{
    return QString::fromUtf8(buildsettings::samplePassword);
}
