/*
 * Issues a sick leave certificate for a visit and offers its printout. The days and the reason are
 * posted, the reply is judged, and the result is shown in the snack bar; on success the sheet is
 * asked to close first. If the reply brings a print link, the confirmation carries a button that
 * opens it.
 */
#include "sick_leave_controller.h"

#include "core/app_scope.h"
#include "net/client_links.h"
#include "net/reply_envelope.h"
#include "ui/snack_bar.h"
#include "ui/ui_helpers.h"

// The link comes from a server reply, so it is launched only if `isServiceLink` accepts it;
// otherwise the user sees an error.
void openSickLeaveCertificate(const QUrl &printUrl)
{
    if (isServiceLink(printUrl))
        launchClientLink(printUrl);
    else
        AppScope::instance().get<SnackBar>().showError(QStringLiteral("تعذر فتح الرابط"));
}

QList<ChoiceOption> SickLeaveController::dayChoices()
{
    const auto choice = [](int days, const char *label) { return ChoiceOption{days, QString::fromUtf8(label)}; };
    return {choice(1, "يوم واحد (24 ساعة)"), choice(2, "يومان (48 ساعة)"), choice(3, "3 أيام (Standard Dental)"),
            choice(5, "5 أيام (جراحة متقدمة)"), choice(7, "أسبوع كامل (7 أيام)")};
}

// Appointment 42 gives "api/doctor/workspace/42/quick-sick-leave/".
QString SickLeaveController::issuePath(int appointmentId)
{
    return QStringLiteral("api/doctor/workspace/") + QString::number(appointmentId)
        + QStringLiteral("/quick-sick-leave/");
}

QCoro::Task<bool> SickLeaveController::issueSickLeaveTask(int days, QString reason)
{
    Json body = Json::object();
    body["days_count"] = days;
    body["clinical_reason"] = reason.trimmed().toStdString();
    const auto outcome = co_await postOnce(issuePath(m_appointmentId), std::move(body));
    // Without an outcome the result is false. When the sheet is no longer shown, the caller still
    // learns whether the leave was accepted, but no message appears and no close is requested.
    if (!outcome || !outcome->shown)
        co_return outcome && outcome->accepted();
    SnackBar &snackBar = AppScope::instance().get<SnackBar>();
    if (!outcome->accepted()) {
        // A failed request shows its own text; a refusing reply its message.
        snackBar.showError(
            QStringLiteral("خطأ: ")
            + (outcome->reply ? serverTextOf(*outcome->reply, {"message"}, refusedText()) : outcome->failureText()));
        co_return false;
    }
    emit closeRequested();
    const QString text = QStringLiteral("تم إصدار إجازة مرضية لمدة ")
        + arabicCount(days, {u"يوم واحد"_qs, u"يومين"_qs, u"أيام"_qs, u"يوماً"_qs, u"يوم"_qs})
        + QStringLiteral(" بنجاح!");
    const Json *data = firstPresent(*outcome->reply, {"data"});
    const auto printUrl = data ? textOf(*data, {"print_url"}) : std::nullopt;
    // A blank `print_url` counts as none and gets the plain confirmation. Strict parsing leaves a
    // malformed address as an invalid QUrl instead of repairing it.
    if (printUrl && !printUrl->trimmed().isEmpty()) {
        const QUrl link(printUrl->trimmed(), QUrl::StrictMode);
        // The link is captured by value because the button may be pressed after this coroutine has
        // ended and the sheet is gone.
        snackBar.showWithAction(
            text, SnackBar::successColour(), QStringLiteral("طباعة التقرير"),
            [link] { openSickLeaveCertificate(link); }, SnackBar::defaultDurationMs);
    } else {
        snackBar.showSuccess(text);
    }
    co_return true;
}

void SickLeaveController::issueSickLeave(int days, const QString &reason)
{
    issueSickLeaveTask(days, reason);
}
