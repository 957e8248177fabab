/*
 * Turns typed text into request bodies and sends them for the patient area's forms. A PortalForm
 * carries a body, or errors by field, or neither when there is nothing to send. The three
 * controllers build their form first and then share submit, which publishes the errors, posts the
 * body, and on success asks the form to close and reloads the list it belongs to. One busy flag
 * per controller keeps a second submission out while the first is running.
 */
#include "portal_forms.h"

#include <QPointer>
#include <cmath>
#include <exception>

#include "core/app_scope.h"
#include "data/typed_number.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "portal_providers.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

namespace {
bool isArabic()
{
    return AppScope::instance().get<LocaleNotifier>().isArabic();
}

// Readings beyond this are typing slips, not measurements.
constexpr double largestReading = 1e9;

enum class Kind { whole, real };
// One number of a reading: its JSON key, how it is parsed, the text it starts with, and whether it
// is typed in the second input instead of the first.
struct VitalField {
    const char *key;
    Kind kind;
    const char *defaultText;
    bool second;
};
// An initializer_list does not own its elements. They live as long as the table here because it is
// initialised in place; a VitalType assigned from a temporary list would be left dangling.
struct VitalType {
    const char *type;
    std::initializer_list<VitalField> fields;
};
// The parser and the defaults both read this table, so a new kind of reading needs only a row
// here, with at most one field for each input.
const VitalType vitalTypes[] = {
    {"blood_pressure", {{"systolic_bp", Kind::whole, "120", false}, {"diastolic_bp", Kind::whole, "80", true}}},
    {"glucose", {{"glucose_value", Kind::real, "110", false}}},
    {"pulse_rate", {{"pulse_rate", Kind::whole, "72", false}}},
    {"spo2", {{"spo2", Kind::whole, "98", false}}},
    {"temperature", {{"temperature", Kind::real, "37.0", false}}},
};

const VitalType *vitalTypeOf(const QString &type)
{
    for (const VitalType &known : vitalTypes)
        if (type == QLatin1String(known.type))
            return &known;
    return nullptr;
}
}

PortalForm newDependent(const QString &name, const QString &relation, const QString &gender, const QString &age,
                        bool arabic)
{
    const QString trimmedName = name.trimmed();
    // A blank name gives neither body nor errors, so submit sends nothing and shows no message.
    if (trimmedName.isEmpty())
        return {};
    // The age travels as typed, in Western digits with "." as the decimal mark.
    QString ageText = age.trimmed();
    // The age is optional: left blank it is sent as "", and only text that is no number is
    // refused.
    if (!ageText.isEmpty()) {
        const std::optional<QString> years = typedNumberText(ageText);
        if (!years)
            return {std::nullopt,
                    {{QStringLiteral("age"),
                      arabic ? QStringLiteral("أدخل عمراً صحيحاً") : QStringLiteral("Enter a valid age")}}};
        ageText = *years;
    }
    Json body = Json::object();
    body["full_name"] = trimmedName.toStdString();
    body["relation_type"] = relation.toStdString();
    body["gender"] = gender.toStdString();
    body["age"] = ageText.toStdString();
    return {std::move(body), {}};
}

// All fields are checked before giving up, so both inputs can be marked at once. For blood
// pressure "120" and "x", the body already holds systolic_bp, but the error under diastolic_bp
// discards it.
PortalForm newVitalReading(const QString &vitalType, const QString &first, const QString &second, bool arabic)
{
    const VitalType *type = vitalTypeOf(vitalType);
    if (!type)
        return {};
    Json body = Json::object();
    body["vital_type"] = vitalType.toStdString();
    QVariantMap errors;
    for (const VitalField &field : type->fields) {
        const QString typed = field.second ? second : first;
        if (field.kind == Kind::whole) {
            const std::optional<qint64> value = parseTypedWholeNumber(typed);
            // The value becomes a double before std::abs because the lowest qint64 has no positive
            // counterpart. The bound is inclusive and applies to both signs.
            if (value && std::abs(double(*value)) <= largestReading)
                body[field.key] = *value;
            else
                errors.insert(QString::fromLatin1(field.key),
                              arabic ? QStringLiteral("أدخل رقماً صحيحاً") : QStringLiteral("Enter a whole number"));
            continue;
        }
        const std::optional<double> value = parseTypedNumber(typed);
        // A NaN fails this comparison and infinity exceeds the bound, so neither gets into the
        // body.
        if (value && std::abs(*value) <= largestReading)
            body[field.key] = *value;
        else
            errors.insert(QString::fromLatin1(field.key),
                          arabic ? QStringLiteral("أدخل رقماً") : QStringLiteral("Enter a number"));
    }
    if (!errors.isEmpty())
        return {std::nullopt, errors};
    return {std::move(body), {}};
}

// Both keys are always present: "glucose" gives "110" and an empty second text, and an unknown
// type gives two empty ones.
QVariantMap vitalTypeDefaults(const QString &vitalType)
{
    QVariantMap texts{{QStringLiteral("first"), QString()}, {QStringLiteral("second"), QString()}};
    if (const VitalType *type = vitalTypeOf(vitalType))
        for (const VitalField &field : type->fields)
            texts.insert(field.second ? QStringLiteral("second") : QStringLiteral("first"),
                         QString::fromLatin1(field.defaultText));
    return texts;
}

Json newDose(const QString &medication, const QString &status, const QString &notes)
{
    Json body = Json::object();
    body["medication_name"] = medication.trimmed().toStdString();
    body["status"] = status.toStdString();
    body["notes"] = notes.trimmed().toStdString();
    return body;
}

// Path, form and text are taken by value because the coroutine outlives the call; reload is a
// reference and must stay valid until the reply is handled.
QCoro::Task<bool> PortalFormController::submit(QString path, PortalForm form, QString successText, PortalLoad &reload)
{
    if (busy())
        co_return false;
    // The errors are published before the body is looked at, so a form that is now correct also
    // clears the marks of the previous attempt.
    if (m_fieldErrors != form.fieldErrors) {
        m_fieldErrors = form.fieldErrors;
        emit fieldErrorsChanged();
    }
    if (!form.body)
        co_return false;
    setBusy(true);
    const QPointer<PortalFormController> alive(this);
    QString failure;
    try {
        // Named locals: a temporary built inside co_await corrupts the heap with GCC 12.
        RequestBody body = std::move(*form.body);
        const ApiResponse reply = co_await apiClientProvider().post(std::move(path), std::move(body));
        // A reply that arrives without an exception can still report a failure in its body.
        if (isFailureEnvelope(reply.body))
            failure = serverTextOf(reply.body, {"message"}, QStringLiteral("Request failed"));
    } catch (...) {
        failure = mapErrorToMessage(std::current_exception(), isArabic());
    }
    // The controller may have been destroyed during the request, so no member is used before this
    // check.
    if (!alive)
        co_return false;
    // Cleared before the shown() test, so a form hidden during the request does not stay busy. A
    // hidden form gets false whatever the reply was.
    setBusy(false);
    if (!shown())
        co_return false;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (!failure.isEmpty()) {
        snackBar.showError(QStringLiteral("Error: ") + failure);
        co_return false;
    }
    emit closeRequested();
    reload.start();
    snackBar.showSuccess(successText);
    co_return true;
}

QCoro::Task<bool> AddDependentController::saveDependentTask(QString name, QString relation, QString gender, QString age)
{
    // The language is read at the start for the field errors and the success text; submit reads it
    // again if the request fails.
    const bool arabic = isArabic();
    PortalForm form = newDependent(name, relation, gender, age, arabic);
    const QString done =
        arabic ? QStringLiteral("تم إضافة فرد العائلة بنجاح") : QStringLiteral("Family dependent added successfully");
    co_return co_await submit(QStringLiteral("api/patient/family/"), std::move(form), done, familyDependentsProvider());
}

void AddDependentController::saveDependent(const QString &name, const QString &relation, const QString &gender,
                                           const QString &age)
{
    // The returned task is dropped and runs on by itself; submit shows the outcome. The task's
    // by-value parameters keep the texts alive after this call returns.
    saveDependentTask(name, relation, gender, age);
}

void LogVitalController::setFirstText(const QString &text)
{
    // Unchanged text sends no signal, which keeps a two-way binding from calling back and forth.
    if (text == m_first)
        return;
    m_first = text;
    emit textsChanged();
}

void LogVitalController::setSecondText(const QString &text)
{
    if (text == m_second)
        return;
    m_second = text;
    emit textsChanged();
}

void LogVitalController::applyVitalTypeDefaults(const QString &vitalType)
{
    if (!vitalTypeOf(vitalType))
        return;
    const QVariantMap texts = vitalTypeDefaults(vitalType);
    m_type = vitalType;
    m_first = texts.value(QStringLiteral("first")).toString();
    // A type with one number leaves the second text as it was; newVitalReading does not read it
    // for such a type.
    if (const QString second = texts.value(QStringLiteral("second")).toString(); !second.isEmpty())
        m_second = second;
    emit textsChanged();
}

QCoro::Task<bool> LogVitalController::saveVitalReadingTask()
{
    const bool arabic = isArabic();
    // Type and texts are read before the first wait, so edits made during the request do not
    // change what is sent.
    PortalForm form = newVitalReading(m_type, m_first, m_second, arabic);
    const QString done = arabic ? QStringLiteral("تم حفظ القراءة بنجاح") : QStringLiteral("Reading logged");
    co_return co_await submit(QStringLiteral("api/patient/vitals/"), std::move(form), done, vitalsLogProvider());
}

void LogVitalController::saveVitalReading()
{
    saveVitalReadingTask();
}

QCoro::Task<bool> LogDoseController::saveDoseLogTask(QString medication, QString status, QString notes)
{
    const bool arabic = isArabic();
    // A dose has no field errors and always a body, so only a running submission keeps it from
    // being posted.
    PortalForm form{newDose(medication, status, notes), {}};
    const QString done = arabic ? QStringLiteral("تم تسجيل الجرعة بنجاح") : QStringLiteral("Dose logged successfully");
    co_return co_await submit(QStringLiteral("api/patient/adherence/"), std::move(form), done, adherenceLogProvider());
}

void LogDoseController::saveDoseLog(const QString &medication, const QString &status, const QString &notes)
{
    saveDoseLogTask(medication, status, notes);
}
