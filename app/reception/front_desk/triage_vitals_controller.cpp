/*
 * Turns the five typed readings into one request body, or into errors keyed by field. readWhole
 * and readReal each write to exactly one of the two maps, and readTriageVitals gives a body only
 * when no error was recorded. saveTask publishes the errors first, then hands a complete body to
 * postWrite, which sends it and reports.
 */
#include "triage_vitals_controller.h"

#include <cmath>

#include "data/typed_number.h"

namespace {
// Whole readings beyond this are typing slips, not vital signs.
constexpr qint64 largestWholeReading = 1'000'000'000;

const QString notAWholeNumber = QStringLiteral("أدخل رقماً صحيحاً");
const QString notANumber = QStringLiteral("أدخل رقماً");

void readWhole(const char *key, const QString &text, Json &body, QVariantMap &errors)
{
    const std::optional<qint64> value = parseTypedWholeNumber(text);
    // The limit itself passes: 1000000000 is kept, while 1000000001 gets the same error as text
    // that does not parse.
    if (!value || std::abs(*value) > largestWholeReading) {
        errors.insert(QString::fromLatin1(key), notAWholeNumber);
        return;
    }
    body[key] = *value;
}

void readReal(const char *key, const QString &text, Json &body, QVariantMap &errors)
{
    const std::optional<double> value = parseTypedNumber(text);
    if (!value) {
        errors.insert(QString::fromLatin1(key), notANumber);
        return;
    }
    body[key] = *value;
}
}

TriageVitalsReading readTriageVitals(const TriageVitalsTexts &texts)
{
    Json body = Json::object();
    QVariantMap errors;
    readWhole("systolic_bp", texts.systolic, body, errors);
    readWhole("diastolic_bp", texts.diastolic, body, errors);
    readWhole("pulse_rate", texts.pulse, body, errors);
    readReal("temperature", texts.temperature, body, errors);
    readReal("blood_glucose", texts.glucose, body, errors);
    // Decided only after all five were read, so several wrong fields are marked together, and one
    // wrong field holds back the whole body.
    if (!errors.isEmpty())
        return {std::nullopt, errors};
    return {std::move(body), {}};
}

QCoro::Task<bool> TriageVitalsController::saveTask(TriageVitalsTexts texts)
{
    if (busy())
        co_return false;
    TriageVitalsReading reading = readTriageVitals(texts);
    // A clean reading has an empty map, which replaces the marks left by an earlier attempt.
    if (m_fieldErrors != reading.fieldErrors) {
        m_fieldErrors = reading.fieldErrors;
        emit fieldErrorsChanged();
    }
    if (!reading.body)
        co_return false;
    co_return co_await postWrite(
        QStringLiteral("api/appointments/%1/vitals/").arg(m_appointmentId), std::move(*reading.body),
        [](const Json &) { return QStringLiteral("✅ تم حفظ المؤشرات الحيوية بنجاح في ملف المريض"); });
}

void TriageVitalsController::saveTriageVitals(const QVariantMap &texts)
{
    // A missing key reads as empty text, not as the default in TriageVitalsTexts.
    const auto text = [&texts](const char *key) { return texts.value(QString::fromLatin1(key)).toString(); };
    saveTask(
        {text("systolic_bp"), text("diastolic_bp"), text("pulse_rate"), text("temperature"), text("blood_glucose")});
}
