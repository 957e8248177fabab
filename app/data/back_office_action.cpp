/*
 * Runs one write from request to outcome, turning a refused reply and a thrown error into the same
 * failure path.
 */
#include "back_office_action.h"

#include <QPointer>
#include <stdexcept>

#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"

QCoro::Task<bool> BackOfficeActionState::run(BackOfficeAction action)
{
    ++m_running;
    emit stateChanged();
    // The owner may be destroyed while the request is out; then no member is touched, invalidate
    // is skipped and the caller gets false.
    const QPointer<BackOfficeActionState> alive(this);
    std::exception_ptr failure;
    try {
        ApiRequest request;
        request.method = action.method;
        request.path = action.path;
        if (action.form)
            request.body = std::move(*action.form);
        else if (action.body)
            request.body = std::move(*action.body);
        const ApiResponse reply = co_await apiClientProvider().send(std::move(request));
        const bool counts = action.accepts ? action.accepts(reply) : isSuccessEnvelope(reply.body);
        if (!counts)
            throw std::runtime_error(serverTextOf(reply.body, {"message"}, action.failureText).toStdString());
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive)
        co_return false;
    // If one run fails while another is still out, the count drops from 2 to 1 and hasError stays
    // false; a later success then clears the error text.
    --m_running;
    if (failure) {
        m_phase = Phase::error;
        m_errorText = mapErrorToMessage(failure);
    } else {
        m_phase = Phase::done;
        m_errorText.clear();
    }
    emit stateChanged();
    if (failure)
        co_return false;
    // Runs after the state has settled, using the action kept in the coroutine's frame.
    if (action.invalidate)
        action.invalidate();
    co_return true;
}

bool acceptsAnyNotFailed(const ApiResponse &reply)
{
    return !isFailureEnvelope(reply.body);
}
