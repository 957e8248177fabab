/*
 * Builds one JSON record for each action and posts it through submitFollowUp, the shared path for
 * a call result, a message and a new date. The chosen date and time live in the controller, and
 * their setters refuse unusable values before signalling. The picker's range is worked out from
 * the clock at each read, while the chosen date stays until it is set again.
 */
#include "follow_up_controller.h"

#include <QLocale>
#include <QUrl>

#include "core/app_scope.h"
#include "data/typed_number.h"
#include "net/client_links.h"
#include "net/reply_envelope.h"
#include "ui/locale_notifier.h"
#include "ui/snack_bar.h"

namespace {
// Opens the click-to-chat link of an accepted reply; whether the system could
// open it is not reported, a link that is not http or https is refused.
void openChatLink(const Json &reply)
{
    const Json *data = firstPresent(reply, {"data"});
    if (!data || !data->is_object())
        return;
    const QString text = textOf(*data, {"wa_url"}, QString()).trimmed();
    if (text.isEmpty())
        return;
    // StrictMode makes a malformed text an invalid URL instead of repairing it.
    const QUrl link(text, QUrl::StrictMode);
    if (isServiceLink(link)) {
        launchClientLink(link);
        return;
    }
    AppScope::instance().get<SnackBar>().showError(
        localeProvider().isArabic() ? QStringLiteral("تعذر فتح الرابط") : QStringLiteral("Could not open the link"));
}
}

Json callLogRecord(const QString &outcome)
{
    return Json{{"action", "call_log"}, {"outcome", outcome.toStdString()}};
}

Json whatsAppOutreachRecord(const QString &templateType)
{
    return Json{{"action", "whatsapp_outreach"}, {"template_type", templateType.toStdString()}};
}

Json rescheduleRecord(const QDate &date, const QTime &time, const QString &reason)
{
    // Fixed formats, independent of the interface language, unlike the time text on the screen.
    return Json{{"action", "reschedule"},
                {"new_date", date.toString(QStringLiteral("yyyy-MM-dd")).toStdString()},
                {"new_time", time.toString(QStringLiteral("HH:mm")).toStdString()},
                {"reschedule_reason", reason.trimmed().toStdString()}};
}

FollowUpController::FollowUpController(QObject *parent) : RowSheetController(parent)
{
    // Must come before any use of firstDay() or lastDay(), since calling an empty std::function
    // throws.
    setClock(&QDateTime::currentDateTime);
    connect(&localeProvider(), &LocaleNotifier::localeChanged, this, &FollowUpController::rescheduleChanged);
}

void FollowUpController::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    m_rescheduleDate = m_clock().addSecs(24 * 60 * 60).date();
    emit rescheduleChanged();
}

void FollowUpController::setRescheduleDate(const QDate &date)
{
    // Both ends are allowed: with today 1 March the last day is 30 April. A refused date leaves
    // the former one in place and sends no signal.
    if (!date.isValid() || date < firstDay() || date > lastDay() || date == m_rescheduleDate)
        return;
    m_rescheduleDate = date;
    emit rescheduleChanged();
}

void FollowUpController::setRescheduleTime(const QTime &time)
{
    if (!time.isValid() || time == m_rescheduleTime)
        return;
    m_rescheduleTime = QTime(time.hour(), time.minute());
    emit rescheduleChanged();
}

// The language's usual form ("4:00 م", "4:00 PM"), its figures in Western
// digits as every other time and date on the screens.
QString FollowUpController::rescheduleTimeText() const
{
    const QLocale locale(localeProvider().isArabic() ? QLocale::Arabic : QLocale::English);
    return westernDigits(locale.toString(m_rescheduleTime, QLocale::ShortFormat));
}

QCoro::Task<bool> FollowUpController::submitFollowUp(Json record)
{
    // The record is taken by value because the coroutine can outlast the caller's arguments.
    // openChatLink is a free function that holds no pointer to this controller, so it can run
    // after the sheet has closed.
    co_return co_await postWrite(
        QStringLiteral("api/appointments/%1/follow-up/").arg(m_appointmentId), std::move(record),
        [](const Json &reply) { return serverTextOf(reply, {"message"}, QStringLiteral("تم إكمال العملية بنجاح")); },
        openChatLink);
}

void FollowUpController::logCall(const QString &outcome)
{
    // The task is not awaited; a QCoro task starts at once and runs on after its handle is gone.
    submitFollowUp(callLogRecord(outcome));
}

void FollowUpController::sendWhatsApp(const QString &templateType)
{
    submitFollowUp(whatsAppOutreachRecord(templateType));
}

void FollowUpController::confirmReschedule(const QString &reason)
{
    // The reason is sent as given, even when empty; defaultReason() is not filled in here.
    submitFollowUp(rescheduleRecord(m_rescheduleDate, m_rescheduleTime, reason));
}
