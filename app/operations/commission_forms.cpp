/*
 * Reads three commission forms from a map of field values into typed inputs, and builds a JSON
 * request body from each input. A reader object lives for one form: its getters return a value or
 * a stand-by value and note an error under the field's key. Its result() must come last, since it
 * hands out the input only if no error was noted. All bad fields of a form are thus reported
 * together instead of one at a time.
 */
#include "commission_forms.h"

#include <cmath>

#include "ui/typed_number.h"

namespace {
// A key absent from the map gives an invalid variant and so an empty string, which makes a missing
// field and an empty one read the same.
QString fieldText(const QVariantMap &fields, const char *key)
{
    return fields.value(QString::fromLatin1(key)).toString();
}

class Reader
{
public:
    // The map is held by reference, so it must outlive the reader. The language flag affects only
    // the error texts.
    Reader(const QVariantMap &fields, bool isArabic) : m_fields(fields), m_arabic(isArabic) {}

    qint64 recordId(const char *key)
    {
        const QString text = fieldText(m_fields, key).trimmed();
        // The comma expression records the error and then returns 0. That 0 never reaches a caller
        // of the form functions, because result() drops the input once an error exists.
        if (text.isEmpty())
            return refuse(key, "مطلوب", "Required"), 0;
        const std::optional<double> number = parseTypedNumber(text);
        // The upper bound lies just under 2 to the 53rd power, about 9.007e15, up to which a
        // double holds each whole number exactly. So an accepted id converts to qint64 unchanged,
        // while 2.5 or 0 is refused.
        if (!number || std::trunc(*number) != *number || *number < 1 || *number > 9.0e15)
            return refuse(key, "أدخل رقماً صحيحاً", "Enter a whole number"), 0;
        return static_cast<qint64>(*number);
    }

    double amount(const char *key)
    {
        // An empty field and a text that is not a number both give 0 here, but only the second
        // records an error.
        return number(key, "أدخل مبلغاً صحيحاً", "Enter a valid amount").value_or(0);
    }

    std::optional<double> percent(const char *key)
    {
        // The optional is passed on so that each form can choose what an empty percent means.
        return number(key, "أدخل نسبة صحيحة", "Enter a valid percentage");
    }

    QString trimmed(const char *key) const { return fieldText(m_fields, key).trimmed(); }
    QString policy() const
    {
        const QString chosen = fieldText(m_fields, "policy");
        // An empty or absent choice becomes SHARED, so the body carries a policy even when none
        // was picked.
        return chosen.isEmpty() ? QStringLiteral("SHARED") : chosen;
    }
    bool flag(const char *key, bool fallback) const
    {
        const QVariant value = m_fields.value(QString::fromLatin1(key));
        // The fallback applies only when the key is absent. A stored false is a valid variant and
        // stays false.
        return value.isValid() ? value.toBool() : fallback;
    }

    template <typename Input>
    FormReading<Input> result(Input input) const
    {
        // One error is enough to withhold the whole input, so a partly read form cannot be turned
        // into a body.
        if (!m_errors.isEmpty())
            return {std::nullopt, m_errors};
        return {std::move(input), {}};
    }

private:
    // None for an empty field; a refusal for a text that is not a number.
    std::optional<double> number(const char *key, const char *arabic, const char *english)
    {
        const QString text = fieldText(m_fields, key).trimmed();
        if (text.isEmpty())
            return std::nullopt;
        const std::optional<double> value = parseTypedNumber(text);
        // The refusal is recorded but an empty optional is still returned, so reading goes on with
        // the next field.
        if (!value)
            refuse(key, arabic, english);
        return value;
    }

    void refuse(const char *key, const char *arabic, const char *english)
    {
        // Errors are keyed by field name, the same key the value was read from, so a form can
        // place each message beside its field.
        m_errors.insert(QString::fromLatin1(key), m_arabic ? QString::fromUtf8(arabic) : QString::fromUtf8(english));
    }

    const QVariantMap &m_fields;
    bool m_arabic;
    QVariantMap m_errors;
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
    // The discount mode is read from the field named policy, not from one named after the member.
    input.discountMode = read.policy();
    return read.result(std::move(input));
}

FormReading<CommissionPlanInput> readCommissionPlanForm(const QVariantMap &fields, bool isArabic)
{
    Reader read(fields, isArabic);
    CommissionPlanInput input;
    input.doctorId = read.recordId("doctorId");
    // The 40 also stands in for a percent that is not a number, but the error recorded for it
    // makes result() withhold the input.
    input.doctorPercent = read.percent("doctorPercent").value_or(40);
    input.defaultPolicy = read.policy();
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
    // The key is left out when no percent was typed. This tests presence, not value: a typed 0 is
    // sent as 0, while an empty field sends no key.
    if (input.doctorPercent)
        body["custom_doctor_pct"] = *input.doctorPercent;
    return body;
}
