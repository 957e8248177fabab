/*
 * Offers the free times of a doctor's day and books one of them. A change of doctor, date or clock
 * leads to watchSlots(), which swaps the shared load for the new pair and signals the getters to
 * read it again. chosenTime() combines that load with the tapped time, and bookTask() sends its
 * result. The reply is reduced to booked, declined or failed: booked emits a ticket, the other two
 * make the form usable again, and failed also shows a message.
 */
#include "booking_controller.h"

#include <QLocale>
#include <QPointer>
#include <limits>

#include "core/app_scope.h"
#include "core/leased_family.h"
#include "data/home_links.h"
#include "data/typed_number.h"
#include "net/api_client.h"
#include "net/reply_envelope.h"
#include "ui/snack_bar.h"

namespace {
using SlotsKey = std::pair<QString, qint64>;
using SlotsFamily = LeasedFamily<SlotsKey, JsonLoad>;

QString bookingFailedText(const QString &reason)
{
    return QStringLiteral("فشل حجز الموعد: ") + reason;
}
}

QString availableSlotsPath(qint64 doctorId, const QString &dateText)
{
    return QStringLiteral("api/appointments/slots/") + QString::number(doctorId) + u'/' + dateText + u'/';
}

// An empty array means a day without free times, while nullopt means a reply that could not be
// understood, so the two must stay apart.
std::optional<Json> readAvailableSlots(const Json &body)
{
    if (!isSuccessEnvelope(body))
        return std::nullopt;
    Json times = Json::array();
    const Json *data = firstPresent(body, {"data"});
    if (!data)
        return times;
    if (!data->is_object())
        return std::nullopt;
    const Json *list = firstPresent(*data, {"slots"});
    if (!list)
        return times;
    if (!list->is_array())
        return std::nullopt;
    // Stored as text whatever type the server used, so the list holds strings alone.
    for (const Json &slot : *list)
        times.push_back(jsonText(slot).toStdString());
    return times;
}

std::shared_ptr<JsonLoad> availableSlotsProvider(const QString &dateText, qint64 doctorId)
{
    // The lambda borrows both arguments by reference, so it has to run within this call. The key
    // is (date, doctor), the reverse of the path's order.
    return AppScope::instance().get<SlotsFamily>().member({dateText, doctorId}, [&] {
        auto load = std::make_shared<JsonLoad>(availableSlotsPath(doctorId, dateText), readAvailableSlots,
                                               QStringLiteral("تعذر تحميل المواعيد الشاغرة"));
        load->start();
        return load;
    });
}

BookingReply readBookingReply(int httpStatus, const Json &body)
{
    // The order of the checks matters. A null body is declined, a failure envelope is failed even
    // with a 201, and a reply without a success envelope counts as booked only with a 201. A plain
    // 200 without one is declined.
    if (body.is_null())
        return {};
    if (isFailureEnvelope(body))
        return {BookingReply::Outcome::failed, std::nullopt,
                serverTextOf(body, {"message"}, QStringLiteral("رفض الخادم طلب الحجز"))};
    if (!isSuccessEnvelope(body) && httpStatus != 201)
        return {};
    BookingReply reply{BookingReply::Outcome::booked, std::nullopt, {}};
    // Only a whole number that fits a booking number is one; anything else
    // leaves the ticket without a number rather than inventing one.
    const Json *data = firstPresent(body, {"data"});
    // An id of 2147483648 exceeds int and is dropped, as are 0 and negatives; the booking itself
    // still counts.
    if (const auto id = data ? intOf(*data, {"id"}) : std::nullopt;
        id && *id > 0 && *id <= std::numeric_limits<int>::max())
        reply.id = int(*id);
    return reply;
}

BookingController::BookingController(QObject *parent)
    : QObject(parent), m_clock([] { return QDateTime::currentDateTime(); })
{
    // The first day offered is tomorrow, though pickDay() accepts today as well.
    m_selectedDate = m_clock().addDays(1).date();
}

void BookingController::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    m_selectedDate = m_clock().addDays(1).date();
    emit dateChanged();
    watchSlots();
}

void BookingController::componentComplete()
{
    m_complete = true;
    watchSlots();
}

QVariant BookingController::doctorIdArgument() const
{
    // A QVariant holding nullptr reaches QML as null; an empty QVariant would arrive as undefined.
    return m_doctorId ? QVariant(*m_doctorId) : QVariant::fromValue(nullptr);
}

void BookingController::setDoctorIdArgument(const QVariant &id)
{
    bool ok = false;
    const qint64 value = id.toLongLong(&ok);
    // Text that reads as a number is accepted too: "12" gives 12, while "abc" gives no id and
    // bookedDoctorId() falls back to 1.
    m_doctorId = id.isNull() || !ok ? std::nullopt : std::optional(value);
    emit doctorChanged();
    watchSlots();
}

QVariant BookingController::doctorNameArgument() const
{
    return m_doctorName ? QVariant(*m_doctorName) : QVariant::fromValue(nullptr);
}

void BookingController::setDoctorNameArgument(const QVariant &name)
{
    m_doctorName = name.isNull() || !name.isValid() ? std::nullopt : std::optional(name.toString());
    emit doctorChanged();
}

QString BookingController::doctorCardName() const
{
    return m_doctorName.value_or(QStringLiteral("د. استشاري طب الأسنان"));
}

QString BookingController::dateText() const
{
    // Western digits on the wire whatever the language.
    return QLocale::c().toString(m_selectedDate, QStringLiteral("yyyy-MM-dd"));
}

QString BookingController::dateLabelArabic() const
{
    // Written as the home writes today's date: the Arabic comma, the figures
    // in Western digits.
    return bannerDateText(m_selectedDate, true);
}

QString BookingController::dateLabelEnglish() const
{
    return bannerDateText(m_selectedDate, false);
}

bool BookingController::slotsLoading() const
{
    // Having no load yet counts as loading, so the screen does not show an empty day before the
    // first watch.
    return !m_slots || m_slots->isLoading();
}
bool BookingController::slotsFailed() const
{
    return m_slots && m_slots->failed();
}
QString BookingController::slotsError() const
{
    return m_slots ? m_slots->errorText() : QString();
}

QStringList BookingController::freeTimes() const
{
    QStringList texts;
    if (m_slots && m_slots->loaded())
        for (const Json &slot : m_slots->value())
            texts.append(jsonText(slot));
    return texts;
}

QString BookingController::chosenTime() const
{
    const QStringList offered = freeTimes();
    // With "10:00" tapped and a day offering 09:00 and 09:30, the result is empty rather than
    // 09:00: a time the patient did not tap never replaces the tapped one.
    if (!m_selectedSlot.isEmpty())
        return offered.contains(m_selectedSlot) ? m_selectedSlot : QString();
    return offered.isEmpty() ? QString() : offered.first();
}

void BookingController::pickDay(int year, int month, int day)
{
    const QDate date(year, month, day);
    // Both ends of the range are allowed. A date such as 30 February is invalid and ignored, and
    // picking the current day again causes no reload.
    if (!date.isValid() || date < firstDay() || date > lastDay() || date == m_selectedDate)
        return;
    m_selectedDate = date;
    emit dateChanged();
    watchSlots();
}

void BookingController::tapSlot(const QString &slot)
{
    // Compared with the tapped time, not chosenTime(): tapping the first time, already chosen by
    // default, stores it, and it then holds across date changes.
    if (!freeTimes().contains(slot) || slot == m_selectedSlot)
        return;
    m_selectedSlot = slot;
    emit slotsChanged();
}

void BookingController::retrySlots()
{
    // Restarts the load in place, so other screens sharing this pair get the retry too.
    if (m_slots && m_slots->failed())
        m_slots->start();
}

void BookingController::watchSlots()
{
    // QML sets the properties one by one before completion; without this check a load could start
    // for the fallback doctor first.
    if (!m_complete)
        return;
    // Without this, watching the same pair again would connect twice and report each change twice.
    disconnect(m_slotsWatch);
    // The new member first: a pair watched before and after keeps its load.
    std::shared_ptr<JsonLoad> next = availableSlotsProvider(dateText(), bookedDoctorId());
    m_slots = std::move(next);
    m_slotsWatch = connect(m_slots.get(), &JsonLoad::changed, this, &BookingController::slotsChanged);
    // The shared load may already be finished and have nothing more to report, so the getters are
    // refreshed here.
    emit slotsChanged();
}

void BookingController::setSubmitting(bool submitting)
{
    m_isSubmitting = submitting;
    emit submittingChanged();
}

QCoro::Task<void> BookingController::bookTask(QString reason)
{
    // Time, doctor and date are fixed before the wait, so the ticket shows the time and date that
    // were sent even if another day is picked meanwhile.
    const QString time = chosenTime();
    if (m_isSubmitting || time.isEmpty())
        co_return;
    const QPointer<BookingController> alive(this);
    const qint64 doctorId = bookedDoctorId();
    const QString date = dateText();
    setSubmitting(true);
    Json body = Json::object();
    body["doctor_id"] = doctorId;
    body["date"] = date.toStdString();
    body["time"] = time.toStdString();
    body["chief_complaint"] = reason.trimmed().toStdString();
    BookingReply outcome;
    try {
        const ApiResponse reply = co_await apiClientProvider().post(QStringLiteral("api/appointments/"), body);
        outcome = readBookingReply(reply.status, reply.body);
    } catch (const ApiError &failure) {
        outcome = {BookingReply::Outcome::failed, std::nullopt, failure.message()};
    } catch (const std::exception &failure) {
        outcome = {BookingReply::Outcome::failed, std::nullopt, QString::fromUtf8(failure.what())};
    }
    // The controller may have been destroyed during the wait; from here on members are used.
    if (!alive)
        co_return;
    if (outcome.outcome == BookingReply::Outcome::booked) {
        BookingTicket ticket;
        // 0 marks a booking whose number is unknown.
        ticket.id = outcome.id.value_or(0);
        ticket.doctorName = m_doctorName.value_or(QStringLiteral("د. استشاري الأسنان"));
        ticket.clinicName = m_clinicName;
        ticket.date = date;
        ticket.time = time;
        ticket.fee = bookingFee;
        // isSubmitting stays true after a booking, so a second tap cannot book again before the
        // screen changes.
        emit booked(QVariant::fromValue(ticket));
        co_return;
    }
    setSubmitting(false);
    // A declined booking ends without a message, as it carries no text to show.
    if (outcome.outcome == BookingReply::Outcome::failed)
        AppScope::instance().get<SnackBar>().showError(bookingFailedText(outcome.failureText));
}

void BookingController::bookAppointment(const QString &reason)
{
    // The task runs on without its handle, which is why bookTask() takes the reason by value.
    bookTask(reason);
}
