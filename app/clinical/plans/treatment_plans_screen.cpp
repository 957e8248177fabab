/*
 * Turns the shown patient's treatment plans into card rows and carries out what a card's buttons
 * ask for. The base class supplies the patient and the load; shownPlans reads that load and
 * narrows it by the shared tier filter, and cards builds one row per remaining plan. Print, share
 * and sign take a card index and look it up in shownPlans again, so cards has to keep that list's
 * order and length. Phase toggles run as coroutines, with their phase ids held in m_pendingToggles
 * while the call runs.
 */
#include "treatment_plans_screen.h"

#include <QPointer>
#include <cmath>

#include "core/app_scope.h"
#include "data/money.h"
#include "data/registered_patients_provider.h"
#include "net/build_environment.h"
#include "net/client_links.h"
#include "net/url_paths.h"
#include "treatment_plan_actions.h"
#include "ui/ui_helpers.h"

PlanTierFilter *PlanTierFilter::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<PlanTierFilter>(engine, js);
}

void PlanTierFilter::setTier(const QString &tier)
{
    // Setting the same tier again emits nothing, so the controllers listening to tierChanged do
    // not rebuild their cards for no change.
    if (m_tier == tier)
        return;
    m_tier = tier;
    emit tierChanged();
}

PlanTierFilter &planTierFilterProvider()
{
    return AppScope::instance().get<PlanTierFilter>();
}

QList<TreatmentPlan> plansOfTier(const QList<TreatmentPlan> &plans, const QString &filter)
{
    // The comparison is exact: a filter that is neither "all" nor the tier of some plan gives an
    // empty list.
    if (filter == u"all")
        return plans;
    QList<TreatmentPlan> kept;
    for (const TreatmentPlan &plan : plans)
        if (plan.tier == filter)
            kept.append(plan);
    return kept;
}

QString planProgressText(double progress)
{
    // A little slack so that 0.29 × 100 = 28.999… still reads 29.
    return QString::number(qint64(std::floor(progress * 100 + 1e-9))) + QLatin1Char('%');
}

QUrl treatmentPlanPrintUrl(qint64 planId)
{
    return QUrl(productionWebAddress() + QStringLiteral("dental/print/treatment-plan/") + QString::number(planId)
                + QLatin1Char('/'));
}

std::optional<QString> planShareMessage(const TreatmentPlan &plan, const QString &patientName)
{
    // The encoded reference becomes the last segment of the link at the end of the message, so
    // without one there is no message at all.
    const std::optional<QString> reference = encodePathSegment(plan.reference);
    if (!plan.hasReference || !reference)
        return std::nullopt;
    // The asterisks are WhatsApp's marks for bold text. Arabic nouns change form with their
    // number, so arabicCount gets separate wordings for one phase, for two and for larger counts.
    return QStringLiteral("مرحباً بك أ/ ") + patientName
        + QStringLiteral(" 🌹\nنرفق لك تفاصيل خطتك العلاجية المعتمدة في مركز الأسنان:\n\n📋 *") + plan.title
        + QStringLiteral("*\n🏷️ *المستوى:* ") + plan.tierLabel + QStringLiteral("\n💰 *التكلفة المقدرة:* ")
        + moneyGrouped(plan.netPatientCost) + QStringLiteral("\n🏁 *عدد المراحل:* ")
        + arabicCount(plan.phases.size(), {u"مرحلة واحدة"_qs, u"مرحلتان"_qs, u"مراحل"_qs, u"مرحلة"_qs, u"مرحلة"_qs})
        + QStringLiteral("\n\nيمكنك مراجعة وتوقيع الخطة مباشرة عبر منصة المريض: ") + productionWebAddress()
        + QStringLiteral("patient/plans/") + *reference;
}

QString whatsAppRecipient(const QString &phone)
{
    QString digits;
    // QChar::isDigit would also accept digits of other scripts; the range test keeps ASCII digits
    // only, so "+1 (23) 45" becomes "12345".
    for (const QChar c : phone)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

namespace {
PlanCardPhase phaseRow(const TreatmentPlanPhase &phase, bool pending)
{
    PlanCardPhase row;
    row.id = phase.id;
    row.canToggle = phase.hasId && !pending;
    row.pending = pending;
    row.text = QString::number(phase.order) + QStringLiteral(". ") + phase.name;
    row.costText = moneyGrouped(phase.estimatedCost);
    // While a toggle runs this is still the state from the loaded plan, not the one requested.
    row.completed = phase.completed;
    return row;
}

PlanCardRow planCard(const TreatmentPlan &plan, const QSet<qint64> &pending)
{
    PlanCardRow card;
    // The hasId test keeps a phase without an id from being matched to a pending toggle by
    // whatever its id field holds.
    for (const TreatmentPlanPhase &phase : plan.phases)
        card.phases.append(phaseRow(phase, phase.hasId && pending.contains(phase.id)));
    const double progress = planProgress(plan);
    // The same two conditions as in planShareMessage, so sharing is offered just when a message
    // can be built. Change them together.
    const bool shareable = plan.hasReference && encodePathSegment(plan.reference).has_value();
    card.title = plan.title;
    card.subtitle = plan.dentistName + QStringLiteral(" • ") + plan.tierLabel;
    card.statusLabel = plan.statusLabel;
    card.isSigned = isPlanSigned(plan);
    card.progress = progress;
    card.progressText = planProgressText(progress);
    card.grossText = moneyGrouped(plan.totalEstimatedCost);
    card.showDiscount = plan.discountPercentage > 0;
    // Filled in even when there is no discount; the view has to go by showDiscount.
    card.discountText = QStringLiteral("-") + wholeAmountText(plan.discountPercentage) + QLatin1Char('%');
    card.netText = moneyGrouped(plan.netPatientCost);
    card.canPrint = plan.hasId;
    card.canShare = shareable;
    card.canSign = shareable;
    return card;
}
}

TreatmentPlansController::TreatmentPlansController(QObject *parent)
    : PatientListController([](qint64 patientId) { return treatmentPlansProvider().plansOf(patientId); }, parent)
{
    // A new tier needs no new load: changed makes the view read cards again, and shownPlans
    // applies the filter then.
    connect(&planTierFilterProvider(), &PlanTierFilter::tierChanged, this, &TreatmentPlansController::changed);
}

QList<TreatmentPlan> TreatmentPlansController::shownPlans() const
{
    // No load yet, or one that has not finished, gives no cards; a loaded value that does not read
    // as plans also ends as an empty list below.
    if (!load() || !load()->loaded())
        return {};
    return plansOfTier(readTreatmentPlans(load()->value()).value_or(QList<TreatmentPlan>()),
                       planTierFilterProvider().tier());
}

QList<PlanCardRow> TreatmentPlansController::cards() const
{
    QList<PlanCardRow> cards;
    for (const TreatmentPlan &plan : shownPlans())
        cards.append(planCard(plan, m_pendingToggles));
    return cards;
}

void TreatmentPlansController::refresh()
{
    treatmentPlansProvider().invalidate(shown().id);
}

void TreatmentPlansController::togglePhase(qint64 phaseId, bool completed)
{
    if (m_pendingToggles.contains(phaseId))
        return;
    // Marked and announced before the request starts, so the phase's button is disabled at once
    // and a second call for the same phase returns above.
    m_pendingToggles.insert(phaseId);
    emit changed();
    const QPointer<TreatmentPlansController> alive(this);
    // Everything the coroutine needs comes in as a parameter, because parameters are copied into
    // its frame. Captures would live in the lambda object, which is gone once togglePhase returns
    // at the first suspension.
    auto toggle = [](QPointer<TreatmentPlansController> alive, bool completed, qint64 patientId,
                     qint64 phaseId) -> QCoro::Task<void> {
        co_await treatmentPlanActionsProvider().togglePhase(completed, patientId, phaseId);
        // The screen may have closed during the request, taking the controller and its pending set
        // with it.
        if (!alive)
            co_return;
        alive->m_pendingToggles.remove(phaseId);
        emit alive->changed();
    };
    // The patient id is read now, so picking another patient during the request does not redirect
    // it. Dropping the task does not cancel the coroutine.
    [[maybe_unused]] auto running = toggle(alive, completed, shown().id, phaseId);
}

void TreatmentPlansController::printTreatmentPlan(int cardIndex)
{
    const QList<TreatmentPlan> plans = shownPlans();
    // The index comes from the view and may be stale after a reload or a filter change, hence the
    // range check before the plan is touched.
    if (cardIndex < 0 || cardIndex >= plans.size() || !plans.at(cardIndex).hasId)
        return;
    launchClientLink(treatmentPlanPrintUrl(plans.at(cardIndex).id));
}

std::optional<QUrl> TreatmentPlansController::shareUrl(int cardIndex) const
{
    const QList<TreatmentPlan> plans = shownPlans();
    if (cardIndex < 0 || cardIndex >= plans.size())
        return std::nullopt;
    const ShownPatient patient = shown();
    const std::optional<QString> message = planShareMessage(plans.at(cardIndex), patient.name);
    if (!message)
        return std::nullopt;
    QString phone;
    for (const Json &candidate : registeredPatientsProvider().patients()) {
        // Each record is indexed alone, so the index's first id can only be that record's own. If
        // several records carry the patient's id, the last one sets the phone; if none does, it
        // stays empty.
        PatientNameIndex one;
        indexPatientNames({candidate}, one);
        if (!one.isEmpty() && one.firstId() == patient.id)
            phone = textOf(candidate, {"phone", "phone_number"}, QString());
    }
    return whatsAppChatUrl(whatsAppRecipient(phone), *message);
}

void TreatmentPlansController::sharePlanOnWhatsApp(int cardIndex)
{
    if (const std::optional<QUrl> url = shareUrl(cardIndex))
        launchClientLink(*url);
}

QVariantMap TreatmentPlansController::signTarget(int cardIndex) const
{
    const QList<TreatmentPlan> plans = shownPlans();
    if (cardIndex < 0 || cardIndex >= plans.size())
        return {};
    // The patient id travels with the title and the reference; an index outside the cards gives an
    // empty map instead.
    return {{QStringLiteral("title"), plans.at(cardIndex).title},
            {QStringLiteral("reference"), plans.at(cardIndex).reference},
            {QStringLiteral("patientId"), shown().id}};
}
