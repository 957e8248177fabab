// The workspace's sheets and dialogs that other places open (the workspace
// screen itself and the quick actions). Each completes when it closes.
// QML: `WorkspaceLaunchers`.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include <QCoro/QCoroQmlTask>
#include <QCoro/QCoroTask>

class AppScope;

// The order sets sheet for the visit of `appointmentId`.
QCoro::Task<void> showOrderSetsSheet(int appointmentId, bool isArabic);
// The macros builder; it lists the macros of workspace 1.
QCoro::Task<void> showMacroTemplatesSheet(bool isArabic);
// The quick sick-leave dialog for the visit of `appointmentId`.
QCoro::Task<void> showSickLeaveDialog(int appointmentId, QString patientName);

class WorkspaceLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit WorkspaceLaunchers(AppScope &) {}
    static WorkspaceLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE QCoro::QmlTask showOrderSetsSheet(int appointmentId, bool isArabic) const;
    Q_INVOKABLE QCoro::QmlTask showMacroTemplatesSheet(bool isArabic) const;
    Q_INVOKABLE QCoro::QmlTask showSickLeaveDialog(int appointmentId, const QString &patientName) const;
};
