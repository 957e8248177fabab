/*
 * Opens clinical overlays from coroutines and offers them to QML through thin members of the same
 * names. The voice scribe, radiology and implant stability openers load a QML page and hand it an
 * id as a property; the others show the pending-feature notice with an Arabic and an English
 * title. The members call the free functions with a leading `::`, because inside the class the
 * plain name would find the member itself.
 */
#include "clinical_launchers.h"

#include "core/app_scope.h"
#include "ui/feature_pending.h"
#include "ui/overlays.h"

QCoro::Task<void> showVoiceScribeSheet(std::optional<int> recordId)
{
    // The property is left out when there is no record, rather than sent as 0, so the page can
    // tell "none" from an id.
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

QCoro::Task<void> showToothPrognosisSheet(int)
{
    co_await showFeaturePending(Overlays::Kind::Dialog, true, QStringLiteral("مصفوفة التنبؤ السريري وحفظ السن"),
                                QStringLiteral("Tooth Prognosis Scoring"));
}

QCoro::Task<void> showImplantUdiScanDialog(int, std::function<void()>)
{
    co_await showFeaturePending(Overlays::Kind::Dialog, true, QStringLiteral("مسح باركود الزرعة UDI"),
                                QStringLiteral("Scan Implant UDI"));
}

QCoro::Task<void> showPostOpCareCardSheet(QString, int)
{
    co_await showFeaturePending(Overlays::Kind::Sheet, true, QStringLiteral("بطاقة العناية (واتساب)"),
                                QStringLiteral("Post-Op WhatsApp"));
}

QCoro::Task<void> showImplantStabilityScreen(int implantId)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("implantId"), implantId);
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/ImplantStabilityScreen.qml"),
                                                       std::move(properties), Overlays::Kind::Dialog, true);
}

ClinicalLaunchers *ClinicalLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<ClinicalLaunchers>(engine, js);
}

// The task is dropped here: a QCoro task starts at once and runs on without its handle, so QML
// learns nothing of its completion.
void ClinicalLaunchers::showVoiceScribeSheet(const QVariant &recordId) const
{
    ::showVoiceScribeSheet(recordId.isValid() && !recordId.isNull() ? std::optional<int>(recordId.toInt())
                                                                     : std::nullopt);
}

void ClinicalLaunchers::showRadiologyAiSheet(int orderId) const
{
    ::showRadiologyAiSheet(orderId);
}

// The task is wrapped as a QmlTask, which lets QML attach a `.then()` handler for its completion.
QCoro::QmlTask ClinicalLaunchers::showToothPrognosisSheet(int recordId) const
{
    return ::showToothPrognosisSheet(recordId);
}

QCoro::QmlTask ClinicalLaunchers::showImplantUdiScanDialog(int fdi, const QJSValue &onScanned) const
{
    // Stays empty unless QML passed a function. The lambda holds its own copy of the QJSValue,
    // since `onScanned` is a reference that need not outlive this call.
    std::function<void()> callback;
    if (onScanned.isCallable())
        callback = [onScanned]() mutable { onScanned.call(); };
    return ::showImplantUdiScanDialog(fdi, std::move(callback));
}

QCoro::QmlTask ClinicalLaunchers::showPostOpCareCardSheet(const QString &patientName, int recordId) const
{
    return ::showPostOpCareCardSheet(patientName, recordId);
}

QCoro::QmlTask ClinicalLaunchers::showImplantStabilityScreen(int implantId) const
{
    return ::showImplantStabilityScreen(implantId);
}
