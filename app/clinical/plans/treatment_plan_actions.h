// The per-patient plan lists and the three writes on plans: create a draft,
// toggle one phase, attach the consent signature. A write that succeeds
// reloads the list of the patient it names. Every 2xx reply counts, unless
// its body says the call failed (`status` "error", "fail" or "failed").
//
//   JsonLoad *plans = treatmentPlansProvider().plansOf(patientId);   // value(): the reply body
//   bool saved = co_await treatmentPlanActionsProvider().createPlan(...);
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/json_load.h"

class AppScope;

// One plan list per patient id, kept for the process once asked for and
// reloaded only when invalidated; a change of user drops every list.
class TreatmentPlansProvider : public JsonLoadFamily
{
    Q_OBJECT
public:
    explicit TreatmentPlansProvider(AppScope &scope);
    // The list of that patient, loading on first use.
    JsonLoad *plansOf(qint64 patientId) { return of(patientId); }
};
TreatmentPlansProvider &treatmentPlansProvider();

// A plan list counts when the body holds a list of readable plans and says
// nothing else than success in its `status`.
std::optional<Json> readTreatmentPlanReply(const Json &body);

struct PlanPhaseRow {
    QString name;
    double cost = 0;
};

class TreatmentPlanActionsNotifier : public QObject
{
    Q_OBJECT
public:
    explicit TreatmentPlanActionsNotifier(AppScope &scope);

    // Loading while a create or a sign runs; the Arabic failure text of the
    // last one that failed (empty after a success).
    bool isLoading() const { return m_loading; }
    QString errorText() const { return m_errorText; }

    QCoro::Task<bool> createPlan(qint64 patientId, QList<PlanPhaseRow> phases, QString tier, QString title,
                                 double discountPercentage, double insuranceCoverage, double total);
    QCoro::Task<bool> togglePhase(bool completed, qint64 patientId, qint64 phaseId);
    QCoro::Task<bool> signPlan(qint64 patientId, QString planReference, QByteArray png);

signals:
    void stateChanged();

private:
    void setState(bool loading, QString errorText);
    // Ends a create or sign: the state, and on success the patient's plans reload.
    bool settleWrite(qint64 patientId, const std::optional<QString> &refusal);

    bool m_loading = false;
    QString m_errorText;
};
TreatmentPlanActionsNotifier &treatmentPlanActionsProvider();

// The upload's file name: "sig_", the milliseconds since the epoch, ".png".
QString signatureFileName(qint64 msecsSinceEpoch);
