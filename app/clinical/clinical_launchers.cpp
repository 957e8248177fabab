#include "clinical_launchers.h"

#include "core/app_scope.h"
#include "ui/feature_pending.h"

void showVoiceScribeSheet(std::optional<int>)
{
    showFeaturePending(Overlays::Kind::Sheet, true, QStringLiteral("المساعد الصوتي السريري"),
                       QStringLiteral("Clinical Voice Scribe"));
}

ClinicalLaunchers *ClinicalLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ClinicalLaunchers>(engine, js);
}

void ClinicalLaunchers::showVoiceScribeSheet(const QVariant &recordId) const
{
    ::showVoiceScribeSheet(recordId.isValid() && !recordId.isNull() ? std::optional<int>(recordId.toInt())
                                                                     : std::nullopt);
}
