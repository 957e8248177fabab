/*
 * Turns the service's JSON into plan and phase records and derives labels, progress and request
 * paths from them. readTreatmentPlans finds the list inside the reply, readTreatmentPlan reads
 * each element, and readTreatmentPlanPhase reads its phases. A bad single value falls back to a
 * default, but a wrong structure makes the whole list unreadable.
 */
#include "treatment_plan_records.h"

#include <cmath>

#include "net/url_paths.h"

namespace {
double decimalField(const Json &object, JsonKeys keys)
{
    const Json *value = firstPresent(object, keys);
    if (!value)
        return 0;
    bool ok = false;
    const double number = jsonText(*value).trimmed().toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

QString labelOf(const Json &object, std::string_view key, const QString &derived)
{
    const QString label = textOf(object, {key}, QString());
    return label.isEmpty() ? derived : label;
}
}

QString planTierLabel(const QString &tier)
{
    if (tier == u"ideal")
        return QStringLiteral("الخطة المثالية (Tier 1)");
    if (tier == u"alternative")
        return QStringLiteral("الخطة البديلة (Tier 2)");
    // Any other tier lands here, and the comparison is case-sensitive, so "Ideal" does too.
    return QStringLiteral("خطة المراحل (Tier 3)");
}

QString planStatusLabel(const QString &status)
{
    if (status == u"accepted")
        return QStringLiteral("معتمدة وموقعة");
    if (status == u"in_progress")
        return QStringLiteral("قيد التنفيذ السريري");
    if (status == u"completed")
        return QStringLiteral("مكتملة بالكامل");
    return QStringLiteral("مسودة مقترحة");
}

TreatmentPlanPhase readTreatmentPlanPhase(const Json &object)
{
    TreatmentPlanPhase phase;
    const std::optional<qint64> id = strictIntegerOf(object, {"id"});
    phase.id = id.value_or(0);
    // Kept apart from the id because a missing id also reads as 0.
    phase.hasId = id.has_value();
    phase.order = strictIntegerOf(object, {"phase_order", "order"}).value_or(1);
    phase.name = textOf(object, {"phase_name", "title"}, QStringLiteral("المرحلة العلاجية"));
    phase.description = textOf(object, {"description"}, QString());
    phase.estimatedCost = decimalField(object, {"estimated_cost", "cost"});
    // Only a JSON true counts as the flag; 1 or "true" does not. The status is an alternative, so
    // "completed" wins even over a flag of false.
    const auto completedFlag = object.find("is_completed");
    phase.completed = (completedFlag != object.end() && completedFlag->is_boolean() && completedFlag->get<bool>())
        || textOf(object, {"status"}) == u"completed";
    return phase;
}

std::optional<TreatmentPlan> readTreatmentPlan(const Json &object)
{
    if (!object.is_object())
        return std::nullopt;
    TreatmentPlan plan;
    const std::optional<qint64> id = strictIntegerOf(object, {"id"});
    plan.id = id.value_or(0);
    plan.hasId = id.has_value();
    const std::optional<QString> reference = textOf(object, {"plan_id", "id"});
    plan.reference = reference.value_or(QStringLiteral("1"));
    // A blank reference is kept as it came but does not count as one. This is separate from hasId:
    // a plan with a text `plan_id` and no `id` has a reference but no id.
    plan.hasReference = reference.has_value() && !reference->trimmed().isEmpty();
    plan.title = textOf(object, {"title", "plan_title"}, QStringLiteral("خطة تأهيل سنية شاملة"));
    plan.tier = textOf(object, {"plan_tier"}, QStringLiteral("ideal"));
    // Needs the tier read just above, since the fallback label is derived from it; the status
    // label works the same way.
    plan.tierLabel = labelOf(object, "plan_tier_display", planTierLabel(plan.tier));
    plan.status = textOf(object, {"status"}, QStringLiteral("draft"));
    plan.statusLabel = labelOf(object, "status_display", planStatusLabel(plan.status));
    plan.dentistName = textOf(object, {"dentist_name", "doctor_name"}, QStringLiteral("د. استشاري الأسنان"));
    plan.totalEstimatedCost = decimalField(object, {"total_estimated_cost", "estimated_total_cost", "total_cost"});
    plan.discountPercentage = decimalField(object, {"discount_percentage", "discount_percent"});
    plan.netPatientCost = decimalField(object, {"net_patient_cost", "patient_share"});
    // A net cost that is missing, unreadable or 0 is worked out when there is a total: 1000 at 10
    // percent with 200 insurance gives 900 - 200 = 700. The formula is the one planNetPatientCost
    // uses in the builder.
    if (plan.netPatientCost == 0 && plan.totalEstimatedCost > 0) {
        const double insurance = decimalField(object, {"insurance_estimated_coverage", "insurance_coverage"});
        plan.netPatientCost = std::max(0.0, (1 - plan.discountPercentage / 100) * plan.totalEstimatedCost - insurance);
    }
    plan.signatureUrl = textOf(object, {"patient_signature_url", "patient_signature_image"});
    if (const Json *phases = firstPresent(object, {"phases", "plan_phases"})) {
        // Absent phases are fine and leave the list empty, but a wrong shape rejects the plan and,
        // through readTreatmentPlans, the whole reply.
        if (!phases->is_array())
            return std::nullopt;
        for (const Json &phase : *phases) {
            if (!phase.is_object())
                return std::nullopt;
            plan.phases.append(readTreatmentPlanPhase(phase));
        }
    }
    return plan;
}

std::optional<QList<TreatmentPlan>> readTreatmentPlans(const Json &body)
{
    const Json *list = nullptr;
    // Declared at function level because `list` may point to it until the loop below has finished.
    const Json empty = Json::array();
    if (body.is_array()) {
        list = &body;
    } else if (body.is_object()) {
        const Json *data = firstPresent(body, {"data"});
        // A key that holds something other than a list yields null, so the next key is tried,
        // unlike the single fields, where the first present key decides.
        const auto listUnder = [](const Json &object, std::string_view key) -> const Json * {
            const Json *value = firstPresent(object, {key});
            return value && value->is_array() ? value : nullptr;
        };
        if (data && data->is_array())
            list = data;
        else if (data && data->is_object()) {
            list = listUnder(*data, "results");
            if (!list)
                list = listUnder(*data, "plans");
            if (!list)
                list = listUnder(*data, "treatment_plans");
            // An object under `data` settles the search: {"data": {}} reads as no plans, and the
            // body's own `results` is not consulted.
            if (!list)
                list = &empty;
        } else {
            // Reached when `data` is absent or is neither a list nor an object.
            list = listUnder(body, "results");
            if (!list)
                list = listUnder(body, "plans");
        }
    }
    if (!list)
        return std::nullopt;
    QList<TreatmentPlan> plans;
    for (const Json &element : *list) {
        std::optional<TreatmentPlan> plan = readTreatmentPlan(element);
        // One unreadable element fails the whole list, so a plan is never dropped silently.
        if (!plan)
            return std::nullopt;
        plans.append(std::move(*plan));
    }
    return plans;
}

bool isPlanSigned(const TreatmentPlan &plan)
{
    // Any of the three later statuses counts as signed even without a signature image.
    return (plan.signatureUrl && !plan.signatureUrl->isEmpty()) || plan.status == u"accepted"
        || plan.status == u"in_progress" || plan.status == u"completed";
}

double planProgress(const TreatmentPlan &plan)
{
    if (!plan.phases.isEmpty()) {
        // Phases take precedence over the status: 3 of 4 done gives 0.75, and a "completed" plan
        // whose phases are all open gives 0.
        const auto done = std::count_if(plan.phases.begin(), plan.phases.end(),
                                        [](const TreatmentPlanPhase &phase) { return phase.completed; });
        return std::clamp(double(done) / double(plan.phases.size()), 0.0, 1.0);
    }
    // Must come before the signed test, because a completed plan also counts as signed and would
    // get 0.2.
    if (plan.status == u"completed")
        return 1;
    return isPlanSigned(plan) ? 0.2 : 0;
}

// Serves both the loading of a patient's list and the post that creates a plan.
QString treatmentPlanPath(qint64 patientId)
{
    return QStringLiteral("api/dental/patient/") + QString::number(patientId) + QStringLiteral("/treatment-plans/");
}

std::optional<QString> planSignPath(const QString &planReference)
{
    // The reference comes from the service as free text, so it is encoded before it joins the
    // path. signPlan turns none into a refusal without sending.
    const std::optional<QString> segment = encodePathSegment(planReference);
    if (!segment)
        return std::nullopt;
    return QStringLiteral("api/dental/treatment-plans/") + *segment + QStringLiteral("/sign/");
}
