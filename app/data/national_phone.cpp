/*
 * Reduces typed phone numbers to their digits and strips prefixes, testing for 967 before 0.
 */
#include "national_phone.h"

QString phoneDigits(const QString &typed)
{
    QString digits;
    for (const QChar c : typed.trimmed())
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    return digits;
}

QString dentistPhone(const QString &typed)
{
    QString phone = phoneDigits(typed);
    if (phone.startsWith(u"967"))
        phone.remove(0, 3);
    // Tests what the first removal left: 9670771234567 becomes 771234567 here, while
    // receptionistPhone stops at 0771234567.
    if (phone.startsWith(u'0'))
        phone.remove(0, 1);
    return phone;
}

QString receptionistPhone(const QString &typed)
{
    QString phone = phoneDigits(typed);
    if (phone.startsWith(u"967"))
        phone.remove(0, 3);
    else if (phone.startsWith(u'0'))
        phone.remove(0, 1);
    return phone;
}
