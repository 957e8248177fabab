#include "clinical_launchers.h"

#include "core/app_scope.h"
#include "ui/overlays.h"

QCoro::Task<void> showVoiceScribeSheet(std::optional<int> recordId)
{
    QVariantMap properties;
    if (recordId)
        properties.insert(QStringLiteral("recordId"), *recordId);
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/VoiceScribeScreen.qml"),
                                                       std::move(properties), Overlays::Kind::Sheet, true);
}

QCoro::Task<void> showRadiologyAiSheet(int orderId)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("orderId"), orderId);
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/RadiologyAiSheet.qml"),
                                                       std::move(properties), Overlays::Kind::Sheet, true);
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

void ClinicalLaunchers::showRadiologyAiSheet(int orderId) const
{
    ::showRadiologyAiSheet(orderId);
}
