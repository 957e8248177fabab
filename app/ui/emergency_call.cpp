/*
 * QML's dial() and C++ callers share one path, which hands the tel link to launchClientLink.
 */
#include "emergency_call.h"

#include <QString>
#include <QUrl>

#include "core/app_scope.h"
#include "net/client_links.h"

void callEmergencyNumber()
{
    launchClientLink(QUrl(QString::fromLatin1(emergencyNumberUrl)));
}

EmergencyCall *EmergencyCall::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<EmergencyCall>(engine, js);
}
