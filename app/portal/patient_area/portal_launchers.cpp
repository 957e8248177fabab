/*
 * Opens the portal's QML sheets and dialogs through the shared Overlays and hands links and phone
 * numbers to their helpers, with free functions for C++ callers that the QML singleton's methods
 * reuse.
 */
#include "portal_launchers.h"

#include "core/app_scope.h"
#include "data/patient_links.h"
#include "portal_records.h"
#include "ui/overlays.h"

namespace {
// The callers drop the returned task; a QCoro task starts at once and runs on without it. `file`
// is taken by value because the coroutine can outlive the caller's temporary.
QCoro::Task<void> openPortalOverlay(QString file, Overlays::Kind kind)
{
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/portal/") + file, {}, kind, true);
}
}

void showHealthPassportSheet()
{
    openPortalOverlay(QStringLiteral("HealthPassportSheet.qml"), Overlays::Kind::Sheet);
}

void showAddDependentDialog()
{
    openPortalOverlay(QStringLiteral("AddDependentDialog.qml"), Overlays::Kind::Dialog);
}

void showLogVitalSheet()
{
    openPortalOverlay(QStringLiteral("LogVitalSheet.qml"), Overlays::Kind::Sheet);
}

void showLogDoseSheet()
{
    openPortalOverlay(QStringLiteral("LogDoseSheet.qml"), Overlays::Kind::Sheet);
}

PortalLaunchers *PortalLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<PortalLaunchers>(engine, js);
}

bool PortalLaunchers::openServiceLink(const QString &link) const
{
    // The leading `::` picks the free function; without it the method would call itself.
    return ::openServiceLink(link);
}

void PortalLaunchers::callPhone(const QString &phone) const
{
    callPatientPhone(phone);
}
