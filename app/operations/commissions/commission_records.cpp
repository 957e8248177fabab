/*
 * Turns the service's JSON into typed records and computes a fee split without the service. The
 * readers take each field on its own with its own default, so one missing field does not refuse
 * the whole record. `computeLocalSplit` fills the same type as `CommissionSplitResult::fromJson`,
 * so a caller can hold either result alike.
 */
#include "commission_records.h"

#include "data/record_reading.h"

namespace {
QString textAt(const Json &object, JsonKeys keys, const QString &fallback)
{
    return textOf(object, keys, fallback);
}

// Turns a negative amount into 0, so -500 gives 0.
double atLeastZero(double value)
{
    return value < 0 ? 0 : value;
}
}

CommissionLedgerEntry CommissionLedgerEntry::fromJson(const Json &object)
{
    CommissionLedgerEntry entry;
    // Has no default, since the id is what names an entry in the action paths; an invented one
    // could name another entry.
    entry.id = strictIntegerOf(object, {"id"});
    entry.settlementId = textAt(object, {"settlement_id"}, QString());
    entry.doctorName = textAt(object, {"doctor_name"}, QStringLiteral("د. استشاري الأسنان"));
    entry.patientName = textAt(object, {"patient_name"}, QStringLiteral("المريض السريري"));
    entry.procedureName = textAt(object, {"procedure_name"}, QStringLiteral("جلسة سريرية"));
    entry.grossTariff = realOf(object, {"gross_tariff"}, 0);
    entry.discountAmount = realOf(object, {"discount_amount"}, 0);
    entry.policyLabel =
        textAt(object, {"policy_display", "applied_discount_policy_display"}, QStringLiteral("خصم متناسب"));
    // Percentages and shares are read as sent; none is worked out from another.
    entry.doctorPercentage = realOf(object, {"doctor_percentage"}, 40);
    entry.clinicPercentage = realOf(object, {"clinic_percentage"}, 60);
    entry.doctorShareAmount = realOf(object, {"doctor_share_amount"}, 0);
    entry.clinicShareAmount = realOf(object, {"clinic_share_amount"}, 0);
    entry.isSettled = isJsonTrue(object, {"is_settled_paid_to_doctor"});
    // Kept optional, without the fallback text the other names get.
    entry.settlementReference = textOf(object, {"settlement_reference"});
    entry.createdAt = textAt(object, {"created_at"}, QString());
    return entry;
}

CommissionSummary CommissionSummary::fromJson(const Json &object)
{
    // The balance is the service's own figure, not earned minus settled.
    return {.totalEarned = realOf(object, {"total_earned_yer", "total_earned"}, 0),
            .totalSettled = realOf(object, {"total_settled_yer", "total_settled"}, 0),
            .unsettledBalance = realOf(object, {"unsettled_balance_yer", "unsettled_balance"}, 0),
            .clinicTotalShare = realOf(object, {"clinic_total_share_yer", "clinic_total_share"}, 0)};
}

CommissionSplitResult CommissionSplitResult::fromJson(const Json &object)
{
    return {.netPatientBilled = realOf(object, {"net_patient_billed"}, 0),
            .doctorPercent = realOf(object, {"doctor_percent", "doctor_percentage"}, 40),
            .clinicPercent = realOf(object, {"clinic_percent", "clinic_percentage"}, 60),
            .doctorShare = realOf(object, {"doctor_share_amount", "doctor_final_share"}, 0),
            .clinicShare = realOf(object, {"clinic_share_amount", "clinic_final_share"}, 0)};
}

// The policy decides who bears the discount. With gross 50000, discount 5000, lab cost 10000 and
// 40 percent, the base is 40000 and 35000 remains after the discount; the examples below use these
// numbers.
CommissionSplitResult computeLocalSplit(double gross, double discount, double labCost, double doctorPercent,
                                        const QString &policy)
{
    const double base = atLeastZero(gross - labCost);
    double doctorShare = 0;
    double clinicShare = 0;
    if (policy == u"DOCTOR_ONLY") {
        // The clinic gets its part of the full base, 24000, and the doctor the rest, 35000 - 24000
        // = 11000. A rest below zero becomes 0.
        clinicShare = base * ((100 - doctorPercent) / 100);
        doctorShare = atLeastZero(atLeastZero(gross - discount - labCost) - clinicShare);
    } else if (policy == u"CLINIC_ONLY") {
        // The mirror case: the doctor keeps 16000 of the full base and the clinic gets 35000 -
        // 16000 = 19000.
        doctorShare = base * (doctorPercent / 100);
        clinicShare = atLeastZero(atLeastZero(gross - discount - labCost) - doctorShare);
    } else {
        // Both bear the discount in proportion: the doctor gets 14000 and the clinic 21000.
        const double afterDiscount = atLeastZero(base - discount);
        doctorShare = (doctorPercent / 100) * afterDiscount;
        clinicShare = afterDiscount * ((100 - doctorPercent) / 100);
    }
    // The net leaves the lab cost in: 45000 here, while the shares add up to 35000.
    return {.netPatientBilled = gross - discount,
            .doctorPercent = doctorPercent,
            .clinicPercent = 100 - doctorPercent,
            .doctorShare = doctorShare,
            .clinicShare = clinicShare};
}
