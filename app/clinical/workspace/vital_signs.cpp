/*
 * Turns the JSON of a visit's readings into optional fields, those fields back into JSON, and some
 * of them into values for QML. Reading fills each field on its own, so a missing or unreadable
 * number leaves only that field absent. Writing leaves out the joined pressure text; a later read
 * builds it again when both pressures are there.
 */
#include "vital_signs.h"

#include <QLocale>
#include <cmath>

namespace {
// The value's written text; absent or null gives the empty text.
QString writtenText(const Json &object, std::string_view key)
{
    const Json *value = firstPresent(object, {key});
    return value ? jsonText(*value) : QString();
}

// Parsed in the C locale, so the decimal mark is a point whatever the system language. Empty text
// fails the parse, and the finite test drops "inf" and "nan", which can parse as doubles.
std::optional<double> realReading(const Json &object, std::string_view key)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(writtenText(object, key).trimmed(), &ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

template <typename T>
Json orNull(const std::optional<T> &value)
{
    if (!value)
        return nullptr;
    // Chosen at compile time, because the numeric types have no toStdString and would not build in
    // this branch.
    if constexpr (std::is_same_v<T, QString>)
        return value->toStdString();
    else
        return *value;
}

template <typename T>
QVariant orNullVariant(const std::optional<T> &value)
{
    // A variant holding nullptr reaches QML as null; a default QVariant would arrive as undefined.
    return value ? QVariant::fromValue(*value) : QVariant::fromValue(nullptr);
}
}

VitalSigns VitalSigns::fromJson(const Json &object)
{
    VitalSigns vitals;
    vitals.temperature = realReading(object, "temperature");
    vitals.systolicBp = strictIntegerOf(object, {"systolic_bp"});
    vitals.diastolicBp = strictIntegerOf(object, {"diastolic_bp"});
    vitals.pulseRate = strictIntegerOf(object, {"pulse_rate"});
    vitals.respiratoryRate = strictIntegerOf(object, {"respiratory_rate"});
    vitals.spo2 = strictIntegerOf(object, {"spo2"});
    vitals.weightKg = realReading(object, "weight_kg");
    vitals.heightCm = realReading(object, "height_cm");
    vitals.bmi = realReading(object, "bmi");
    vitals.bloodGlucose = realReading(object, "blood_glucose");
    vitals.glucoseType = textOf(object, {"glucose_type"});
    // A `bp` text wins over the pair. Without it, 120 and 80 give "120/80", and one pressure alone
    // gives no text.
    if (const auto bp = textOf(object, {"bp"})) {
        vitals.bpText = bp;
    } else {
        const auto systolic = textOf(object, {"systolic_bp"});
        const auto diastolic = textOf(object, {"diastolic_bp"});
        if (systolic && diastolic)
            vitals.bpText = *systolic + u'/' + *diastolic;
    }
    return vitals;
}

Json VitalSigns::toJson() const
{
    Json written = Json::object();
    written["temperature"] = orNull(temperature);
    written["systolic_bp"] = orNull(systolicBp);
    written["diastolic_bp"] = orNull(diastolicBp);
    written["pulse_rate"] = orNull(pulseRate);
    written["respiratory_rate"] = orNull(respiratoryRate);
    written["spo2"] = orNull(spo2);
    written["weight_kg"] = orNull(weightKg);
    written["height_cm"] = orNull(heightCm);
    written["bmi"] = orNull(bmi);
    written["blood_glucose"] = orNull(bloodGlucose);
    written["glucose_type"] = orNull(glucoseType);
    return written;
}

bool VitalSigns::hasStripReading() const
{
    // Tests presence, not value, so a reading of 0 counts. A lone systolic pressure does not,
    // since bpText needs both.
    return temperature || bpText || pulseRate || spo2 || weightKg || bloodGlucose;
}

QVariant VitalSigns::temperatureValue() const
{
    return orNullVariant(temperature);
}
QVariant VitalSigns::bpTextValue() const
{
    return orNullVariant(bpText);
}
QVariant VitalSigns::pulseRateValue() const
{
    return orNullVariant(pulseRate);
}
QVariant VitalSigns::spo2Value() const
{
    return orNullVariant(spo2);
}
QVariant VitalSigns::weightKgValue() const
{
    return orNullVariant(weightKg);
}
QVariant VitalSigns::bloodGlucoseValue() const
{
    return orNullVariant(bloodGlucose);
}
