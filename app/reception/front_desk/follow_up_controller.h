// The appointment follow-up sheet's controller: the result of a call, a
// WhatsApp message from one of the backend's templates, or a new date and
// time, each posted as one action record to the appointment's follow-up.
// A `wa_url` in an accepted reply is opened (also after the sheet closed)
// when it is an http or https link; any other link is refused with a red
// snack bar.
//
//   FollowUpController { appointmentId: 31 }
//   controller.logCall("confirmed"); controller.sendWhatsApp("reminder")
//   controller.confirmReschedule(reasonField.text)
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QtQml/qqml.h>
#include <functional>

#include "net/json_read.h"
#include "row_sheet_controller.h"

Json callLogRecord(const QString &outcome);
Json whatsAppOutreachRecord(const QString &templateType);
// `new_time` is "HH:mm" (16:00, 09:05), the reason trimmed.
Json rescheduleRecord(const QDate &date, const QTime &time, const QString &reason);

class FollowUpController : public RowSheetController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int appointmentId MEMBER m_appointmentId NOTIFY appointmentIdChanged)
    // The new date as "yyyy-MM-dd" and as year * 10000 + month * 100 + day;
    // it starts on the day after the sheet opened (24 hours later).
    Q_PROPERTY(QString rescheduleDateText READ rescheduleDateText NOTIFY rescheduleChanged)
    Q_PROPERTY(int rescheduleDayKey READ rescheduleDayKey NOTIFY rescheduleChanged)
    // The new time (16:00 at first) in the language's usual form, and its parts.
    Q_PROPERTY(QString rescheduleTimeText READ rescheduleTimeText NOTIFY rescheduleChanged)
    Q_PROPERTY(int rescheduleHour READ rescheduleHour NOTIFY rescheduleChanged)
    Q_PROPERTY(int rescheduleMinute READ rescheduleMinute NOTIFY rescheduleChanged)
    // The days the date picker offers, as day keys: today to 60 days after.
    Q_PROPERTY(int firstDayKey READ firstDayKey NOTIFY rescheduleChanged)
    Q_PROPERTY(int lastDayKey READ lastDayKey NOTIFY rescheduleChanged)
    Q_PROPERTY(QString defaultReason READ defaultReason CONSTANT)
public:
    static constexpr int pickableDays = 60;
    static QString defaultReason() { return QStringLiteral("تم التنسيق والتأجيل هاتفياً"); }

    explicit FollowUpController(QObject *parent = nullptr);
    // Tests fix the clock; the start date is read from it again.
    void setClock(std::function<QDateTime()> clock);
    void setAppointmentId(int id) { m_appointmentId = id; }

    QDate rescheduleDate() const { return m_rescheduleDate; }
    // A day outside the picker's range is not taken.
    void setRescheduleDate(const QDate &date);
    QTime rescheduleTime() const { return m_rescheduleTime; }
    void setRescheduleTime(const QTime &time);
    QDate firstDay() const { return m_clock().date(); }
    QDate lastDay() const { return firstDay().addDays(pickableDays); }

    static int dayKey(const QDate &date) { return date.year() * 10000 + date.month() * 100 + date.day(); }
    QString rescheduleDateText() const { return m_rescheduleDate.toString(QStringLiteral("yyyy-MM-dd")); }
    int rescheduleDayKey() const { return dayKey(m_rescheduleDate); }
    QString rescheduleTimeText() const;
    int rescheduleHour() const { return m_rescheduleTime.hour(); }
    int rescheduleMinute() const { return m_rescheduleTime.minute(); }
    int firstDayKey() const { return dayKey(firstDay()); }
    int lastDayKey() const { return dayKey(lastDay()); }

    // The pickers' choices; `month` counts from 1.
    Q_INVOKABLE void pickDay(int year, int month, int day) { setRescheduleDate(QDate(year, month, day)); }
    Q_INVOKABLE void pickTime(int hour, int minute) { setRescheduleTime(QTime(hour, minute)); }

    // submitFollowUp: sends one action record.
    QCoro::Task<bool> submitFollowUp(Json record);
    Q_INVOKABLE void logCall(const QString &outcome);
    Q_INVOKABLE void sendWhatsApp(const QString &templateType);
    Q_INVOKABLE void confirmReschedule(const QString &reason);

signals:
    void appointmentIdChanged();
    void rescheduleChanged();

private:
    std::function<QDateTime()> m_clock;
    int m_appointmentId = 0;
    QDate m_rescheduleDate;
    QTime m_rescheduleTime{16, 0};
};
