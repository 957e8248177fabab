// The clinical sheets that other areas open. QML: `ClinicalLaunchers`.
#pragma once

#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QtQml/qqml.h>
#include <functional>
#include <optional>

#include <QCoro/QCoroQmlTask>

#include <QCoro/QCoroTask>

class AppScope;

// The voice scribe, as a bottom sheet, for a clinical record or none (it then
// opens idle and asks for the patient's record); completes when it closes.
QCoro::Task<void> showVoiceScribeSheet(std::optional<int> recordId = std::nullopt);

// The radiology AI sheet of an order, as a bottom sheet that may take the
// window's height; completes when it closes.
QCoro::Task<void> showRadiologyAiSheet(int orderId);

// The prognosis dialog for the selected tooth of a clinical record.
QCoro::Task<void> showToothPrognosisSheet(int recordId);

// The implant label scanner for a tooth; `onScanned` runs once when a label
// was read and booked, while the dialog is still open: a callback that
// throws (in QML: fails) keeps the dialog open for the next label, and one
// that opens another dialog or sheet defers it (Qt.callLater), since the
// scanner's dialog closes right after it. Completes when the dialog closes.
QCoro::Task<void> showImplantUdiScanDialog(int fdi, std::function<void()> onScanned = {});

// The post-operative care cards of one patient (its id and name), sent to the
// phone in that patient's file.
QCoro::Task<void> showPostOpCareCardSheet(QString patientName, int patientId);

// The stability readings and warranty of one implant, as a dialog.
QCoro::Task<void> showImplantStabilityScreen(int implantId);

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
    Q_INVOKABLE QCoro::QmlTask showToothPrognosisSheet(int recordId) const;
    // `onScanned` is a function or undefined.
    Q_INVOKABLE QCoro::QmlTask showImplantUdiScanDialog(int fdi, const QJSValue &onScanned = QJSValue()) const;
    Q_INVOKABLE QCoro::QmlTask showPostOpCareCardSheet(const QString &patientName, int patientId) const;
    Q_INVOKABLE QCoro::QmlTask showImplantStabilityScreen(int implantId) const;
};
