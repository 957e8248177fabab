/*
 * Turns a booking ticket into the texts, QR content and WhatsApp link of its confirmation. The
 * functions share one test, hasBookingNumber(), so a ticket without a number is treated alike in
 * all of them.
 */
#include "appointment_ticket.h"

#include <cmath>

#include "net/build_environment.h"
#include "net/client_links.h"

QString wholeYerText(double fee)
{
    // llround takes halves away from zero: 7499.5 gives "7500 YER".
    return QString::number(std::llround(fee)) + QStringLiteral(" YER");
}

bool hasBookingNumber(const BookingTicket &ticket)
{
    return ticket.id > 0;
}

QString bookingNumber(const BookingTicket &ticket)
{
    return u'#' + (hasBookingNumber(ticket) ? QString::number(ticket.id) : QStringLiteral("—"));
}

QString appointmentQrText(const BookingTicket &ticket)
{
    if (!hasBookingNumber(ticket))
        return {};
    // No slash is added here, so the web address has to end with its own.
    return productionWebAddress() + QStringLiteral("appointment/") + QString::number(ticket.id);
}

QString bookingWhatsAppMessage(const BookingTicket &ticket)
{
    // The fragment carries its leading space, so the sentence stays evenly spaced when it is left
    // out.
    const QString number = hasBookingNumber(ticket) ? QStringLiteral(" رقم #") + QString::number(ticket.id) : QString();
    return QStringLiteral("مرحباً، أود تأكيد تفاصيل حجز موعدي") + number + QStringLiteral(" لدى د. ") + ticket.doctorName
        + u'.';
}

QUrl bookingWhatsAppUrl(const BookingTicket &ticket, const QString &supportPhone)
{
    QString digits;
    // Drops plus signs, spaces, dashes and non-ASCII digits: "+12 (34) 5" becomes "12345".
    for (const QChar c : supportPhone)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return whatsAppChatUrl(digits, bookingWhatsAppMessage(ticket));
}

void confirmBookingOnWhatsApp(const BookingTicket &ticket, const QString &supportPhone)
{
    launchClientLink(bookingWhatsAppUrl(ticket, supportPhone));
}
