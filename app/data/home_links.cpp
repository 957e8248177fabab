/*
 * Builds the home screen's in-app locations, reminder link, revenue figure and written dates as
 * plain functions, which the QML singleton forwards to.
 */
#include "home_links.h"

#include <QLocale>
#include <cmath>

#include "net/client_links.h"

namespace {
QString queryPart(const char *key, const QString &value)
{
    // Encoding the value alone keeps its own separators from splitting the query: a name "A&B"
    // becomes "A%26B". The encoded bytes are plain ASCII, so Latin-1 reads them unchanged.
    return QString::fromLatin1(key) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
}
}

QString cockpitLocation(const QString &recordPk, const QString &patientPk, const QString &name)
{
    return QStringLiteral("/cockpit?") + queryPart("record_pk", recordPk) + u'&' + queryPart("patient_pk", patientPk)
        + u'&' + queryPart("name", name);
}

QString plansLocation(const QString &patientPk, const QString &name)
{
    return QStringLiteral("/plans?") + queryPart("patient_pk", patientPk) + u'&' + queryPart("name", name);
}

QUrl whatsAppReminderUrl(const QString &patientName, const QString &phone)
{
    QString digits;
    // Drops the plus sign, spaces and dashes, so "+12 3-45" becomes "12345".
    for (QChar c : phone)
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    const QString message =
        QStringLiteral("مرحباً بك أ/ ") + patientName + QStringLiteral("، نود تذكيركم بموعدكم في عيادة الأسنان اليوم.");
    return whatsAppChatUrl(digits, message);
}

QString formatRevenue(double amount)
{
    // Rounding first settles halves away from zero, so the formatter receives a whole amount.
    return QLocale(QLocale::English).toString(std::round(amount), 'f', 0);
}

QString bannerDateText(const QDate &date, bool isArabic)
{
    if (!isArabic)
        return QLocale(QLocale::English).toString(date, QStringLiteral("dddd, d MMMM yyyy"));
    // Arabic names with the figures in Western digits, as every other date
    // and amount on the screens.
    const QLocale arabic(QLocale::Arabic);
    // QString::number ignores the locale, which keeps the day and year in Western digits beside
    // the Arabic names.
    return arabic.dayName(date.dayOfWeek()) + QStringLiteral("، ") + QString::number(date.day()) + u' '
        + arabic.monthName(date.month()) + u' ' + QString::number(date.year());
}

void HomeLinks::openWhatsAppReminder(const QString &patientName, const QString &phone) const
{
    launchClientLink(whatsAppReminderUrl(patientName, phone));
}
