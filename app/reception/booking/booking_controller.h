// Booking a clinic visit with one doctor: the free times of a (date, doctor)
// pair and the screen's controller that books one of them.
//
// `availableSlotsProvider(date, doctorId)` is a family: one load per pair,
// shared by every screen that watches it and discarded when the last one
// lets go; the next use loads it afresh. A failed load is an error with a
// retry (never invented times).
//
//   BookingController { doctorId: screen.doctorId; doctorName: screen.doctorName; clinicName: Brand.nameEn
//                       onBooked: ticket => Navigation.go("/appointment-confirmation", ticket) }
#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqml.h>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "booking_ticket.h"
#include "data/json_load.h"

// "api/appointments/slots/<doctor>/<yyyy-MM-dd>/".
QString availableSlotsPath(qint64 doctorId, const QString &dateText);
// The slot texts of a success reply (a missing or null `data` or `slots` is
// an empty list); none for any other reply or shape.
std::optional<Json> readAvailableSlots(const Json &body);
// The member of the family for that pair, loading from its first use.
std::shared_ptr<JsonLoad> availableSlotsProvider(const QString &dateText, qint64 doctorId);

// What a booking reply means. `booked` without `id` is a booking the service
// made without telling its number.
struct BookingReply {
    enum class Outcome { booked, declined, failed };
    Outcome outcome = Outcome::declined;
    std::optional<int> id;
    QString failureText;
};
BookingReply readBookingReply(int httpStatus, const Json &body);

class BookingController : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The route's values: an integer and a text, or null when absent.
    Q_PROPERTY(QVariant doctorId READ doctorIdArgument WRITE setDoctorIdArgument NOTIFY doctorChanged)
    Q_PROPERTY(QVariant doctorName READ doctorNameArgument WRITE setDoctorNameArgument NOTIFY doctorChanged)
    Q_PROPERTY(QString doctorCardName READ doctorCardName NOTIFY doctorChanged)
    // The edition's English name, written on the ticket.
    Q_PROPERTY(QString clinicName MEMBER m_clinicName NOTIFY doctorChanged)
    Q_PROPERTY(QString dateText READ dateText NOTIFY dateChanged)
    Q_PROPERTY(QString dateLabelArabic READ dateLabelArabic NOTIFY dateChanged)
    Q_PROPERTY(QString dateLabelEnglish READ dateLabelEnglish NOTIFY dateChanged)
    // Day keys (year * 10000 + month * 100 + day) for the date picker.
    Q_PROPERTY(int selectedDayKey READ selectedDayKey NOTIFY dateChanged)
    Q_PROPERTY(int firstDayKey READ firstDayKey NOTIFY dateChanged)
    Q_PROPERTY(int lastDayKey READ lastDayKey NOTIFY dateChanged)
    Q_PROPERTY(bool slotsLoading READ slotsLoading NOTIFY slotsChanged)
    Q_PROPERTY(bool slotsFailed READ slotsFailed NOTIFY slotsChanged)
    Q_PROPERTY(QString slotsError READ slotsError NOTIFY slotsChanged)
    Q_PROPERTY(QStringList freeTimes READ freeTimes NOTIFY slotsChanged)
    // The tapped time (empty before a tap); it survives date changes.
    Q_PROPERTY(QString selectedSlot READ selectedSlot NOTIFY slotsChanged)
    // The time a booking sends, drawn as the selected chip: the tapped time
    // when the current day offers it, else the day's first time when nothing
    // was tapped; empty while loading, after a failure, for an empty day and
    // when the tapped time is not offered that day.
    Q_PROPERTY(QString chosenTime READ chosenTime NOTIFY slotsChanged)
    Q_PROPERTY(bool isSubmitting READ isSubmitting NOTIFY submittingChanged)
    Q_PROPERTY(QString defaultReason READ defaultReason CONSTANT)
public:
    static constexpr int pickableDays = 60;
    static constexpr qint64 fallbackDoctorId = 1;
    static constexpr double bookingFee = 5000;
    static QString defaultReason() { return QStringLiteral("فحص دوري ومعاينة أسنان"); }

    explicit BookingController(QObject *parent = nullptr);
    // Tests fix the clock; the start date is read from it again.
    void setClock(std::function<QDateTime()> clock);

    void classBegin() override {}
    // Starts watching the free times once the route's values are set.
    void componentComplete() override;

    QVariant doctorIdArgument() const;
    void setDoctorIdArgument(const QVariant &id);
    QVariant doctorNameArgument() const;
    void setDoctorNameArgument(const QVariant &name);
    qint64 bookedDoctorId() const { return m_doctorId.value_or(fallbackDoctorId); }
    QString doctorCardName() const;

    QDate selectedDate() const { return m_selectedDate; }
    QString dateText() const;
    QString dateLabelArabic() const;
    QString dateLabelEnglish() const;
    int selectedDayKey() const { return dayKey(m_selectedDate); }
    int firstDayKey() const { return dayKey(firstDay()); }
    int lastDayKey() const { return dayKey(lastDay()); }
    QDate firstDay() const { return m_clock().date(); }
    QDate lastDay() const { return firstDay().addDays(pickableDays); }

    bool slotsLoading() const;
    bool slotsFailed() const;
    QString slotsError() const;
    QStringList freeTimes() const;
    QString selectedSlot() const { return m_selectedSlot; }
    QString chosenTime() const;
    bool isSubmitting() const { return m_isSubmitting; }

    // A day outside [today, today + 60] is not taken. `month` counts from 1.
    Q_INVOKABLE void pickDay(int year, int month, int day);
    Q_INVOKABLE void tapSlot(const QString &slot);
    Q_INVOKABLE void retrySlots();

    QCoro::Task<void> bookTask(QString reason);
    // Sends nothing while a booking runs or without a chosen time.
    Q_INVOKABLE void bookAppointment(const QString &reason);

signals:
    void doctorChanged();
    void dateChanged();
    void slotsChanged();
    void submittingChanged();
    // The ticket of the new booking (a BookingTicket), for the screen to go to.
    void booked(const QVariant &ticket);

private:
    static int dayKey(const QDate &date) { return date.year() * 10000 + date.month() * 100 + date.day(); }
    void watchSlots();
    void setSubmitting(bool submitting);

    std::function<QDateTime()> m_clock;
    bool m_complete = false;
    std::optional<qint64> m_doctorId;
    std::optional<QString> m_doctorName;
    QString m_clinicName;
    QDate m_selectedDate;
    QString m_selectedSlot;
    bool m_isSubmitting = false;
    std::shared_ptr<JsonLoad> m_slots;
    QMetaObject::Connection m_slotsWatch;
};
