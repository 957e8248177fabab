/*
 * Turns a walk-in form into at most two requests, one after the other: the patient record, then
 * the appointment, whose body needs the code taken from the first reply. The helpers treat failure
 * differently: createPatient throws, which ends the registration, while enqueueWalkIn returns an
 * outcome that only changes what is shown and linked afterwards. registerTask runs both and holds
 * the busy flag; the functions that build bodies and texts touch no controller state. The
 * controller may be gone after an await, so its members are reached again only behind a check.
 */
#include "quick_add_patient_controller.h"

#include <QVariant>
#include <stdexcept>

#include "core/app_scope.h"
#include "data/home_links.h"
#include "data/national_phone.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "ui/snack_bar.h"

namespace {
const QString registrationFailedText = QStringLiteral("فشل تسجيل المريض");

// The patient request; a refusal becomes the reply's message, else its
// error, else the registration's own failure text; the client's other
// failures stay as they are for mapErrorToMessage.
QCoro::Task<Json> createPatient(Json body)
{
    // A refusal arrives in two ways, as a failure envelope in a normal reply or as a badResponse
    // error. Both fill this variable, so it is set whenever the throw after the try is reached.
    std::optional<QString> refusal;
    try {
        ApiResponse reply = co_await apiClientProvider().post(QStringLiteral("api/patients/"), std::move(body));
        if (!isFailureEnvelope(reply.body))
            co_return std::move(reply.body);
        refusal = serverTextOf(reply.body, {"message", "error"}, registrationFailedText);
    } catch (const ApiError &failure) {
        if (failure.kind() != ApiError::Kind::badResponse)
            throw;
        // A badResponse may carry no reply to read a text from.
        refusal = failure.reply() ? serverTextOf(failure.reply()->body, {"message", "error"}, registrationFailedText)
                                  : registrationFailedText;
    }
    throw std::runtime_error(refusal->toStdString());
}

// `made` and the id are separate because a reply can count as made without a readable id. The
// success text then still speaks of the queue, and only the cockpit link falls back to the
// patient's id.
struct WalkInOutcome {
    bool made = false;
    std::optional<qint64> appointmentId;
};

// The walk-in appointment; any failure leaves it unmade, silently.
QCoro::Task<WalkInOutcome> enqueueWalkIn(Json body)
{
    try {
        const ApiResponse reply =
            co_await apiClientProvider().post(QStringLiteral("api/appointments/"), std::move(body));
        if (isFailureEnvelope(reply.body))
            co_return WalkInOutcome{};
        WalkInOutcome outcome{true, std::nullopt};
        const Json *data = firstPresent(reply.body, {"data"});
        if (isSuccessEnvelope(reply.body) && data && data->is_object())
            outcome.appointmentId = intOf(*data, {"id"});
        co_return outcome;
    } catch (...) {
        co_return WalkInOutcome{};
    }
}
}

QString walkInPhone(const QString &typed)
{
    return receptionistPhone(typed);
}

Json walkInPatientBody(const WalkInPatient &patient)
{
    const std::string phone = walkInPhone(patient.phone).toStdString();
    const QString age = patient.age.trimmed();
    Json body = Json::object();
    body["full_name"] = patient.fullName.trimmed().toStdString();
    body["phone_number"] = phone;
    body["phone"] = phone;
    body["phone_code"] = "+967";
    // Anything but exactly "F", an empty gender included, goes out as "M".
    body["gender"] = patient.gender == u"F" ? "F" : "M";
    // A blank age is sent as JSON null, a filled one as text: 34 goes out as "34", not as a
    // number.
    body["age"] = age.isEmpty() ? Json() : Json(age.toStdString());
    body["address"] = patient.address.trimmed().toStdString();
    body["allergies"] = patient.allergies.trimmed().toStdString();
    return body;
}

Json walkInAppointmentBody(const WalkInPatient &patient, const QString &patientCode, const QString &displayName,
                           const QDateTime &now)
{
    // Typed allergies are repeated in the complaint, so the appointment carries the warning
    // itself.
    const QString allergies = patient.allergies.trimmed();
    const QString complaint = allergies.isEmpty() ? QStringLiteral("كشفية أسنان فورية وفحص شامل")
                                                  : QStringLiteral("كشفية أسنان فورية (تنبيه: ") + allergies + u')';
    Json body = Json::object();
    body["patient_id"] = patientCode.toStdString();
    body["patient_name"] = displayName.toStdString();
    body["patient_phone"] = walkInPhone(patient.phone).toStdString();
    // Date and time come from the same `now`, so they cannot fall on two sides of midnight. The
    // hour is in 24-hour form: five past nine in the evening is 21:05.
    body["date"] = now.date().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    body["time"] = now.time().toString(QStringLiteral("HH:mm")).toStdString();
    body["chief_complaint"] = complaint.toStdString();
    body["status"] = "waiting";
    return body;
}

QString walkInSuccessText(const QString &displayName, bool enqueued)
{
    return QStringLiteral("تم فتح الملف الطبي للمريض \"") + displayName
        + (enqueued ? QStringLiteral("\" وإدراجه بطابور اليوم بنجاح!") : QStringLiteral("\" بنجاح!"));
}

QuickAddPatientController::QuickAddPatientController(QObject *parent)
    : DialogController(parent), m_clock(&QDateTime::currentDateTime)
{
}

void QuickAddPatientController::setRouter(Navigation *router)
{
    if (m_router == router)
        return;
    m_router = router;
    emit routerChanged();
}

void QuickAddPatientController::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}

QCoro::Task<bool> QuickAddPatientController::registerTask(WalkInPatient patient)
{
    // The check and the flag both come before the first await, so a second press while the
    // requests run returns here and sends nothing.
    if (busy())
        co_return false;
    setBusy(true);
    setErrorText(QString());
    // Taken now: the dialog may close while the requests run, and the walk-in
    // is still made for a patient that was created.
    QPointer<QuickAddPatientController> alive(this);
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    const QPointer<Navigation> router = m_router;
    const std::function<QDateTime()> clock = m_clock;

    // Declared outside the try because the reply is still read after it.
    Json created;
    try {
        created = co_await createPatient(walkInPatientBody(patient));
    } catch (...) {
        // The flag is cleared only here, so the form can be sent again after an error. On success
        // it stays set while the dialog is asked to close.
        if (alive && shown()) {
            setBusy(false);
            setErrorText(mapErrorToMessage(std::current_exception()));
        }
        co_return false;
    }

    const Json &record = replyPayload(created);
    const std::optional<qint64> patientKey = intOf(record, {"id"});
    // A reply with id 57 but no `patient_id` gives the code "57".
    std::optional<QString> patientCode = textOf(record, {"patient_id"});
    if (!patientCode && patientKey)
        patientCode = QString::number(*patientKey);
    const QString displayName = textOf(record, {"full_name"}, patient.fullName.trimmed());

    // The cockpit link takes the appointment's id when there is one, else the patient's: patient
    // 57 with appointment 912 links with 912 and 57, without it with 57 and 57.
    std::optional<qint64> recordKey = patientKey;
    WalkInOutcome walkIn;
    // Without a code the appointment cannot name its patient: it counts as
    // not made.
    if (patient.enqueueToday && patientCode) {
        walkIn = co_await enqueueWalkIn(walkInAppointmentBody(patient, *patientCode, displayName, clock()));
        if (walkIn.appointmentId)
            recordKey = walkIn.appointmentId;
    }

    if (!alive || !shown())
        co_return true;
    // From here on only locals and static texts are used, since closing the dialog may take the
    // controller with it. If queueing failed, the error bar is raised first and the success text
    // follows without its mention of the queue.
    emit closeRequested();
    if (patient.enqueueToday && !walkIn.made)
        snackBar.showError(enqueueFailedText());
    const QString text = walkInSuccessText(displayName, walkIn.made);
    const SnackBar::Emphasis emphasis{QStringLiteral("check_circle"), true, {}};
    // The cockpit is offered only where it leads: the new patient has its
    // id, and the signed-in role may open the cockpit.
    const QString location = patientKey
        ? cockpitLocation(QString::number(*recordKey), QString::number(*patientKey), displayName)
        : QString();
    if (location.isEmpty() || !router || !router->mayOpen(location)) {
        snackBar.show(text, SnackBar::successColour(), SnackBar::defaultDurationMs, emphasis);
        co_return true;
    }
    // The bar can outlast the screen that raised it, so the action holds a guarded pointer and
    // checks the router again when tapped.
    snackBar.showWithAction(
        text, SnackBar::successColour(), cockpitActionLabel(),
        [router, location] {
            if (router)
                router->go(location);
        },
        0, emphasis);
    co_return true;
}

void QuickAddPatientController::registerQuickPatient(const QVariantMap &form)
{
    const auto text = [&form](const char *key) { return form.value(QString::fromLatin1(key)).toString(); };
    const QVariant enqueue = form.value(QStringLiteral("enqueue_today"));
    // A missing or null `enqueue_today` counts as ticked. Missing texts arrive empty, replacing
    // the struct's defaults. The returned task is dropped; the coroutine runs on without it.
    registerTask({text("full_name"), text("phone"), text("gender"), text("age"), text("allergies"), text("address"),
                  !enqueue.isValid() || enqueue.isNull() || enqueue.toBool()});
}
