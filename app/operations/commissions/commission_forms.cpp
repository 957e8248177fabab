/*
 * Turns the field values of three commission forms into typed inputs and those inputs into JSON
 * request bodies. Each read function makes one reader for its form, fills an input through it and
 * ends with result(), which takes account of the fields read before it. The body functions only
 * map members to the service's key names, so validation has to happen in the read step.
 */
#include "commission_forms.h"

namespace {
// Adds the commission forms' own fields to the shared reader. Ids, flags, trimmed text and the
// final result come from the base class, as do the number parsing and its error texts' handling.
class Reader : public FormFieldReader
{
public:
    using FormFieldReader::FormFieldReader;

    // Without a number the amount becomes 0, which keeps the member a plain double. The two
    // messages are the Arabic and the English wording.
    double amount(const char *key) { return number(key, "أدخل مبلغاً صحيحاً", "Enter a valid amount").value_or(0); }
    std::optional<double> percent(const char *key)
    {
        // The optional is kept instead of a default because the forms differ: the plan fills in
        // 40, while the preview leaves the value out.
        return number(key, "أدخل نسبة صحيحة", "Enter a valid percentage");
    }
    QString policy() const
    {
        const QString chosen = text("policy");
        // Bodies built from these inputs carry a policy even if the form had none chosen.
        return chosen.isEmpty() ? QStringLiteral("SHARED") : chosen;
    }
};
}

FormReading<ManualSplitInput> readManualSplitForm(const QVariantMap &fields, bool isArabic)
{
    Reader read(fields, isArabic);
    ManualSplitInput input;
    input.procedureName = read.trimmed("procedureName");
    input.doctorId = read.recordId("doctorId");
    input.patientId = read.recordId("patientId");
    input.grossTariff = read.amount("grossTariff");
    input.discountAmount = read.amount("discountAmount");
    input.labCost = read.amount("labCost");
    input.discountMode = read.policy();
    // This has to stay the last use of the reader: a field read after it could no longer affect
    // the outcome.
    return read.result(std::move(input));
}

FormReading<CommissionPlanInput> readCommissionPlanForm(const QVariantMap &fields, bool isArabic)
{
    Reader read(fields, isArabic);
    CommissionPlanInput input;
    input.doctorId = read.recordId("doctorId");
    input.doctorPercent = read.percent("doctorPercent").value_or(40);
    input.defaultPolicy = read.policy();
    // The fallbacks match the member defaults of the input: lab cost is deducted unless the form
    // says otherwise, materials cost is not.
    input.deductLabCost = read.flag("deductLabCost", true);
    input.deductMaterialsCost = read.flag("deductMaterialsCost", false);
    input.contractNotes = read.trimmed("contractNotes");
    return read.result(std::move(input));
}

FormReading<SplitPreviewInput> readSplitPreviewForm(const QVariantMap &fields, bool isArabic)
{
    Reader read(fields, isArabic);
    SplitPreviewInput input;
    input.grossTariff = read.amount("grossTariff");
    input.discountAmount = read.amount("discountAmount");
    input.labCost = read.amount("labCost");
    input.doctorPercent = read.percent("doctorPercent");
    input.policy = read.policy();
    return read.result(std::move(input));
}

Json manualSplitBody(const ManualSplitInput &input)
{
    Json body = Json::object();
    body["doctor_id"] = input.doctorId;
    body["patient_id"] = input.patientId;
    body["procedure_name"] = input.procedureName.toStdString();
    body["gross_tariff"] = input.grossTariff;
    // Amounts go out as entered, with the discount beside the gross tariff. Nothing is subtracted
    // here.
    body["discount_amount"] = input.discountAmount;
    body["discount_mode"] = input.discountMode.toStdString();
    body["lab_cost"] = input.labCost;
    return body;
}

Json commissionPlanBody(const CommissionPlanInput &input)
{
    Json body = Json::object();
    body["doctor_id"] = input.doctorId;
    body["default_doctor_percent"] = input.doctorPercent;
    body["default_discount_policy"] = input.defaultPolicy.toStdString();
    body["deduct_lab_cost_before_split"] = input.deductLabCost;
    body["deduct_materials_cost_before_split"] = input.deductMaterialsCost;
    body["contract_notes"] = input.contractNotes.toStdString();
    return body;
}

Json splitPreviewBody(const SplitPreviewInput &input)
{
    Json body = Json::object();
    body["doctor_id"] = 1;
    body["gross_tariff"] = input.grossTariff;
    body["discount_amount"] = input.discountAmount;
    body["discount_mode"] = input.policy.toStdString();
    body["lab_cost"] = input.labCost;
    // Presence is tested, not the value, so a percent of 0 is still sent and differs from sending
    // no key.
    if (input.doctorPercent)
        body["custom_doctor_pct"] = *input.doctorPercent;
    return body;
}
