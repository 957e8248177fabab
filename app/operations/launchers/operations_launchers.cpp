/*
 * Opens the operations sheets and dialogs from their QML files through the shared overlays, for
 * callers in C++ and in QML. The stock launchers first make sure of the store or item the write
 * needs, and show an error without opening anything when there is none. The QML-facing methods at
 * the end only convert their arguments, turning a missing id into none and a script function into
 * a callback, and then run the free functions of the same name.
 */
#include "operations_launchers.h"

#include "core/app_scope.h"
#include "operations/stores/stock_form_controller.h"
#include "operations/stores/stock_providers.h"
#include "ui/locale_notifier.h"
#include "ui/overlays.h"
#include "ui/snack_bar.h"

namespace {
void openSheet(const char *file, QVariantMap properties = {})
{
    const QVariant sheet(QStringLiteral("qrc:/app/operations/") + QString::fromLatin1(file));
    // The sheet's result is not awaited; the task runs on by itself after the handle is dropped.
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

namespace {
QVariant dialogFile(const char *file)
{
    return QStringLiteral("qrc:/app/operations/") + QString::fromLatin1(file);
}

bool inArabic()
{
    return AppScope::instance().get<LocaleNotifier>().isArabic();
}

// A write opened without the store or stock item it needs adds or subtracts
// nothing: it says so instead of writing against a default id.
void refuseWithoutTarget()
{
    AppScope::instance().get<SnackBar>().showError(inArabic() ? QStringLiteral("هذا الإجراء غير متاح هنا")
                                                              : QStringLiteral("Not available here"));
}
}

// A missing store falls back to the one resolveShownStoreId() finds, and only when that gives none
// too is the intake refused. The arguments are taken by value because the coroutine still needs
// them after the dialog closes.
QCoro::Task<void> showStockIntakeDialog(std::optional<int> storeId, std::function<void()> onDone)
{
    if (!storeId)
        storeId = co_await resolveShownStoreId();
    if (!storeId) {
        refuseWithoutTarget();
        co_return;
    }
    QVariantMap properties{{QStringLiteral("storeId"), *storeId}};
    QVariant dialog = dialogFile("StockIntakeDialog.qml");
    const QVariant ingested = co_await AppScope::instance().get<Overlays>().open(
        std::move(dialog), std::move(properties), Overlays::Kind::Dialog, false);
    // A dialog closed without a result gives an invalid variant, which toBool() reads as false, so
    // `onDone` runs only after a reported intake. It may be empty, and calling an empty
    // std::function would throw.
    if (ingested.toBool() && onDone)
        onDone();
}

QCoro::Task<void> showScrapWriteOffDialog(std::optional<int> itemId, double quantity, QString materialName, QString lot)
{
    // Unlike the intake there is no fallback: no item can be assumed for a write-off.
    if (!itemId) {
        refuseWithoutTarget();
        co_return;
    }
    QVariantMap properties{{QStringLiteral("itemId"), *itemId},
                           {QStringLiteral("quantity"), quantity},
                           {QStringLiteral("materialName"), materialName},
                           {QStringLiteral("lot"), lot}};
    QVariant dialog = dialogFile("StockWriteOffDialog.qml");
    co_await AppScope::instance().get<Overlays>().open(std::move(dialog), std::move(properties), Overlays::Kind::Dialog,
                                                       true);
}

QCoro::Task<void> seedTurnkeySuppliesPack()
{
    co_await postSeedSuppliesPack();
}

OperationsLaunchers *OperationsLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<OperationsLaunchers>(engine, js);
}

namespace {
std::optional<int> optionalId(const QVariant &id)
{
    // A QML undefined arrives as an invalid variant and null as a null one. Without this test
    // toInt() would turn both into 0, and the launchers would take that for a real id.
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toInt();
}
}

QCoro::QmlTask OperationsLaunchers::showStockIntakeDialog(const QVariant &storeId, const QJSValue &onDone) const
{
    std::function<void()> callback;
    // Anything that is not a function leaves the callback empty, which the launcher accepts. The
    // lambda holds its own copy of the script function, since the call comes long after this
    // method has returned.
    if (onDone.isCallable())
        callback = [onDone]() mutable { onDone.call(); };
    // The leading :: is needed, because inside the class the bare name finds this method and hides
    // the free function.
    return ::showStockIntakeDialog(optionalId(storeId), std::move(callback));
}

QCoro::QmlTask OperationsLaunchers::showScrapWriteOffDialog(const QVariant &itemId, double quantity,
                                                            const QString &materialName, const QString &lot) const
{
    return ::showScrapWriteOffDialog(optionalId(itemId), quantity, materialName, lot);
}
