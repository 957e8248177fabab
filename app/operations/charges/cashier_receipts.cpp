/*
 * Checks the typed text of two cashier forms, builds a JSON body from each and posts it. Both
 * submit tasks follow one path: parse, refuse bad input or a busy controller with false, then hand
 * the path, body and success text to a shared runner. The runner raises the busy flag, awaits the
 * post and reports the outcome through the snack bar. Failures travel as optional text, where none
 * means success, so exceptions from the post and failure replies are handled alike.
 */
#include "cashier_receipts.h"

#include <QPointer>
#include <cmath>
#include <functional>
#include <limits>

#include "core/app_scope.h"
#include "data/money.h"
#include "data/typed_number.h"
#include "net/api_client.h"
#include "net/reply_envelope.h"
#include "ui/snack_bar.h"

namespace {
// Posts one cashier write: none when it was taken (any 2xx whose body does
// not report a failure), else the failure's own text.
QCoro::Task<std::optional<QString>> postCashierWrite(QString path, Json body)
{
    try {
        const ApiResponse reply = co_await apiClientProvider().post(std::move(path), std::move(body));
        // A reply that arrives normally can still report a failure in its body. Its own message is
        // used, with the Arabic text as the fallback.
        if (isFailureEnvelope(reply.body))
            co_return serverTextOf(reply.body, {"message"}, QStringLiteral("تعذر إتمام العملية"));
    } catch (const std::exception &failure) {
        co_return QString::fromUtf8(failure.what());
    }
    co_return std::nullopt;
}

// Runs a controller's one write and reports it while its dialog is shown.
QCoro::Task<bool> runCashierWrite(DialogController *controller, std::function<void(bool)> setBusy, QString path,
                                  Json body, QString successText)
{
    // The controller can be destroyed while the post is awaited, so a guarded pointer is taken
    // before the first suspension.
    const QPointer<DialogController> alive(controller);
    setBusy(true);
    const std::optional<QString> failure = co_await postCashierWrite(std::move(path), std::move(body));
    // This comes before setBusy(false) because the callers' callback captures the raw controller
    // pointer and would otherwise touch a destroyed object. The result is still returned.
    if (!alive)
        co_return !failure;
    setBusy(false);
    // A hidden dialog has its busy flag lowered above, but gets neither a message nor a close
    // request.
    if (!controller->shown())
        co_return !failure;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (failure) {
        snackBar.showError(QStringLiteral("خطأ: ") + *failure);
        // No close request is sent on failure, so the dialog stays open with what was typed.
        co_return false;
    }
    emit controller->closeRequested();
    snackBar.showSuccess(successText);
    co_return true;
}
}

std::optional<int> typedRecordNumber(const QString &text)
{
    const std::optional<double> number = parseTypedNumber(text);
    // The range is checked before the cast, since converting a double outside int's range is
    // undefined. For example 12.5 truncates to 12 and is refused, 0 is below 1, and 3000000000 is
    // above the int maximum of 2147483647. A NaN fails the first comparison because it never
    // equals itself.
    if (!number || std::trunc(*number) != *number || *number < 1 || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

std::optional<double> typedPositiveAmount(const QString &text)
{
    const std::optional<double> amount = parseTypedNumber(text);
    // The finite test is needed beside the sign test: NaN <= 0 is false, and infinity is above 0,
    // so both would pass as amounts.
    if (!amount || !std::isfinite(*amount) || *amount <= 0)
        return std::nullopt;
    return amount;
}

QList<ChoiceOption> AdHocChargeController::categories()
{
    return choiceOptions({{"diagnostic", "فحوصات وأشعة تشخيصية"},
                          {"supply_surgical", "مستلزمات جراحية إضافية"},
                          {"procedure_minor", "إجراء عيادي مباشر"}});
}

QCoro::Task<bool> AdHocChargeController::submitAdHocChargeTask(QString appointmentText, QString itemName,
                                                               QString amountText, QString category)
{
    const std::optional<int> appointmentId = typedRecordNumber(appointmentText);
    const std::optional<double> amount = typedPositiveAmount(amountText);
    const QString name = itemName.trimmed();
    // Busy is tested here and raised in the runner with no suspension in between, so a second
    // submit during a running one returns false without posting.
    if (busy() || !appointmentId || !amount || name.isEmpty())
        co_return false;
    Json body = Json::object();
    body["appointment_id"] = *appointmentId;
    body["item_name"] = name.toStdString();
    body["amount"] = *amount;
    body["category"] = category.toStdString();
    // The success text is built before the post starts, from the trimmed name and the parsed
    // amount rather than the raw text.
    co_return co_await runCashierWrite(
        this, [this](bool running) { setBusy(running); }, QStringLiteral("api/reception/pos/adhoc-charge/"),
        std::move(body),
        QStringLiteral("تمت إضافة ") + name + QStringLiteral(" (") + moneyWhole(*amount)
            + QStringLiteral(") لفاتورة المريض بنجاح!"));
}

QCoro::QmlTask AdHocChargeController::submitAdHocCharge(const QString &appointmentText, const QString &itemName,
                                                        const QString &amountText, const QString &category)
{
    return submitAdHocChargeTask(appointmentText, itemName, amountText, category);
}

QList<ChoiceOption> AdvanceDepositController::paymentMethods()
{
    return choiceOptions(
        {{"cash", "نقداً (كاش الصندوق)"}, {"kuraimi", "إيداع بنك الكريمي"}, {"jawali", "محفظة جوالي / كاش"}});
}

QCoro::Task<bool> AdvanceDepositController::submitAdvanceDepositTask(QString patientText, QString amountText,
                                                                     QString paymentMethod, QString notes)
{
    const std::optional<int> patientId = typedRecordNumber(patientText);
    const std::optional<double> amount = typedPositiveAmount(amountText);
    if (busy() || !patientId || !amount)
        co_return false;
    Json body = Json::object();
    // The patient number goes out as a JSON string, so 42 is sent as "42", unlike the numeric
    // appointment_id of the other form. Going through the parsed int drops spaces and gives
    // Western digits.
    body["patient_id"] = QString::number(*patientId).toStdString();
    body["amount"] = *amount;
    body["payment_method"] = paymentMethod.toStdString();
    // Notes are optional: blank ones are sent as an empty string and do not stop the receipt.
    body["notes"] = notes.trimmed().toStdString();
    co_return co_await runCashierWrite(
        this, [this](bool running) { setBusy(running); }, QStringLiteral("api/finance/quick-advance-deposit/"),
        std::move(body),
        QStringLiteral("تم استلام دفعة مقدمة بقيمة ") + moneyWhole(*amount)
            + QStringLiteral(" بنجاح وتوريدها للخزينة!"));
}

QCoro::QmlTask AdvanceDepositController::submitAdvanceDeposit(const QString &patientText, const QString &amountText,
                                                              const QString &paymentMethod, const QString &notes)
{
    return submitAdvanceDepositTask(patientText, amountText, paymentMethod, notes);
}
