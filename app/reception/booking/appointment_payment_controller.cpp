/*
 * Collects how a patient pays an appointment fee and posts it as a multipart notice. The QML entry
 * points start coroutines: one waits for the image picker and stores the path, the other checks
 * the input, builds the form from the members and waits for the server. m_isSubmitting admits one
 * notice at a time, and a QPointer taken before each wait tells whether the controller still
 * exists afterwards.
 */
#include "appointment_payment_controller.h"

#include <QFileInfo>
#include <QPointer>

#include "appointment_ticket.h"
#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/error_messages.h"
#include "net/reply_envelope.h"
#include "ui/file_picker.h"
#include "ui/snack_bar.h"

namespace {
const QString defaultFailure = QStringLiteral("فشل إرسال السند");
}

QString appointmentPaymentPath(qint64 appointmentId)
{
    return QStringLiteral("api/appointments/") + QString::number(appointmentId) + QStringLiteral("/submit-payment/");
}

QString paymentAmountText(double fee)
{
    // Going through Json keeps the decimal part of a whole fee: 5000 becomes "5000.0", where
    // QString::number would give "5000".
    return jsonText(Json(fee));
}

MultipartForm buildPaymentNotice(const QString &channel, double fee, qint64 appointmentId,
                                 const QString &transferNumber, const QString &senderName, const QString &senderPhone,
                                 const QString &receiptImage)
{
    // A reference of blanks counts as none, so appointment 57 then sends "CASH-DESK-57".
    // submitTask() lets a blank one through for the cash desk alone.
    const QString reference = transferNumber.trimmed();
    MultipartForm form;
    form.addField(QStringLiteral("provider_type"), channel);
    form.addField(QStringLiteral("amount"), paymentAmountText(fee));
    form.addField(QStringLiteral("transaction_reference"),
                  reference.isEmpty() ? QStringLiteral("CASH-DESK-") + QString::number(appointmentId) : reference);
    form.addField(QStringLiteral("sender_name"), senderName.trimmed());
    form.addField(QStringLiteral("sender_phone"), senderPhone.trimmed());
    if (!receiptImage.isEmpty())
        form.addFile(QStringLiteral("receipt_image"), receiptImage);
    return form;
}

QString AppointmentPaymentController::feeText() const
{
    // Rounded for display only: a fee of 7499.6 reads "7500 YER" while the notice still sends
    // 7499.6.
    return wholeYerText(m_fee);
}

QString AppointmentPaymentController::receiptName() const
{
    return m_receiptImage.isEmpty() ? QString() : QFileInfo(m_receiptImage).fileName();
}

QList<ChoiceOption> AppointmentPaymentController::channels()
{
    // The first text of each pair goes out as provider_type. The desk's must stay equal to
    // cashDesk, or isRemote() would demand a transfer number for cash.
    return choiceOptions({
        {"kuraimi", "بنك الكريمي المميز (حساب المركز)"},
        {"jawali", "محفظة جوالي / كاش"},
        {"floosak", "محفظة فلوسك (Floosak)"},
        {"cash_desk", "الدفع نقداً في شباك الاستقبال عند الحضور"},
    });
}

// An empty path removes the receipt: receiptName() turns empty and the form leaves out
// receipt_image.
void AppointmentPaymentController::setReceiptImage(const QString &path)
{
    m_receiptImage = path;
    emit changed();
}

// The title is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<void> AppointmentPaymentController::pickReceiptTask(QObject *context, QString title)
{
    const QPointer<AppointmentPaymentController> alive(this);
    std::optional<QString> picked;
    try {
        picked = co_await filePickerProvider().pickImage(context, std::move(title));
    } catch (const std::exception &failure) {
        if (alive)
            AppScope::instance().get<SnackBar>().showError(QStringLiteral("Error: ")
                                                           + QString::fromUtf8(failure.what()));
        co_return;
    }
    if (alive && picked)
        setReceiptImage(*picked);
}

void AppointmentPaymentController::pickReceiptImage(QObject *context, const QString &title)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    pickReceiptTask(context, title);
}

QCoro::Task<void> AppointmentPaymentController::submitTask(QString transferNumber, QString senderName,
                                                           QString senderPhone)
{
    if (m_isSubmitting)
        co_return;
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (isRemote() && transferNumber.trimmed().isEmpty()) {
        snackBar.showError(QStringLiteral("يرجى إدخال رقم الحوالة أو الإشعار البنكي"));
        co_return;
    }
    const QPointer<AppointmentPaymentController> alive(this);
    m_isSubmitting = true;
    emit changed();
    bool accepted = false;
    QString failureText;
    try {
        // The form is built before the wait, so a field changed while the request runs does not
        // alter what was sent.
        const ApiResponse reply =
            co_await apiClientProvider().post(appointmentPaymentPath(m_appointmentId),
                                              buildPaymentNotice(m_channel, m_fee, m_appointmentId, transferNumber,
                                                                 senderName, senderPhone, m_receiptImage));
        // The body outranks the HTTP code: a 200 with a failure envelope is refused, and so is a
        // 201 with a null body. A 202 passes only with a success envelope.
        accepted = !reply.body.is_null() && !isFailureEnvelope(reply.body)
            && (isSuccessEnvelope(reply.body) || reply.status == 200 || reply.status == 201);
        if (!accepted)
            failureText = serverTextOf(reply.body, {"message"}, defaultFailure);
    } catch (...) {
        failureText = mapErrorToMessage(std::current_exception());
    }
    // The screen may have closed during the wait; no member may be touched then.
    if (!alive)
        co_return;
    if (accepted) {
        snackBar.showSuccess(QStringLiteral("تم إرسال إشعار السداد بنجاح للمستشفى للتدقيق والتأكيد"));
        // m_isSubmitting stays true after success, so another submit stops at the guard while the
        // screen closes. A handler may destroy the controller, hence the immediate return.
        emit submitted();
        co_return;
    }
    m_isSubmitting = false;
    emit changed();
    snackBar.showError(QStringLiteral("Error: ") + failureText);
}

void AppointmentPaymentController::submitAppointmentPaymentReceipt(const QString &transferNumber,
                                                                   const QString &senderName,
                                                                   const QString &senderPhone)
{
    submitTask(transferNumber, senderName, senderPhone);
}
