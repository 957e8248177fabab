// The commission forms' typed values read strictly, and the request bodies
// made from them. Ids must be whole numbers of 1 or more; amounts and
// percents are typed numbers in either digit set. An empty amount is 0 and
// an empty percent keeps the form's own rule; anything else that is not a
// number is a field error, never sent as a preset value.
//
//   FormReading<ManualSplitInput> read = readManualSplitForm(fields, isArabic);
//   if (read.input) post(manualSplitBody(*read.input)); else showErrors(read.errors);
#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "data/form_reading.h"
#include "net/json_read.h"

struct ManualSplitInput {
    qint64 doctorId = 1;
    qint64 patientId = 1;
    QString procedureName;
    QString discountMode;
    double grossTariff = 0;
    double discountAmount = 0;
    double labCost = 0;
};

struct CommissionPlanInput {
    qint64 doctorId = 1;
    double doctorPercent = 40;
    QString defaultPolicy;
    bool deductLabCost = true;
    bool deductMaterialsCost = false;
    QString contractNotes;
};

struct SplitPreviewInput {
    double grossTariff = 0;
    double discountAmount = 0;
    double labCost = 0;
    std::optional<double> doctorPercent;  // none: the service's own share
    QString policy;
};

// Keys: procedureName, doctorId, patientId, grossTariff, discountAmount, labCost, policy.
FormReading<ManualSplitInput> readManualSplitForm(const QVariantMap &fields, bool isArabic);
// Keys: doctorId, doctorPercent (empty: 40), policy, deductLabCost, deductMaterialsCost, contractNotes.
FormReading<CommissionPlanInput> readCommissionPlanForm(const QVariantMap &fields, bool isArabic);
// Keys: grossTariff, discountAmount, labCost, doctorPercent (empty: none), policy.
FormReading<SplitPreviewInput> readSplitPreviewForm(const QVariantMap &fields, bool isArabic);

Json manualSplitBody(const ManualSplitInput &input);
Json commissionPlanBody(const CommissionPlanInput &input);
// The simulator has no doctor field: the preview is always asked for doctor 1.
Json splitPreviewBody(const SplitPreviewInput &input);
