// The vital signs recorded for one visit, read leniently from the reply:
// each number is taken as its written text and parsed whole, so 120 and "120"
// give an integer reading while 120.0 and "120.5" give none. The pressure as
// text is the reply's `bp`, else the two pressures joined by "/" as they
// were written. When and by whom they were recorded is not kept.
#pragma once

#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

#include "net/json_read.h"

struct VitalSigns {
    Q_GADGET
    QML_ANONYMOUS
    // Each reading is null in QML when absent.
    Q_PROPERTY(QVariant temperature READ temperatureValue CONSTANT)
    Q_PROPERTY(QVariant bpText READ bpTextValue CONSTANT)
    Q_PROPERTY(QVariant pulseRate READ pulseRateValue CONSTANT)
    Q_PROPERTY(QVariant spo2 READ spo2Value CONSTANT)
    Q_PROPERTY(QVariant weightKg READ weightKgValue CONSTANT)
    Q_PROPERTY(QVariant bloodGlucose READ bloodGlucoseValue CONSTANT)
    // Whether any of the readings the patient strip considers is present.
    Q_PROPERTY(bool hasStripReading READ hasStripReading CONSTANT)

public:
    std::optional<double> temperature;
    std::optional<qint64> systolicBp;
    std::optional<qint64> diastolicBp;
    std::optional<QString> bpText;
    std::optional<qint64> pulseRate;
    std::optional<qint64> respiratoryRate;
    std::optional<qint64> spo2;
    std::optional<double> weightKg;
    std::optional<double> heightCm;
    std::optional<double> bmi;
    std::optional<double> bloodGlucose;
    std::optional<QString> glucoseType;

    static VitalSigns fromJson(const Json &object);
    // The eleven written keys in order, an absent reading as null.
    Json toJson() const;

    bool hasStripReading() const;

    bool operator==(const VitalSigns &) const = default;

private:
    QVariant temperatureValue() const;
    QVariant bpTextValue() const;
    QVariant pulseRateValue() const;
    QVariant spo2Value() const;
    QVariant weightKgValue() const;
    QVariant bloodGlucoseValue() const;
};
