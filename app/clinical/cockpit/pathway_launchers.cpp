/*
 * Opens every procedure pathway through one QML page, whose `category` property selects the form.
 * The named openers only fix the category and hand on the task of showPathwaySheet, so they
 * complete when it does.
 */
#include "pathway_launchers.h"

#include "core/app_scope.h"
#include "ui/overlays.h"

QCoro::Task<void> showPathwaySheet(QString category, int recordId, int fdi)
{
    // These keys must match the page's property names; the FDI number travels as `tooth`.
    QVariantMap properties{
        {QStringLiteral("category"), category}, {QStringLiteral("recordId"), recordId}, {QStringLiteral("tooth"), fdi}};
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/PathwaySheet.qml"),
                                                       std::move(properties), Overlays::Kind::Sheet, true);
}

QCoro::Task<void> showRestorativeSheet(int recordId, int fdi)
{
    return showPathwaySheet(QStringLiteral("restorative"), recordId, fdi);
}

QCoro::Task<void> showRootCanalSheet(int recordId, int fdi)
{
    return showPathwaySheet(QStringLiteral("rct"), recordId, fdi);
}

QCoro::Task<void> showImplantSurgerySheet(int recordId, int fdi)
{
    return showPathwaySheet(QStringLiteral("implant"), recordId, fdi);
}

PathwayLaunchers *PathwayLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<PathwayLaunchers>(engine, js);
}
