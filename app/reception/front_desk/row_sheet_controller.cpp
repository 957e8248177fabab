/*
 * Sends a row sheet's write and settles what follows from the reply. postWrite takes the caller's
 * functions for the success text and for the accepted reply, and starts the front desk's reload
 * through refreshOpenFrontDesk without waiting for it. The result tells the caller about the
 * reply, not about what was shown.
 */
#include "row_sheet_controller.h"

#include "core/app_scope.h"
#include "front_desk_notifier.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "ui/snack_bar.h"

namespace {
// Keeps the front desk alive until its reload is done.
QCoro::Task<void> refreshHeld(std::shared_ptr<FrontDeskNotifier> desk)
{
    co_await desk->refreshFrontDeskTask();
}
}

void refreshOpenFrontDesk()
{
    if (auto desk = AppScope::instance().leasedIfAlive<FrontDeskNotifier>())
        refreshHeld(std::move(desk));
}

QCoro::Task<bool> RowSheetController::postWrite(QString path, Json body, SuccessText successText, OnAccepted onAccepted)
{
    if (busy())
        co_return false;
    setBusy(true);
    QPointer<RowSheetController> alive(this);
    std::optional<Json> reply;
    std::exception_ptr failure;
    try {
        reply = (co_await apiClientProvider().post(std::move(path), std::move(body))).body;
    } catch (...) {
        // Kept until the checks below have shown that the sheet still exists and is visible.
        failure = std::current_exception();
    }
    const bool accepted = reply && isSuccessEnvelope(*reply);
    if (accepted && onAccepted)
        onAccepted(*reply);
    // onAccepted has already run, as it does not depend on the sheet; the members below do.
    if (!alive)
        co_return accepted;
    setBusy(false);
    if (!shown())
        co_return accepted;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (failure) {
        snackBar.showError(QStringLiteral("Error: ") + mapErrorToMessage(failure));
    } else if (accepted) {
        emit closeRequested();
        refreshOpenFrontDesk();
        snackBar.showSuccess(successText(*reply));
    }
    co_return accepted;
}
