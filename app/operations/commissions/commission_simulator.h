// The split simulator's state for one open dialog: asks the service for a
// preview and, when the request fails, computes the split itself; a reply
// that is not a success only ends the busy state. Nothing is recorded.
//
//   CommissionSimulator { id: simulator }
//   simulator.runSplitPreview({ grossTariff: "50000", discountAmount: "5000", labCost: "10000",
//                               doctorPercent: "40", policy: "SHARED" })
#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqml.h>
#include <optional>

#include <QCoro/QCoroTask>

#include "commission_records.h"

class CommissionSimulator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(double netPatientBilled READ netPatientBilled NOTIFY changed)
    Q_PROPERTY(double doctorPercent READ doctorPercent NOTIFY changed)
    Q_PROPERTY(double clinicPercent READ clinicPercent NOTIFY changed)
    Q_PROPERTY(double doctorShare READ doctorShare NOTIFY changed)
    Q_PROPERTY(double clinicShare READ clinicShare NOTIFY changed)
public:
    explicit CommissionSimulator(QObject *parent = nullptr) : QObject(parent) {}

    bool busy() const { return m_busy; }
    bool hasResult() const { return m_result.has_value(); }
    double netPatientBilled() const { return result().netPatientBilled; }
    double doctorPercent() const { return result().doctorPercent; }
    double clinicPercent() const { return result().clinicPercent; }
    double doctorShare() const { return result().doctorShare; }
    double clinicShare() const { return result().clinicShare; }

    // The form's field errors by key (empty when every field reads).
    Q_INVOKABLE QVariantMap fieldErrors(const QVariantMap &fields, bool isArabic) const;
    // Nothing while busy or while a field does not read.
    Q_INVOKABLE void runSplitPreview(const QVariantMap &fields);

signals:
    void changed();

private:
    CommissionSplitResult result() const { return m_result.value_or(CommissionSplitResult{}); }
    QCoro::Task<void> preview(QVariantMap fields);

    bool m_busy = false;
    std::optional<CommissionSplitResult> m_result;
};
