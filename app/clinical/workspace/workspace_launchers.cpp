/*
 * Opens the clinical sheets through the scope's Overlays provider, with the same code serving C++
 * callers and QML. Each free function names a QML file and its starting properties and hands them
 * to one coroutine, which ends when the overlay's own task does. The singleton's methods only wrap
 * those tasks for QML.
 */
#include "workspace_launchers.h"

#include "core/app_scope.h"
#include "ui/overlays.h"

namespace {
// Both parameters are taken by value because they must live in the coroutine's frame; references
// to the callers' temporaries would dangle once it suspends.
QCoro::Task<void> openSheet(QString file, QVariantMap properties)
{
    co_await AppScope::instance().get<Overlays>().open(QStringLiteral("qrc:/app/clinical/") + file,
                                                       std::move(properties), Overlays::Kind::Sheet, true);
}
}

QCoro::Task<void> showOrderSetsSheet(int appointmentId, bool isArabic)
{
    return openSheet(QStringLiteral("OrderSetsSheet.qml"),
                     {{QStringLiteral("appointmentId"), appointmentId}, {QStringLiteral("isArabic"), isArabic}});
}

QCoro::Task<void> showMacroTemplatesSheet(bool isArabic)
{
    return openSheet(QStringLiteral("ClinicalMacrosBuilderSheet.qml"),
                     {{QStringLiteral("workspaceId"), 1}, {QStringLiteral("isArabic"), isArabic}});
}

QCoro::Task<void> showSickLeaveDialog(int appointmentId, QString patientName)
{
    return openSheet(QStringLiteral("SickLeaveDialog.qml"),
                     {{QStringLiteral("appointmentId"), appointmentId}, {QStringLiteral("patientName"), patientName}});
}

WorkspaceLaunchers *WorkspaceLaunchers::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<WorkspaceLaunchers>(engine, js);
}

QCoro::QmlTask WorkspaceLaunchers::showOrderSetsSheet(int appointmentId, bool isArabic) const
{
    // The leading :: is needed: without it the name finds this method, which would call itself
    // without end.
    return ::showOrderSetsSheet(appointmentId, isArabic);
}

QCoro::QmlTask WorkspaceLaunchers::showMacroTemplatesSheet(bool isArabic) const
{
    return ::showMacroTemplatesSheet(isArabic);
}

QCoro::QmlTask WorkspaceLaunchers::showSickLeaveDialog(int appointmentId, const QString &patientName) const
{
    return ::showSickLeaveDialog(appointmentId, patientName);
}
