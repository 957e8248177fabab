/*
 * Sends the dentist's queue writes and turns each outcome into a state and a bool. The two task
 * methods guard their key with a BusyMark and build a body, then hand over to postQueueWrite,
 * which sends it, judges the reply with the caller's check and sets the state. Busy marks are kept
 * per key, so writes for different rows may overlap, while the state and error text are shared by
 * them.
 */
#include "dentist_queue_actions_notifier.h"

#include <QPointer>
#include <stdexcept>

#include "core/app_scope.h"
#include "data/registered_patients_provider.h"
#include "doctor_today_provider.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "net/sync_queue_manager.h"
#include "net/url_paths.h"

namespace {
// The application's own refusal of a reply: the server's message or a default.
[[noreturn]] void refuse(const Json &body, const QString &fallback)
{
    // Thrown inside the try of postQueueWrite, so a refused reply takes the same way to the error
    // text as a failed request.
    throw std::runtime_error(serverTextOf(body, {"message"}, fallback).toStdString());
}

// Marks one key as being written for as long as it lives.
template <typename Key>
class BusyMark
{
public:
    BusyMark(DentistQueueActionsNotifier *owner, QSet<Key> &busy, Key key)
        : m_owner(owner), m_busy(busy), m_key(std::move(key))
    {
        m_busy.insert(m_key);
        emit m_owner->busyChanged();
    }
    ~BusyMark()
    {
        // The set is a member of the owner, so once the owner is gone the reference dangles and
        // must not be used.
        if (!m_owner)
            return;
        m_busy.remove(m_key);
        emit m_owner->busyChanged();
    }
    // A copy would remove the key when it dies, while the write still runs.
    BusyMark(const BusyMark &) = delete;
    BusyMark &operator=(const BusyMark &) = delete;

private:
    QPointer<DentistQueueActionsNotifier> m_owner;
    QSet<Key> &m_busy;
    Key m_key;
};
}

DentistQueueActionsNotifier::DentistQueueActionsNotifier(AppScope &)
    : m_client(apiClientProvider()), m_syncQueue(syncQueueProvider())
{
}

DentistQueueActionsNotifier *DentistQueueActionsNotifier::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<DentistQueueActionsNotifier>(engine, js);
}

QStringList DentistQueueActionsNotifier::busyPatients() const
{
    return QStringList(m_busyPatients.begin(), m_busyPatients.end());
}

void DentistQueueActionsNotifier::setState(State state, QString error)
{
    m_state = state;
    // The default empty text clears the previous error when a new write starts or succeeds.
    m_error = std::move(error);
    emit stateChanged();
}

bool DentistQueueActionsNotifier::fail(std::exception_ptr failure)
{
    setState(State::error, mapErrorToMessage(failure));
    return false;
}

QCoro::Task<bool> DentistQueueActionsNotifier::postQueueWrite(QString path, Json body, ReplyCheck accepted,
                                                              QString refusal)
{
    const QPointer<DentistQueueActionsNotifier> alive(this);
    setState(State::loading);
    std::exception_ptr failure;
    try {
        const ApiResponse reply = co_await postAfterQueuedWrites(m_client, m_syncQueue, path, std::move(body));
        if (!accepted(reply))
            refuse(reply.body, refusal);
    } catch (...) {
        // Kept for later, because `fail` touches members and may run only after the `alive` check.
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    if (failure)
        co_return fail(failure);
    setState(State::idle);
    // Starts the reload without waiting for it: true means the write was accepted, not that the
    // new day has arrived.
    doctorTodayProvider().invalidate();
    co_return true;
}

QCoro::Task<bool> DentistQueueActionsNotifier::updateDoctorDayStatusTask(int appointmentId, QString status)
{
    // A row without its appointment changes no other appointment's status.
    if (appointmentId < 1 || m_busyAppointments.contains(appointmentId))
        co_return false;
    // Lives in the coroutine's frame, so the id stays busy until the awaited write ends, whether
    // it succeeds or fails.
    BusyMark<int> busy(this, m_busyAppointments, appointmentId);
    Json body = Json::object();
    body["status"] = status.toStdString();
    // A reply without a body counts as a failure here, unlike in the enqueue.
    co_return co_await postQueueWrite(
        appointmentStatusPath(appointmentId), std::move(body),
        [](const ApiResponse &reply) { return !reply.body.is_null() && isSuccessEnvelope(reply.body); },
        QStringLiteral("فشل تعديل حالة الطابور"));
}

QCoro::Task<bool> DentistQueueActionsNotifier::enqueueRegisteredPatientTask(QString patientName, QString patientPhone,
                                                                            QString patientId)
{
    if (m_busyPatients.contains(patientId))
        co_return false;
    BusyMark<QString> busy(this, m_busyPatients, patientId);
    // Read once, so date and time belong to the same moment; two reads around midnight could pair
    // the old date with 00:00.
    const QDateTime now = m_now();
    Json body = Json::object();
    body["patient_id"] = patientId.toStdString();
    body["patient_name"] = patientName.toStdString();
    body["patient_phone"] = patientPhone.toStdString();
    body["date"] = now.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    body["time"] = now.toString(QStringLiteral("HH:mm")).toStdString();
    body["chief_complaint"] = enqueueComplaint;
    body["status"] = "waiting";
    // Any 2xx without a body means the appointment was made; with a body the
    // envelope decides, or a 201 that the envelope does not refuse.
    co_return co_await postQueueWrite(
        QStringLiteral("api/appointments/"), std::move(body),
        [](const ApiResponse &reply) {
            return reply.body.is_null() || isSuccessEnvelope(reply.body)
                || (reply.status == 201 && !isFailureEnvelope(reply.body));
        },
        QStringLiteral("فشل إدراج المريض في الطابور"));
}

QCoro::QmlTask DentistQueueActionsNotifier::updateDoctorDayStatus(int appointmentId, const QString &status)
{
    return updateDoctorDayStatusTask(appointmentId, status);
}

QCoro::QmlTask DentistQueueActionsNotifier::enqueueRegisteredPatient(const QString &patientName,
                                                                     const QString &patientPhone,
                                                                     const QString &patientId)
{
    // The task takes its strings by value, since the references given here may end before the
    // coroutine resumes.
    return enqueueRegisteredPatientTask(patientName, patientPhone, patientId);
}

// The leading `::` calls the free function below; without it this method would call itself without
// end.
void DentistQueueActionsNotifier::refreshDentistDashboard()
{
    ::refreshDentistDashboard();
}

void refreshDentistDashboard()
{
    doctorTodayProvider().invalidate();
    registeredPatientsProvider().invalidate();
}
