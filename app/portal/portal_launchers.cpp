/*
 * Shows the health passport as a feature-pending sheet titled in Arabic and English, and hands QML
 * its singleton through the scope helper.
 */
#include "portal_launchers.h"

#include "core/app_scope.h"
#include "ui/feature_pending.h"

void showHealthPassportSheet()
{
    showFeaturePending(Overlays::Kind::Sheet, true, QStringLiteral("جواز Nuvela الذكي"),
                       QStringLiteral("Smart Passport"));
}

PortalLaunchers *PortalLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<PortalLaunchers>(engine, js);
}
