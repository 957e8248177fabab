/*
 * Builds the plan cards that QML draws and carries out their toggle, print, share and sign
 * actions. What is shown is worked out on each read: the patient from the selection, the route and
 * the registered patients, the plans from the watched load's reply and the process-wide tier
 * filter. A card index coming back from QML is therefore a position in the filtered list, which
 * each card action computes again and checks. Changes from all these sources reach QML through the
 * one `changed` signal. Route and patient list changes choose a load only after componentComplete.
 */
#include "treatment_plans_screen.h"

#include <QPointer>
#include <cmath>

#include "core/app_scope.h"
#include "net/build_environment.h"
#include "net/client_links.h"
#include "net/url_paths.h"
#include "operations/money_text.h"
#include "reception/registered_patients.h"
#include "treatment_plan_actions.h"

PlanTierFilter *PlanTierFilter::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<PlanTierFilter>(engine, js);
}

void PlanTierFilter::setTier(const QString &tier)
{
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
    if (filter == u"all")
        return plans;
    // A filter that equals no plan's tier gives the empty list; only "all" bypasses the
    // comparison.
    QList<TreatmentPlan> kept;
    for (const TreatmentPlan &plan : plans)
        if (plan.tier == filter)
            kept.append(plan);
    return kept;
}

// Cutting instead of rounding keeps an unfinished plan from reading as done: 0.996 gives 99.6 and
// shows "99%".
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
    const std::optional<QString> reference = encodePathSegment(plan.reference);
    // The message ends in a link made from the encoded reference, so without a usable one there is
    // no message at all rather than one with a dead link.
    if (!plan.hasReference || !reference)
        return std::nullopt;
    // The asterisks are WhatsApp's marks for bold text and belong in pairs around the title and
    // the labels.
    return QStringLiteral("مرحباً بك أ/ ") + patientName
           + QStringLiteral(" 🌹\nنرفق لك تفاصيل خطتك العلاجية المعتمدة في مركز الأسنان:\n\n📋 *") + plan.title
           + QStringLiteral("*\n🏷️ *المستوى:* ") + plan.tierLabel + QStringLiteral("\n💰 *التكلفة المقدرة:* ")
           + moneyGrouped(plan.netPatientCost) + QStringLiteral("\n🏁 *عدد المراحل:* ")
           + QString::number(plan.phases.size())
           + QStringLiteral(" مراحل\n\nيمكنك مراجعة وتوقيع الخطة مباشرة عبر منصة المريض: ") + productionWebAddress()
           + QStringLiteral("patient/plans/") + *reference;
}

QString whatsAppRecipient(const QString &phone)
{
    QString digits;
    // Signs, blanks and brackets fall away: "+1 (55) 20-30" gives "1552030". A phone without such
    // digits gives the empty string.
    for (const QChar c : phone)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

ShownPatient shownPatient(qint64 selectedId, const std::optional<QString> &selectedName, const QString &routeName,
                          const PatientNameIndex &names)
{
    ShownPatient shown{selectedId, {}};
    // An empty index offers nothing to check against, so the selected id stands. With patients in
    // it, a selected 7 that is not among them is replaced by the index's first id.
    if (!names.isEmpty() && !names.contains(selectedId))
        shown.id = names.firstId();
    // The name is looked up for the id settled above, not for `selectedId`; otherwise a replaced
    // patient would appear under the name of the one selected before.
    shown.name = names.nameOf(shown.id).value_or(selectedName.value_or(routeName));
    return shown;
}

namespace {
// A phase without an id cannot be named in a toggle request, so its button stays off even when
// nothing is pending.
QVariantMap phaseRow(const TreatmentPlanPhase &phase, bool pending)
{
    return {{QStringLiteral("id"), phase.id},
            {QStringLiteral("canToggle"), phase.hasId && !pending},
            {QStringLiteral("pending"), pending},
            {QStringLiteral("text"), QString::number(phase.order) + QStringLiteral(". ") + phase.name},
            {QStringLiteral("costText"), moneyGrouped(phase.estimatedCost)},
            {QStringLiteral("completed"), phase.completed}};
}

QVariantMap planCard(const TreatmentPlan &plan, const QSet<qint64> &pending)
{
    QVariantList phases;
    // `hasId` is tested before the set, so a phase without an id is not drawn as pending because
    // of whatever value its id field holds.
    for (const TreatmentPlanPhase &phase : plan.phases)
        phases.append(phaseRow(phase, phase.hasId && pending.contains(phase.id)));
    const double progress = planProgress(plan);
    // The same test as in planShareMessage, so sharing is offered only where a message can be
    // built. Signing depends on it too, because signTarget hands over the reference; printing
    // needs the plan's id instead.
    const bool shareable = plan.hasReference && encodePathSegment(plan.reference).has_value();
    return {{QStringLiteral("title"), plan.title},
            {QStringLiteral("subtitle"), plan.dentistName + QStringLiteral(" • ") + plan.tierLabel},
            {QStringLiteral("statusLabel"), plan.statusLabel},
            {QStringLiteral("signed"), isPlanSigned(plan)},
            {QStringLiteral("progress"), progress},
            {QStringLiteral("progressText"), planProgressText(progress)},
            {QStringLiteral("phases"), phases},
            {QStringLiteral("grossText"), moneyGrouped(plan.totalEstimatedCost)},
            {QStringLiteral("showDiscount"), plan.discountPercentage > 0},
            {QStringLiteral("discountText"),
             QStringLiteral("-") + wholeAmountText(plan.discountPercentage) + QLatin1Char('%')},
            {QStringLiteral("netText"), moneyGrouped(plan.netPatientCost)},
            {QStringLiteral("canPrint"), plan.hasId},
            {QStringLiteral("canShare"), shareable},
            {QStringLiteral("canSign"), shareable}};
}
}

TreatmentPlansController::TreatmentPlansController(QObject *parent) : QObject(parent)
{
    RegisteredPatientsProvider &patients = registeredPatientsProvider();
    // A new patient list can change which patient is shown, so the load is chosen again first.
    // `changed` follows even when the load stays the same, as the names and the picker's options
    // are read from that list too.
    connect(&patients, &RegisteredPatientsProvider::changed, this, [this] {
        if (m_complete)
            watchShownPatient();
        emit changed();
    });
    // The tier only filters plans already loaded, so QML reading the cards again is enough and no
    // request is needed.
    connect(&planTierFilterProvider(), &PlanTierFilter::tierChanged, this,
            &TreatmentPlansController::changed);
}

void TreatmentPlansController::componentComplete()
{
    // QML assigns the declared properties before this call. Waiting for it means a route id of 7
    // leads straight to the plans of 7, without first asking for those of the default patient 1.
    m_complete = true;
    watchShownPatient();
}

void TreatmentPlansController::setPatientId(qint64 id)
{
    if (m_routeId == id)
        return;
    m_routeId = id;
    // A new route id replaces a pick made on the screen. Setting the same id again returned above
    // and leaves the pick alone.
    m_selectedId = id;
    if (m_complete)
        watchShownPatient();
    emit changed();
}

void TreatmentPlansController::setPatientName(const QString &name)
{
    if (m_routeName == name)
        return;
    m_routeName = name;
    emit changed();
}

// Built from the provider's current list at each call and not cached, so there is no copy to
// refresh when the patients change.
PatientNameIndex TreatmentPlansController::patientIndex() const
{
    PatientNameIndex names;
    indexPatientNames(registeredPatientsProvider().patients(), names);
    return names;
}

ShownPatient TreatmentPlansController::shown() const
{
    return shownPatient(m_selectedId, m_selectedName, m_routeName, patientIndex());
}

QVariantList TreatmentPlansController::patientOptions() const
{
    // "#" and the id are isolated left to right, so "#" stays before the
    // number beside an Arabic name.
    QVariantList options;
    const PatientNameIndex names = patientIndex();
    for (const auto &[id, name] : names.entries())
        options.append(QVariantMap{{QStringLiteral("id"), id},
                                   {QStringLiteral("label"),
                                    name + QStringLiteral(" (\u2066#") + QString::number(id) + QStringLiteral("\u2069)")}});
    return options;
}

void TreatmentPlansController::watchShownPatient()
{
    JsonLoad *load = treatmentPlansProvider().plansOf(shown().id);
    // Leaving early for the same load lets callers invoke this after any change without piling up
    // connections or extra signals.
    if (load == m_load)
        return;
    // The former load must be let go first, or replies for the patient shown earlier would keep
    // redrawing this screen. On the first call the connection is still empty and disconnecting it
    // does nothing.
    disconnect(m_loadWatch);
    m_load = load;
    m_loadWatch = connect(m_load, &JsonLoad::changed, this, &TreatmentPlansController::changed);
    emit changed();
}

QList<TreatmentPlan> TreatmentPlansController::shownPlans() const
{
    // No load, an unfinished one and a reply that cannot be read as plans all give the empty list,
    // so callers need no separate checks.
    if (!m_load || !m_load->loaded())
        return {};
    return plansOfTier(readTreatmentPlans(m_load->value()).value_or(QList<TreatmentPlan>()),
                       planTierFilterProvider().tier());
}

QVariantList TreatmentPlansController::cards() const
{
    QVariantList cards;
    // The cards keep the order of shownPlans, which is what makes a card's index valid in the
    // actions below.
    for (const TreatmentPlan &plan : shownPlans())
        cards.append(planCard(plan, m_pendingToggles));
    return cards;
}

void TreatmentPlansController::pickPatient(qint64 id)
{
    selectPickedPatient(id, patientIndex(), m_selectedId, m_selectedName);
    // The load is derived from the selection, so this has to follow the line above. The signal
    // after it covers a pick that changes the name but not the load.
    watchShownPatient();
    emit changed();
}

void TreatmentPlansController::refresh()
{
    // The shown id is used and not the selected one, because the two differ when the index lacks
    // the selected patient.
    treatmentPlansProvider().invalidate(shown().id);
}

void TreatmentPlansController::togglePhase(qint64 phaseId, bool completed)
{
    // A second press on a phase whose request is still out is dropped; other phases can be toggled
    // meanwhile.
    if (m_pendingToggles.contains(phaseId))
        return;
    // Marked before the signal, so the cards read during it already show the phase as pending with
    // its button off.
    m_pendingToggles.insert(phaseId);
    emit changed();
    const QPointer<TreatmentPlansController> alive(this);
    // The lambda captures nothing and takes all it needs as parameters, because a coroutine copies
    // its parameters into its own frame while captures would die with the lambda when this method
    // returns.
    auto toggle = [](QPointer<TreatmentPlansController> alive, bool completed, qint64 patientId,
                     qint64 phaseId) -> QCoro::Task<void> {
        co_await treatmentPlanActionsProvider().togglePhase(completed, patientId, phaseId);
        // The screen may have closed during the request, so the controller is touched only after
        // this check.
        if (!alive)
            co_return;
        alive->m_pendingToggles.remove(phaseId);
        emit alive->changed();
    };
    // The shown id is read now, so picking another patient during the request does not redirect
    // it. A QCoro task starts at once and runs on after its handle is dropped.
    [[maybe_unused]] auto running = toggle(alive, completed, shown().id, phaseId);
}

void TreatmentPlansController::printTreatmentPlan(int cardIndex)
{
    const QList<TreatmentPlan> plans = shownPlans();
    // The list may have become shorter since the card was drawn, through the filter or a reload,
    // so an index outside it is ignored.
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
        // Indexing each candidate alone reads its id by the same rule that produced the shown id.
        // If several entries share that id, the last one's phone is used; if none has it, the
        // phone stays empty.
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
    // An index outside the list gives an empty map, so the caller has to check for the keys before
    // opening the signature pad.
    if (cardIndex < 0 || cardIndex >= plans.size())
        return {};
    return {{QStringLiteral("title"), plans.at(cardIndex).title},
            {QStringLiteral("reference"), plans.at(cardIndex).reference},
            {QStringLiteral("patientId"), shown().id}};
}
