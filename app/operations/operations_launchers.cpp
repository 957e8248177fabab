/*
 * Opens the back-office sheets by QML file name and gives QML the same calls. The sheet functions
 * go through openSheet to the shared Overlays service and return without waiting, while the stock
 * functions are coroutines that finish when the awaited dialog does. The singleton's methods hold
 * no state: they turn QML values into C++ ones and call the free function of the same name.
 */
#include "operations_launchers.h"

#include "core/app_scope.h"
#include "ui/feature_pending.h"
#include "ui/overlays.h"

namespace {
// `file` is relative to the operations folder: "PosBookingSheet.qml" becomes
// qrc:/app/operations/PosBookingSheet.qml.
void openSheet(const char *file, QVariantMap properties = {})
{
    const QVariant sheet(QStringLiteral("qrc:/app/operations/") + QString::fromLatin1(file));
    // The result is dropped on purpose, so the caller goes on while the sheet is open.
    [[maybe_unused]] auto shown =
        AppScope::instance().get<Overlays>().open(sheet, std::move(properties), Overlays::Kind::Sheet, true);
}
}

void showPosBookingSheet(const QVariantMap &patient)
{
    openSheet("PosBookingSheet.qml", {{QStringLiteral("patient"), patient}});
}

void showAdHocChargeDialog()
{
    openSheet("AdHocChargeDialog.qml");
}

void showAdvanceDepositDialog()
{
    openSheet("AdvanceDepositDialog.qml");
}

void showProcedureCatalogSheet()
{
    openSheet("ProcedureCatalogSheet.qml");
}

QCoro::Task<void> showStockIntakeDialog(std::optional<int>, std::function<void()>)
{
    co_await showFeaturePending(Overlays::Kind::Dialog, false, QStringLiteral("توريد مستلزمات للكرسي"),
                                QStringLiteral("Intake Stock Batch"));
}

QCoro::Task<void> showScrapWriteOffDialog(std::optional<int>, double, QString, QString)
{
    co_await showFeaturePending(Overlays::Kind::Dialog, true, QStringLiteral("توثيق كسر / تالف بالكرسي"),
                                QStringLiteral("Material Scrap Write-Off"));
}

QCoro::Task<void> seedTurnkeySuppliesPack()
{
    co_await showFeaturePending(Overlays::Kind::Dialog, true, QStringLiteral("تفعيل باقة المستلزمات الجاهزة"),
                                QStringLiteral("Seed Turnkey Supplies Pack"));
}

OperationsLaunchers *OperationsLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<OperationsLaunchers>(engine, js);
}

namespace {
std::optional<int> optionalId(const QVariant &id)
{
    // QML's undefined arrives as an invalid QVariant and its null as a null one; both mean no id.
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}
}

QCoro::QmlTask OperationsLaunchers::showStockIntakeDialog(const QVariant &storeId, const QJSValue &onDone) const
{
    std::function<void()> callback;
    // Anything but a function leaves `callback` empty. The lambda keeps its own copy of the
    // QJSValue, since the reference ends with this call.
    if (onDone.isCallable())
        callback = [onDone]() mutable { onDone.call(); };
    return ::showStockIntakeDialog(optionalId(storeId), std::move(callback));
}

QCoro::QmlTask OperationsLaunchers::showScrapWriteOffDialog(const QVariant &itemId, double quantity,
                                                            const QString &materialName, const QString &lot) const
{
    return ::showScrapWriteOffDialog(optionalId(itemId), quantity, materialName, lot);
}
