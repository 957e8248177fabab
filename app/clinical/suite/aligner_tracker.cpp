/*
 * Loads a patient's aligner plans, shows the first as a card and posts the move to its next stage.
 * The controller holds a shared load, whose change signal makes it update the card and notify QML.
 * Advancing posts the card's values through a notifier that panels share; a saved post reloads the
 * plans, which reach the card through that same signal. Nothing is watched until the component is
 * complete, so a patient set earlier starts no load.
 */
#include "aligner_tracker.h"

#include <algorithm>

#include "ui/snack_bar.h"

namespace {
// Its own type, so that no other family keyed by an integer shares its map.
class AlignerPlansFamily : public LeasedFamily<int, JsonLoad>
{
};

AlignerUpdateNotifier &alignerUpdateProvider()
{
    return AppScope::instance().get<AlignerUpdateNotifier>();
}
}

QString alignerTrackerPath(int patientId)
{
    return QStringLiteral("api/dental/patient/") + QString::number(patientId) + QStringLiteral("/aligner-tracker/");
}

// The struct's defaults serve as fallbacks, so {"current_stage": "12"} alone gives stage 12 of 30
// at 14 days each.
AlignerPlan readAlignerPlan(const Json &object)
{
    AlignerPlan plan;
    plan.planName = textOf(object, {"plan_name"}, plan.planName);
    plan.totalStages = wholeNumberOf(object, "total_stages", plan.totalStages);
    plan.currentStage = wholeNumberOf(object, "current_stage", plan.currentStage);
    plan.daysPerStage = wholeNumberOf(object, "days_per_stage", plan.daysPerStage);
    return plan;
}

std::optional<QList<AlignerPlan>> readAlignerPlans(const Json &body)
{
    return readSuccessList(body, &readAlignerPlan);
}

AlignerCard alignerCardOf(const std::optional<AlignerPlan> &plan)
{
    AlignerCard card;
    card.planName = plan ? plan->planName : QStringLiteral("سلسلة التقويم الشفاف (Clear Aligners)");
    if (plan) {
        card.currentStage = plan->currentStage;
        card.totalStages = plan->totalStages;
        card.daysPerStage = plan->daysPerStage;
    }
    // Stage 12 of 30 gives 0.4, and 35 of 30 is clamped to 1; the cast keeps the division from
    // truncating. With no plan the defaults stay at 1 of 30, so a next stage exists.
    if (card.totalStages >= 1)
        card.progress = std::clamp(double(card.currentStage) / card.totalStages, 0.0, 1.0);
    card.hasNextStage = card.currentStage < card.totalStages;
    return card;
}

std::shared_ptr<JsonLoad> alignerPlansProvider(int patientId)
{
    // The check parses the body only to accept or refuse it; it hands back the raw JSON, which
    // readCard parses again.
    return watchedRecords<AlignerPlansFamily>(
        patientId, alignerTrackerPath(patientId),
        [](const Json &body) { return readAlignerPlans(body) ? std::optional<Json>(body) : std::nullopt; },
        QStringLiteral("تعذر جلب خطة التقويم الشفاف"));
}

void invalidateAlignerPlans(int patientId)
{
    reloadWatchedRecords<AlignerPlansFamily>(patientId);
}

QCoro::Task<bool> AlignerUpdateNotifier::advanceAlignerStage(int patientId, QString planName, int totalStages,
                                                             int currentStage, int daysPerStage)
{
    Json body = Json::object();
    body["plan_name"] = planName.toStdString();
    body["total_stages"] = totalStages;
    body["current_stage"] = currentStage;
    body["days_per_stage"] = daysPerStage;
    const bool saved =
        co_await post(alignerTrackerPath(patientId), std::move(body), QStringLiteral("فشل تحديث مرحلة التقويم"));
    // The patient id is the coroutine's own copy, so the reload goes to the patient posted even if
    // the panel has switched since.
    if (saved)
        invalidateAlignerPlans(patientId);
    co_return saved;
}

void AlignerTrackerController::componentComplete()
{
    m_complete = true;
    connect(&alignerUpdateProvider(), &TrackerWrite::stateChanged, this, &AlignerTrackerController::canAdvanceChanged);
    watch();
}

void AlignerTrackerController::setPatientId(int id)
{
    if (id == m_patientId)
        return;
    m_patientId = id;
    // Dropped before the new watch, since readCard keeps an existing card while a load runs and
    // would show the former patient's plan.
    m_card.reset();
    watch();
}

bool AlignerTrackerController::isLoading() const
{
    return !m_plans || m_plans->isLoading();
}

bool AlignerTrackerController::failed() const
{
    return m_plans && m_plans->failed();
}

QString AlignerTrackerController::errorText() const
{
    return m_plans ? m_plans->errorText() : QString();
}

bool AlignerTrackerController::canAdvance() const
{
    return m_card && m_plans && m_plans->loaded() && !alignerUpdateProvider().running() && m_card->hasNextStage;
}

QCoro::QmlTask AlignerTrackerController::advance()
{
    return advanceTask();
}

QCoro::Task<bool> AlignerTrackerController::advanceTask()
{
    if (!canAdvance())
        co_return false;
    const AlignerCard shown = *m_card;
    AlignerUpdateNotifier &update = alignerUpdateProvider();
    // canAdvance has made sure the stage is below the total, so the + 1 stays within it: 29 of 30
    // posts 30. No member is read after the await.
    const bool saved = co_await update.advanceAlignerStage(m_patientId, shown.planName, shown.totalStages,
                                                           shown.currentStage + 1, shown.daysPerStage);
    if (!saved)
        AppScope::instance().get<SnackBar>().showError(update.errorText());
    co_return saved;
}

void AlignerTrackerController::retry()
{
    if (m_plans)
        m_plans->start();
}

void AlignerTrackerController::readCard()
{
    // A reload keeps the card of the last plans read until its reply; a
    // failed load has none, so no defaults are posted over an unread plan.
    if (m_plans->loaded()) {
        const auto plans = readAlignerPlans(m_plans->value());
        m_card = alignerCardOf(plans && !plans->isEmpty() ? std::optional(plans->first()) : std::nullopt);
    } else if (m_plans->failed()) {
        m_card.reset();
    }
    emit plansChanged();
    emit canAdvanceChanged();
}

void AlignerTrackerController::watch()
{
    if (!m_complete)
        return;
    // Another panel may still share the former load, so its signal must be cut before the pointer
    // is replaced.
    disconnect(m_watch);
    m_plans = alignerPlansProvider(m_patientId);
    m_watch = connect(m_plans.get(), &JsonLoad::changed, this, &AlignerTrackerController::readCard);
    // The shared load may already have finished and would then announce nothing new, so the card
    // is read once by hand.
    readCard();
}
