/*
 * Loads the registered patients and shares the rows with their readers through one state, one list
 * and a generation counter. startLoad numbers each load, and load applies a reply only while its
 * number is current. patients returns at once with what is held, while loadedPatients waits for
 * the loaded signal when a load is running.
 */
#include "registered_patients_provider.h"

#include <QPointer>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/reply_envelope.h"
#include "reply_lists.h"

std::optional<QList<Json>> readRegisteredPatients(int httpStatus, const Json &body)
{
    // A 200 whose envelope says it failed is a failure, not a list.
    if (body.is_null() || isFailureEnvelope(body) || !(isSuccessEnvelope(body) || httpStatus == 200))
        return std::nullopt;
    // The rows may sit in data itself, in data.results or, without data, in a top-level results; a
    // data of another kind gives none.
    const Json *data = firstPresent(body, {"data"});
    const Json *chosen = nullptr;
    if (!data)
        chosen = firstPresent(body, {"results"});
    else if (data->is_object())
        chosen = firstPresent(*data, {"results"});
    else if (data->is_array())
        chosen = data;
    if (!chosen)
        return std::nullopt;
    return listOfObjects(*chosen);
}

QCoro::Task<std::optional<QList<Json>>> loadRegisteredPatients(ApiClient &client)
{
    try {
        const ApiResponse reply = co_await client.get(QStringLiteral("api/patients/search/"));
        co_return readRegisteredPatients(reply.status, reply.body);
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

RegisteredPatientsProvider::RegisteredPatientsProvider(AppScope &scope) : m_client(apiClientProvider())
{
    connect(&scope, &AppScope::userDataReset, this, &RegisteredPatientsProvider::forgetUser);
    startLoad();
}

RegisteredPatientsProvider *RegisteredPatientsProvider::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<RegisteredPatientsProvider>(engine, js);
}

QList<Json> RegisteredPatientsProvider::patients()
{
    if (m_state == State::dropped)
        // Not from inside a read: a QML binding may be evaluating.
        QTimer::singleShot(0, this, [this] {
            // Several reads can queue several timers; the first starts the load and the others
            // find it started.
            if (m_state == State::dropped)
                startLoad();
        });
    return m_patients;
}

QCoro::Task<std::optional<QList<Json>>> RegisteredPatientsProvider::loadedPatients()
{
    if (m_state == State::dropped || m_state == State::failed)
        startLoad();
    // The state is tested again because a load that ended at once has already emitted loaded, and
    // a wait would miss it.
    if (m_state == State::loading)
        co_await qCoro(this, &RegisteredPatientsProvider::loaded);
    if (m_state != State::data)
        co_return std::nullopt;
    // A copy: QCoro's co_return moves from any lvalue it is given.
    co_return std::optional<QList<Json>>(m_patients);
}

void RegisteredPatientsProvider::invalidate()
{
    startLoad();
}

void RegisteredPatientsProvider::startLoad()
{
    // The rows held so far stay until the reply, so patients still returns them during a reload.
    m_state = State::loading;
    emit changed();
    [[maybe_unused]] auto running = load(++m_generation);
}

QCoro::Task<void> RegisteredPatientsProvider::load(quint64 generation)
{
    const QPointer<RegisteredPatientsProvider> alive(this);
    std::optional<QList<Json>> patients = co_await loadRegisteredPatients(m_client);
    // alive comes first, since m_generation can't be read once the object is gone. A stale reply
    // emits nothing, so waiters go on until the newer load ends or the user changes.
    if (!alive || generation != m_generation)
        co_return;
    m_state = patients ? State::data : State::failed;
    m_patients = std::move(patients).value_or(QList<Json>());
    emit changed();
    emit loaded();
}

void RegisteredPatientsProvider::forgetUser()
{
    // Makes a reply still on its way stale, so the previous user's rows can't come back.
    ++m_generation;
    m_patients.clear();
    m_state = State::dropped;
    emit changed();
    // A wait for the previous user's list ends with nothing.
    emit loaded();
}

RegisteredPatientsProvider &registeredPatientsProvider()
{
    return AppScope::instance().get<RegisteredPatientsProvider>();
}
