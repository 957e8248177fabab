/*
 * Opens the clinical sheets and dialogs through the application's overlays. Each free function
 * packs its arguments into a property map for the QML component and waits on Overlays::open.
 * ClinicalLaunchers offers the same functions to QML: its methods convert script values where
 * needed and forward to the free functions, either dropping the task or returning it so that the
 * script can wait for it.
 */
#include "clinical_launchers.h"

#include <stdexcept>

#include "clinical/chairside/implant_udi_scan.h"
#include "clinical/chart/odontogram_provider.h"
#include "core/app_scope.h"
#include "ui/overlays.h"

QCoro::Task<void> showVoiceScribeSheet(std::optional<int> recordId)
{
    QVariantMap properties;
    // Without a record the key is left out altogether, so no value is passed for it.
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

QCoro::Task<void> showToothPrognosisSheet(int recordId)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("workspaceId"), recordId);
    // The caller passes only the record: the tooth is whichever one is selected at this moment,
    // before the dialog opens.
    properties.insert(QStringLiteral("tooth"), selectedToothProvider().fdi());
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/ToothPrognosisSheet.qml"),
                                                       std::move(properties), Overlays::Kind::Dialog, true);
}

QCoro::Task<void> showImplantUdiScanDialog(int fdi, std::function<void()> onScanned)
{
    // Lives until the dialog has closed, as long as the dialog may call it.
    UdiScanReceiver receiver([onScanned = std::move(onScanned)](const UdiReading &) {
        // Calling an empty std::function would throw, and the scanner would take that for a failed
        // hand-over.
        if (onScanned)
            onScanned();
    });
    QVariantMap properties;
    properties.insert(QStringLiteral("fdi"), fdi);
    // The dialog gets a bare pointer into this coroutine's frame, so the call below must be
    // awaited: finishing earlier would leave that pointer dangling.
    properties.insert(QStringLiteral("receiver"), QVariant::fromValue(&receiver));
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/ImplantUdiScanDialog.qml"),
                                                       std::move(properties), Overlays::Kind::Dialog, true);
}

QCoro::Task<void> showPostOpCareCardSheet(QString patientName, int patientId)
{
    QVariantMap properties;
    properties.insert(QStringLiteral("patientName"), patientName);
    properties.insert(QStringLiteral("patientId"), patientId);
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/PostOpCareCardSheet.qml"),
                                                       std::move(properties), Overlays::Kind::Sheet, true);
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

// The leading :: selects the free function; without it the name would resolve to this method.
// Undefined and null both become no record, while 7 is passed on as 7. The task is dropped, so QML
// cannot wait for the sheet to close.
void ClinicalLaunchers::showVoiceScribeSheet(const QVariant &recordId) const
{
    ::showVoiceScribeSheet(recordId.isValid() && !recordId.isNull() ? std::optional<int>(recordId.toInt())
                                                                    : std::nullopt);
}

void ClinicalLaunchers::showRadiologyAiSheet(int orderId) const
{
    ::showRadiologyAiSheet(orderId);
}

QCoro::QmlTask ClinicalLaunchers::showToothPrognosisSheet(int recordId) const
{
    return ::showToothPrognosisSheet(recordId);
}

QCoro::QmlTask ClinicalLaunchers::showImplantUdiScanDialog(int fdi, const QJSValue &onScanned) const
{
    std::function<void()> callback;
    // Anything that is not a function leaves the callback empty. QJSValue::call returns a script
    // error as a value, so it has to be turned into a C++ exception to reach the catch in
    // handleUdiScan.
    if (onScanned.isCallable())
        callback = [onScanned]() mutable {
            // A callback that throws leaves the scanner armed for the next label.
            if (const QJSValue outcome = onScanned.call(); outcome.isError())
                throw std::runtime_error(outcome.toString().toStdString());
        };
    return ::showImplantUdiScanDialog(fdi, std::move(callback));
}

QCoro::QmlTask ClinicalLaunchers::showPostOpCareCardSheet(const QString &patientName, int patientId) const
{
    return ::showPostOpCareCardSheet(patientName, patientId);
}

QCoro::QmlTask ClinicalLaunchers::showImplantStabilityScreen(int implantId) const
{
    return ::showImplantStabilityScreen(implantId);
}
