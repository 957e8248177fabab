/*
 * Runs the stock forms, from field reading to the closing message. Each submit method reads its
 * fields, stops in accept on errors or a running write, then starts a sending coroutine and hands
 * it to follow, which keeps m_busy and ends in `saved` or an error message. Adjustment,
 * requisition and new store go through wmsActionsProvider and get a bool back; intake and
 * write-off post through postStockWrite and turn exceptions into failure text.
 * postSeedSuppliesPack stands apart and uses no controller state.
 */
#include "stock_form_controller.h"

#include <QPointer>
#include <stdexcept>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "stock_forms.h"
#include "stock_providers.h"
#include "ui/snack_bar.h"

namespace {
// POSTs one stock write; a 2xx reply whose body reports a failure fails
// with the body's `message` or `failureText`.
QCoro::Task<void> postStockWrite(QString path, Json body, QString failureText)
{
    RequestBody sent = std::move(body);
    const ApiResponse reply = co_await apiClientProvider().post(std::move(path), std::move(sent));
    // A refusal in the body becomes an exception, so the senders handle it in the same place as a
    // failed request.
    if (!acceptsAnyNotFailed(reply))
        throw std::runtime_error(serverTextOf(reply.body, {"message"}, failureText).toStdString());
}
}

bool StockFormController::accept(const QVariantMap &errors)
{
    // Errors are published even while a write runs, and an empty map clears those of the previous
    // attempt. The signal is sent only on a real change.
    if (m_errors != errors) {
        m_errors = errors;
        emit errorsChanged();
    }
    // False during a running write as well, which is what drops a second press.
    return errors.isEmpty() && !m_busy;
}

QString StockFormController::wholeQuantity(double quantity) const
{
    return wholeQuantityText(quantity);
}

void StockFormController::commitAdjustment(const QVariantMap &fields, int itemId, int storeId, bool isArabic)
{
    const FormReading<StockAdjustmentInput> read = readStockAdjustmentForm(fields, isArabic);
    if (!accept(read.errors))
        return;
    // Dereferenced without a check: this relies on the reader filling `input` whenever it reports
    // no errors.
    const StockAdjustmentInput input = *read.input;
    // The lambda captures nothing and takes its values as parameters. `send` is gone when this
    // method returns, and captures would go with it, while parameters live in the coroutine's own
    // frame until it ends.
    auto send = [](StockAdjustmentInput input, int itemId, int storeId) -> QCoro::Task<Outcome> {
        const bool saved = co_await wmsActionsProvider().adjustStock(itemId, input.quantity, input.adjustmentType,
                                                                     input.reason, storeId);
        // No failure text is given here, so follow adds no message of its own when `saved` is
        // false.
        co_return Outcome{saved, {}};
    };
    [[maybe_unused]] auto running = follow(send(input, itemId, storeId),
                                           isArabic ? QStringLiteral("تمت تسوية وتحديث الرصيد المخزني بنجاح")
                                                    : QStringLiteral("Inventory balance updated!"));
}

void StockFormController::issueRequisition(const QVariantMap &fields, int storeId, bool isArabic)
{
    const FormReading<RequisitionInput> read = readRequisitionForm(fields, isArabic);
    if (!accept(read.errors))
        return;
    auto send = [](RequisitionInput input, int storeId) -> QCoro::Task<Outcome> {
        QList<RequisitionLine> lines{{input.itemId, input.quantity}};
        const bool saved = co_await wmsActionsProvider().issueRequisition(storeId, std::move(lines), input.purpose);
        co_return Outcome{saved, {}};
    };
    [[maybe_unused]] auto running = follow(send(*read.input, storeId),
                                           isArabic ? QStringLiteral("تم صرف ونقل المواد وخصم الرصيد بنجاح")
                                                    : QStringLiteral("Requisition dispatched & stock adjusted!"));
}

void StockFormController::createStore(const QVariantMap &fields, bool isArabic)
{
    const std::optional<NewStoreRequest> request = readNewStoreForm(fields);
    // Fields that give no request end here with the shown errors untouched. With a request,
    // accept({}) clears old errors and still refuses during a running write.
    if (!request || !accept({}))
        return;
    auto send = [](NewStoreRequest request) -> QCoro::Task<Outcome> {
        const bool saved = co_await wmsActionsProvider().createStore(std::move(request));
        co_return Outcome{saved, {}};
    };
    [[maybe_unused]] auto running =
        follow(send(*request),
               isArabic ? QStringLiteral("تم إنشاء موقع التخزين بنجاح") : QStringLiteral("Store location created!"));
}

void StockFormController::submitStockIntake(const QVariantMap &fields, int storeId, bool isArabic)
{
    const FormReading<StockIntakeRequest> read = readStockIntakeForm(fields, storeId, isArabic);
    if (!accept(read.errors))
        return;
    auto send = [](StockIntakeRequest request, bool isArabic) -> QCoro::Task<Outcome> {
        // Exceptions must end inside the sender: follow has no try, so one that escaped would skip
        // the reset of m_busy and accept would refuse every later submit.
        try {
            QString failureText =
                isArabic ? QStringLiteral("فشل إيداع الصنف المخزني") : QStringLiteral("Stock intake failed");
            Json body = stockIntakeBody(request);
            co_await postStockWrite(stockIntakePath(), std::move(body), std::move(failureText));
            co_return Outcome{true, {}};
        } catch (...) {
            co_return Outcome{false, mapErrorToMessage(std::current_exception(), isArabic)};
        }
    };
    [[maybe_unused]] auto running = follow(send(*read.input, isArabic),
                                           isArabic ? QStringLiteral("تم إيداع الصنف المخزني في عهدة الكرسي بنجاح!")
                                                    : QStringLiteral("Stock lot ingested successfully!"));
}

void StockFormController::submitStockWriteOff(const QVariantMap &fields, int itemId, const QString &itemName)
{
    const FormReading<WriteOffInput> read = readWriteOffForm(fields);
    if (!accept(read.errors))
        return;
    const WriteOffInput input = *read.input;
    auto send = [](WriteOffInput input, int itemId) -> QCoro::Task<Outcome> {
        try {
            Json body = stockAdjustBody(stockSubtraction(itemId, input.quantity, input.reason, input.notes));
            QString failureText = QStringLiteral("فشل تعديل الرصيد");
            co_await postStockWrite(stockAdjustPath(), std::move(body), std::move(failureText));
            // Takes the runtime_error of postStockWrite, so the body's `message` or the fallback
            // text appears after the prefix.
            co_return Outcome{true, {}};
        } catch (const std::exception &failure) {
            co_return Outcome{false, QStringLiteral("خطأ: ") + QString::fromStdString(failure.what())};
        } catch (...) {
            co_return Outcome{false, QStringLiteral("خطأ: ") + mapErrorToMessage(std::current_exception())};
        }
    };
    // The report is put together before the reply is known; follow emits it only after a
    // successful write.
    [[maybe_unused]] auto running = follow(send(input, itemId), writeOffReport(input.quantity, itemName));
}

QCoro::Task<void> StockFormController::follow(QCoro::Task<Outcome> send, QString report)
{
    // `send` is already running, as QCoro tasks start when called. No await may come between
    // accept and this line, or a second write could slip in.
    m_busy = true;
    emit busyChanged();
    const QPointer<StockFormController> alive(this);
    const Outcome outcome = co_await std::move(send);
    // The write itself is not undone when the form is gone; only its report is dropped.
    if (!alive)
        co_return;
    // Cleared before `saved` is emitted, so a handler of that signal can start the next write.
    m_busy = false;
    emit busyChanged();
    if (outcome.saved)
        emit saved(report);
    else if (!outcome.failureText.isEmpty())
        AppScope::instance().get<SnackBar>().showError(outcome.failureText);
}

QCoro::Task<void> postSeedSuppliesPack()
{
    std::optional<QString> report;
    try {
        const ApiResponse reply = co_await apiClientProvider().post(seedSuppliesPath());
        if (acceptsAnyNotFailed(reply)) {
            const Json *message = firstPresent(reply.body, {"message"});
            // A reply without `message` gets the default text, a text is shown as it is, and a
            // message of another type, such as a number or an object, leaves `report` empty and
            // nothing is shown.
            if (!message || message->is_string())
                report =
                    serverTextOf(reply.body, {"message"}, QStringLiteral("تم تفعيل المخازن والمستلزمات السنية بنجاح!"));
        }
    } catch (...) {
    }
    if (report)
        AppScope::instance().get<SnackBar>().showSuccess(*report);
}
