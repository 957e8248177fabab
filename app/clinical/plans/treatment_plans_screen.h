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

#include "data/json_load.h"
#include "data/patient_list_controller.h"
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

// One phase line of a plan card.
struct PlanCardPhase {
    Q_GADGET
    QML_VALUE_TYPE(planCardPhase)
    Q_PROPERTY(qint64 id MEMBER id)
    // The phase has an id and no toggle of it is running.
    Q_PROPERTY(bool canToggle MEMBER canToggle)
    // A toggle of the phase is running.
    Q_PROPERTY(bool pending MEMBER pending)
    // "order. name".
    Q_PROPERTY(QString text MEMBER text)
    Q_PROPERTY(QString costText MEMBER costText)
    Q_PROPERTY(bool completed MEMBER completed)
public:
    qint64 id = 0;
    bool canToggle = false;
    bool pending = false;
    QString text;
    QString costText;
    bool completed = false;

    bool operator==(const PlanCardPhase &) const = default;
};

// One plan card as the plans screen draws it.
struct PlanCardRow {
    Q_GADGET
    QML_VALUE_TYPE(planCardRow)
    Q_PROPERTY(QString title MEMBER title)
    // The dentist, " • " and the tier's label.
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString statusLabel MEMBER statusLabel)
    Q_PROPERTY(bool isSigned MEMBER isSigned)
    // 0 to 1, and its text as shown beside the bar.
    Q_PROPERTY(double progress MEMBER progress)
    Q_PROPERTY(QString progressText MEMBER progressText)
    Q_PROPERTY(QList<PlanCardPhase> phases MEMBER phases)
    Q_PROPERTY(QString grossText MEMBER grossText)
    Q_PROPERTY(bool showDiscount MEMBER showDiscount)
    // "-", the whole percent and "%".
    Q_PROPERTY(QString discountText MEMBER discountText)
    Q_PROPERTY(QString netText MEMBER netText)
    // The plan has a numeric id.
    Q_PROPERTY(bool canPrint MEMBER canPrint)
    // The plan's reference can travel as one path segment.
    Q_PROPERTY(bool canShare MEMBER canShare)
    Q_PROPERTY(bool canSign MEMBER canSign)
public:
    QString title;
    QString subtitle;
    QString statusLabel;
    bool isSigned = false;
    double progress = 0;
    QString progressText;
    QList<PlanCardPhase> phases;
    QString grossText;
    bool showDiscount = false;
    QString discountText;
    QString netText;
    bool canPrint = false;
    bool canShare = false;
    bool canSign = false;

    bool operator==(const PlanCardRow &) const = default;
};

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
    Q_PROPERTY(QList<PlanCardRow> cards READ cards NOTIFY changed)
public:
    explicit TreatmentPlansController(QObject *parent = nullptr);

    QList<PlanCardRow> cards() const;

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
