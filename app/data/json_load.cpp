/*
 * Loads one JSON value per object and tracks it through idle, loading, loaded and failed. Each
 * start or drop raises a generation number, and a reply counts only if its number is still
 * current. The family keeps one load per key, starts it on first use and empties them all when the
 * user changes.
 */
#include "json_load.h"

#include <QPointer>
#include <QTimer>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"

JsonLoad::JsonLoad(QString path, Reader reader, QString defaultError, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_reader(std::move(reader)), m_defaultError(std::move(defaultError))
{
}

QString JsonLoad::errorText() const
{
    if (m_phase != Phase::failed)
        return {};
    // The server's own refusal comes first, then the caught error, then the default text. The
    // language is asked for on each call.
    if (m_refusal)
        return *m_refusal;
    const bool arabic = errorsInArabic();
    if (m_failure)
        return mapErrorToMessage(m_failure, arabic);
    return arabic || m_englishDefaultError.isEmpty() ? m_defaultError : m_englishDefaultError;
}

void JsonLoad::start()
{
    m_startPending = false;
    m_phase = Phase::loading;
    emit changed();
    // The task handle is dropped at once, but the coroutine runs on. The previous value is kept
    // while the new one loads.
    [[maybe_unused]] auto running = load(++m_generation);
}

void JsonLoad::drop()
{
    // Makes any reply still on its way outdated, so it cannot refill the emptied load.
    ++m_generation;
    m_startPending = false;
    m_phase = Phase::idle;
    m_value = nullptr;
    m_hasValue = false;
    emit changed();
}

void JsonLoad::ensureLoaded()
{
    // A failed load is not idle, so it is not retried here; only start() runs it again.
    if (m_phase != Phase::idle || m_startPending)
        return;
    m_startPending = true;
    // Waits for the event loop, so a caller that is reading state gets no change signal in the
    // middle of it. Several calls before then share one start.
    QTimer::singleShot(0, this, [this] {
        if (m_startPending)
            start();
    });
}

QCoro::Task<void> JsonLoad::load(quint64 generation)
{
    const QPointer<JsonLoad> alive(this);
    std::optional<Json> value;
    std::optional<QString> refusal;
    std::exception_ptr failure;
    try {
        const ApiResponse reply = co_await apiClientProvider().get(m_path);
        value = m_reader(reply.body);
        if (!value)
            refusal = serverTextOf(reply.body, {"message"});
    } catch (...) {
        failure = std::current_exception();
    }
    // If a load runs as generation 4 and start() is called again, the current one is 5 and the
    // older reply is ignored.
    if (!alive || generation != m_generation)
        co_return;
    if (value) {
        m_phase = Phase::loaded;
        m_value = std::move(*value);
        m_hasValue = true;
    } else {
        m_phase = Phase::failed;
        m_hasValue = false;
        m_refusal = std::move(refusal);
        m_failure = failure;
    }
    emit changed();
}

JsonLoadFamily::JsonLoadFamily(AppScope &scope, PathOf pathOf, JsonLoad::Reader reader, QString defaultError)
    : m_pathOf(std::move(pathOf)), m_reader(std::move(reader)), m_defaultError(std::move(defaultError))
{
    connect(&scope, &AppScope::userDataReset, this, [this] {
        // The loads are emptied, not removed, so pointers handed out by of() stay valid.
        for (auto &[key, load] : m_loads)
            load->drop();
    });
}

JsonLoad *JsonLoadFamily::of(qint64 key)
{
    auto it = m_loads.find(key);
    if (it == m_loads.end())
        it = m_loads.emplace(key, std::make_unique<JsonLoad>(m_pathOf(key), m_reader, m_defaultError, this)).first;
    it->second->ensureLoaded();
    return it->second.get();
}

void JsonLoadFamily::invalidate(qint64 key)
{
    // A key nobody has asked for has no load, and none is created for it.
    if (auto it = m_loads.find(key); it != m_loads.end())
        it->second->start();
}
