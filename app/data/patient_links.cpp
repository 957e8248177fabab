/*
 * Builds a tel: link from a typed phone and launches it only when the phone holds a digit.
 */
#include "patient_links.h"

#include "net/client_links.h"

QUrl patientPhoneLink(const QString &phone)
{
    const QString trimmed = phone.trimmed();
    // Only a plus at the very start survives: "+967 77-1" gives "+967771".
    QString number = trimmed.startsWith(u'+') ? QStringLiteral("+") : QString();
    bool hasDigit = false;
    for (const QChar c : trimmed)
        if (c >= u'0' && c <= u'9') {
            number.append(c);
            hasDigit = true;
        }
    if (!hasDigit)
        return {};
    return QUrl(QStringLiteral("tel:") + number, QUrl::StrictMode);
}

void callPatientPhone(const QString &phone)
{
    const QUrl link = patientPhoneLink(phone);
    if (!link.isEmpty())
        launchClientLink(link);
}
