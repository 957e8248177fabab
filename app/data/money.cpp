/*
 * Turns amounts into the texts that screens show. The figures and the words both round through
 * wholeAmount, so one total reads as the same number in either form, while moneyAsReceived keeps
 * the service's own digits. In the texts made from a double, NaN and infinity become a dash before
 * any formatting.
 */
#include "money.h"

#include <QLocale>
#include <cmath>

#include "core/app_scope.h"

namespace {
const QString currency = QStringLiteral(" YER");
const QString notFinite = QStringLiteral("—");
}

double wholeAmount(double amount)
{
    // Adding 0 turns a rounded -0 into 0.
    return std::round(amount) + 0.0;
}

QString wholeAmountText(double amount)
{
    if (!std::isfinite(amount))
        return notFinite;
    // Format 'f' keeps every digit; the default format would write 1234567 as 1.23457e+06.
    return QString::number(wholeAmount(amount), 'f', 0);
}

QString moneyWhole(double amount)
{
    return wholeAmountText(amount) + currency;
}

QString moneyGrouped(double amount)
{
    if (!std::isfinite(amount))
        return notFinite + currency;
    return QLocale(QLocale::English).toString(wholeAmount(amount), 'f', 0) + currency;
}

QString moneyAsReceived(const Json &value)
{
    // Only a number, or a text that reads as one, is an amount.
    if (value.is_number())
        return jsonText(value) + currency;
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        bool readable = false;
        // "nan" can parse too, hence the finite test below. A good text is returned trimmed but
        // not reformatted, so "12.50" keeps its last zero.
        const double amount = QLocale::c().toDouble(text, &readable);
        if (readable && std::isfinite(amount))
            return text + currency;
    }
    return notFinite;
}

QString amountToArabicWords(double amount)
{
    if (!std::isfinite(amount))
        return notFinite;
    const double whole = wholeAmount(amount);
    if (whole == 0)
        return QStringLiteral("صفر ريال يمني");
    const QString riyal = QStringLiteral(" ريال يمني لا غير");
    // Negative amounts end here too, so the thousands below are at least 1 and the index into
    // units can't go negative.
    if (whole < 1000)
        return wholeAmountText(whole) + riyal;
    // 7000.9 has become 7001: thousands 7, remainder 1, the word from units[4], then the digit 1.
    const double thousands = std::floor(whole / 1000);
    const double remainder = whole - thousands * 1000;
    static const char *const units[] = {"ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة", "عشرة"};
    QString thousandsPart;
    if (thousands == 1)
        thousandsPart = QStringLiteral("ألف");
    else if (thousands == 2)
        thousandsPart = QStringLiteral("ألفان");
    else if (thousands <= 10)
        thousandsPart = QString::fromUtf8(units[int(thousands) - 3]) + QStringLiteral(" آلاف");
    else
        thousandsPart = wholeAmountText(thousands) + QStringLiteral(" ألفاً");
    const QString remainderPart = remainder >= 1 ? QStringLiteral(" و") + wholeAmountText(remainder) : QString();
    return QStringLiteral("فقط ") + thousandsPart + remainderPart + riyal;
}

Money *Money::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<Money>(engine, js);
}
