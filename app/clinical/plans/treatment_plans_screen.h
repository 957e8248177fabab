// The plans screen's state: the patient picked (or given by the route), the
// patient actually shown, the tier filter that outlives the screen, the plan
// cards of the shown patient, and the card actions (toggle a phase, print,
// share on WhatsApp).
//
//   TreatmentPlansController { patientId: 7; patientName: "..." }   // .cards, .shownName, .patientOptions
#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include "data/patient_list_controller.h"
#include "data/json_load.h"
#include "treatment_plan_records.h"

class AppScope;

// `planTierFilterProvider`: "all", "ideal", "alternative" or "phased"; starts
// as "all" and lives for the process.
class PlanTierFilter : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString tier READ tier WRITE setTier NOTIFY tierChanged)
public:
    explicit PlanTierFilter(AppScope &) {}
    static PlanTierFilter *create(QQmlEngine *engine, QJSEngine *js);
    QString tier() const { return m_tier; }
    void setTier(const QString &tier);

signals:
    void tierChanged();

private:
    QString m_tier = QStringLiteral("all");
};
PlanTierFilter &planTierFilterProvider();

// The plans whose tier is `filter` (every plan for "all"), in list order.
QList<TreatmentPlan> plansOfTier(const QList<TreatmentPlan> &plans, const QString &filter);
// The progress as shown beside the bar: cut to a whole percent, then "%".
QString planProgressText(double progress);
// The production web address, "dental/print/treatment-plan/", the id and "/".
QUrl treatmentPlanPrintUrl(qint64 planId);
// The WhatsApp message about `plan` greeting `patientName`; none when the
// plan's reference cannot travel as one path segment.
std::optional<QString> planShareMessage(const TreatmentPlan &plan, const QString &patientName);
// The recipient for the click-to-chat link: digits only.
QString whatsAppRecipient(const QString &phone);

class TreatmentPlansController : public PatientListController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
public:
    explicit TreatmentPlansController(QObject *parent = nullptr);

    QVariantList cards() const;

    Q_INVOKABLE void refresh();
    // Toggles the phase of the shown patient's plan; its button is disabled
    // while the request runs.
    Q_INVOKABLE void togglePhase(qint64 phaseId, bool completed);
    Q_INVOKABLE void printTreatmentPlan(int cardIndex);
    Q_INVOKABLE void sharePlanOnWhatsApp(int cardIndex);
    // { title, reference } of a card, for the signature pad.
    Q_INVOKABLE QVariantMap signTarget(int cardIndex) const;

    // The shown patient's plans that pass the filter, as on screen.
    QList<TreatmentPlan> shownPlans() const;
    // What sharing that card would open.
    std::optional<QUrl> shareUrl(int cardIndex) const;

private:
    QSet<qint64> m_pendingToggles;
};
