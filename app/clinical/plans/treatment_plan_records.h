// A patient's phased treatment plans as the service sends them, read
// leniently: each field under its keys in order, the first present key
// wins, and a value that does not parse takes the field's default (the next
// key is not tried). Also the figures the plans screen derives from a plan.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "net/json_read.h"

struct TreatmentPlanPhase {
    qint64 id = 0;
    // False when the phase came without an `id`: it cannot be toggled.
    bool hasId = false;
    qint64 order = 1;
    QString name;
    QString description;
    double estimatedCost = 0;
    bool completed = false;
};

struct TreatmentPlan {
    qint64 id = 0;
    QString reference;
    // False when the plan came without `plan_id` and `id`: its reference and
    // id are only defaults and name no plan of the service.
    bool hasReference = false;
    bool hasId = false;
    QString title;
    QString tier;
    QString tierLabel;
    QString status;
    QString statusLabel;
    QString dentistName;
    double totalEstimatedCost = 0;
    double discountPercentage = 0;
    double netPatientCost = 0;
    std::optional<QString> signatureUrl;
    QList<TreatmentPlanPhase> phases;
};

// "الخطة المثالية (Tier 1)", "الخطة البديلة (Tier 2)", else "خطة المراحل (Tier 3)".
QString planTierLabel(const QString &tier);
// "معتمدة وموقعة", "قيد التنفيذ السريري", "مكتملة بالكامل", else "مسودة مقترحة".
QString planStatusLabel(const QString &status);

TreatmentPlanPhase readTreatmentPlanPhase(const Json &object);
// None when `phases`/`plan_phases` is present but not a list of objects.
std::optional<TreatmentPlan> readTreatmentPlan(const Json &object);
// The list of plans in a reply body: the body when it is a list; else its
// `data` when a list; else under an object `data` its `results`, `plans` or
// `treatment_plans` (empty when none of them); else the body's `results` or
// `plans` lists. None for another shape or for an element that does not
// read as a plan.
std::optional<QList<TreatmentPlan>> readTreatmentPlans(const Json &body);

bool isPlanSigned(const TreatmentPlan &plan);
// Completed phases over all phases; without phases 1 when completed, 0.2
// when signed, else 0.
double planProgress(const TreatmentPlan &plan);

// "api/dental/patient/<id>/treatment-plans/".
QString treatmentPlanPath(qint64 patientId);
// "api/dental/treatment-plans/<reference as one segment>/sign/"; none for a
// reference that cannot be one segment.
std::optional<QString> planSignPath(const QString &planReference);
