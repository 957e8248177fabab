// The three records read from the commissions service and the local split
// formula. Every value is read through its text form (numbers may arrive as
// texts); of two keys the second is read only when the first is missing or
// null, so a first key holding a non-number gives the default.
#pragma once

#include <QString>
#include <optional>

#include "net/json_read.h"

// One split of the ledger.
struct CommissionLedgerEntry {
    std::optional<qint64> id;  // none when `id` is missing or not a whole decimal text
    QString settlementId;
    QString doctorName;
    QString patientName;
    QString procedureName;
    double grossTariff = 0;
    double discountAmount = 0;
    QString policyLabel;
    double doctorPercentage = 40;
    double clinicPercentage = 60;
    double doctorShareAmount = 0;
    double clinicShareAmount = 0;
    bool isSettled = false;
    std::optional<QString> settlementReference;
    QString createdAt;

    static CommissionLedgerEntry fromJson(const Json &object);
};

// The ledger's four totals.
struct CommissionSummary {
    double totalEarned = 0;
    double totalSettled = 0;
    double unsettledBalance = 0;
    double clinicTotalShare = 0;

    static CommissionSummary fromJson(const Json &object);
};

// How a procedure's fee divides between doctor and clinic.
struct CommissionSplitResult {
    double netPatientBilled = 0;
    double doctorPercent = 40;
    double clinicPercent = 60;
    double doctorShare = 0;
    double clinicShare = 0;

    static CommissionSplitResult fromJson(const Json &object);
};

// The fixed formula the simulator falls back on when the service cannot
// answer. `policy` is "SHARED", "CLINIC_ONLY" or "DOCTOR_ONLY"; any other
// text splits as "SHARED". Nothing is bounded but the two bases: a discount
// above the gross gives a negative net, a percent above 100 negative clinic
// figures.
CommissionSplitResult computeLocalSplit(double gross, double discount, double labCost, double doctorPercent,
                                        const QString &policy);
