// The one way amounts of money are written, so that every screen agrees:
//
//   moneyGrouped(12500.4)       "12,500 YER"   (English grouping, whole)
//   moneyWhole(7000.9)          "7001 YER"     (whole, no separators)
//   moneyAsReceived(value)      the service's value as sent, then " YER"; "—" when missing
//   amountToArabicWords(7000.9) the same whole amount in Arabic words
//
// Whole means the nearest whole number, halves away from zero; the figures
// and the words of one total always come from that same number.
// QML: Money.whole(amount), Money.grouped(amount), Money.words(amount).
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

#include "net/json_read.h"

class AppScope;

double wholeAmount(double amount);
// "7001", "-500"; "—" for a value that is not finite.
QString wholeAmountText(double amount);
QString moneyWhole(double amount);
QString moneyGrouped(double amount);
// A real prints as JSON writes it ("12.0"), a text that reads as a number
// as sent; a missing or unreadable amount is "—".
QString moneyAsReceived(const Json &value);

// "صفر ريال يمني" for 0; the digits and " ريال يمني لا غير" below 1000
// (negative amounts included); otherwise "فقط ", the thousands in words
// ("ألف", "ألفان", three to ten thousand in words, then digits and "ألفاً"),
// " و" and the remainder's digits when there is one, and " ريال يمني لا غير".
QString amountToArabicWords(double amount);

class Money : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Money(AppScope &) {}
    static Money *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE QString whole(double amount) const { return moneyWhole(amount); }
    Q_INVOKABLE QString grouped(double amount) const { return moneyGrouped(amount); }
    Q_INVOKABLE QString wholeNumber(double amount) const { return wholeAmountText(amount); }
    Q_INVOKABLE QString words(double amount) const { return amountToArabicWords(amount); }
};
