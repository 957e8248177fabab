/*
 * Sends one write at a time for a sheet and returns either the reply or the captured exception, so
 * the caller handles both after a single co_await.
 */
#include "sheet_write_controller.h"

#include <QPointer>

#include "net/api_client.h"
#include "net/reply_envelope.h"

bool SheetWriteOutcome::accepted() const
{
    return reply && isSuccessEnvelope(*reply);
}

QString SheetWriteOutcome::failureText() const
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

QCoro::Task<std::optional<SheetWriteOutcome>> SheetWriteController::postOnce(QString path, Json body)
{
    if (busy())
        co_return std::nullopt;
    // Set before the first suspension, so a second press during the wait is turned away above.
    setBusy(true);
    QPointer<SheetWriteController> alive(this);
    SheetWriteOutcome outcome;
    try {
        outcome.reply = (co_await apiClientProvider().post(std::move(path), std::move(body))).body;
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    // The controller may be destroyed during the wait; then no member is touched and `shown` stays
    // false.
    if (alive) {
        setBusy(false);
        outcome.shown = shown();
    }
    co_return outcome;
}
