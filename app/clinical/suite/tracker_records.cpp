/*
 * Reads whole numbers out of reply fields and runs a tracker's POST, with one setter storing the
 * running flag and the failure text together before the single signal, so a slot never sees one
 * without the other.
 */
#include "tracker_records.h"

#include <utility>

#include "net/api_client.h"
#include "net/error_messages.h"

int wholeNumberOf(const Json &object, const char *key, int fallback)
{
    const std::optional<qint64> whole = strictIntegerOf(object, {key});
    return whole && std::in_range<int>(*whole) ? int(*whole) : fallback;
}

void TrackerWrite::setState(bool running, QString errorText)
{
    m_running = running;
    m_errorText = std::move(errorText);
    emit stateChanged();
}

QCoro::Task<bool> TrackerWrite::post(QString path, Json body, QString refusedText)
{
    setState(true, {});
    try {
        const ApiResponse reply = co_await apiClientProvider().post(std::move(path), std::move(body));
        if (isSuccessEnvelope(reply.body)) {
            setState(false, {});
            co_return true;
        }
        setState(false, serverTextOf(reply.body, {"message"}, refusedText));
    } catch (...) {
        // Catching everything here means a failed request still ends with running cleared.
        setState(false, mapErrorToMessage(std::current_exception()));
    }
    co_return false;
}
