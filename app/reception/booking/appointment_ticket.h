// What the confirmation ticket shows of a BookingTicket and its WhatsApp
// confirmation. A ticket whose id is 0 stands for a booking the service made
// without telling its number: it shows "#—", no QR code, and the WhatsApp
// text names no number.
//
//   AppointmentTicket.bookingNumber(ticket); AppointmentTicket.qrText(ticket)   // QML
//   AppointmentTicket.confirmOnWhatsApp(ticket, Brand.supportPhone)
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqml.h>

#include "booking_ticket.h"

// A fee rounded to a whole number, without separators, then " YER" (5000 YER).
QString wholeYerText(double fee);
bool hasBookingNumber(const BookingTicket &ticket);
// "#57", or "#—" without a number.
QString bookingNumber(const BookingTicket &ticket);
// The production web address + "appointment/" + id; empty without a number.
QString appointmentQrText(const BookingTicket &ticket);
QString bookingWhatsAppMessage(const BookingTicket &ticket);
// The click-to-chat link to the support phone's digits (0-9 only) with the message.
QUrl bookingWhatsAppUrl(const BookingTicket &ticket, const QString &supportPhone);
// Opens that link in an external application; the outcome is not reported.
void confirmBookingOnWhatsApp(const BookingTicket &ticket, const QString &supportPhone);

class AppointmentTicket : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString feeText(double fee) const { return wholeYerText(fee); }
    Q_INVOKABLE QString bookingNumber(const BookingTicket &ticket) const { return ::bookingNumber(ticket); }
    Q_INVOKABLE QString qrText(const BookingTicket &ticket) const { return appointmentQrText(ticket); }
    Q_INVOKABLE void confirmOnWhatsApp(const BookingTicket &ticket, const QString &supportPhone) const
    {
        confirmBookingOnWhatsApp(ticket, supportPhone);
    }
};
