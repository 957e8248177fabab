#include "operations_launchers.h"

#include "core/app_scope.h"
#include "ui/overlays.h"

namespace {
void openSheet(const char *file, QVariantMap properties = {})
{
    const QVariant sheet(QStringLiteral("qrc:/app/operations/") + QString::fromLatin1(file));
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

OperationsLaunchers *OperationsLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<OperationsLaunchers>(engine, js);
}
