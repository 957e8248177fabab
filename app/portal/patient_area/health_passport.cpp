#include "health_passport.h"

#include "core/app_scope.h"
#include "net/build_environment.h"
#include "net/url_paths.h"

QString healthPassportLink(bool signedIn, const QString &userId, const QString &brandNameEn, bool enterprise)
{
    const QString id = userId.trimmed();
    // "0" is the id of a profile that came without one.
    if (!signedIn || id.isEmpty() || id == u"0")
        return {};
    // The id is one path segment, encoded as every other path value; a dot
    // segment cannot be carried and gives no link.
    const auto segment = encodePathSegment(id);
    if (!segment)
        return {};
    return productionWebAddress() + QStringLiteral("patient/passport/") + *segment + QStringLiteral("?brand=")
        + brandNameEn + QStringLiteral("&flavor=")
        + (enterprise ? QStringLiteral("orvane360") : QStringLiteral("orvane"));
}

HealthPassport *HealthPassport::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<HealthPassport>(engine, js);
}
