// The clinical sheets that other areas open. QML: `ClinicalLaunchers`.
#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

class AppScope;

// The voice scribe, as a bottom sheet, for a clinical record or none (it then
// opens idle and asks for the patient's record); completes when it closes.
QCoro::Task<void> showVoiceScribeSheet(std::optional<int> recordId = std::nullopt);

// The radiology AI sheet of an order, as a bottom sheet that may take the
// window's height; completes when it closes.
QCoro::Task<void> showRadiologyAiSheet(int orderId);

class ClinicalLaunchers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ClinicalLaunchers(AppScope &) {}
    static ClinicalLaunchers *create(QQmlEngine *engine, QJSEngine *js);

    // `recordId` is null or undefined for none.
    Q_INVOKABLE void showVoiceScribeSheet(const QVariant &recordId = QVariant()) const;
    Q_INVOKABLE void showRadiologyAiSheet(int orderId) const;
};
