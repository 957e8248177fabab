// Numbers typed by users, read strictly. Digits may be Western (0-9) or
// Arabic-Indic (٠-٩, and the extended ۰-۹ of Persian keyboards); one decimal
// mark, "." or the Arabic "٫"; a "," between digits groups thousands when
// exactly three digits follow it ("5,000" is 5000) and is the decimal mark
// otherwise ("2,5" is 2.5). Blanks around the text and one leading sign are
// allowed. Anything else, or a second decimal mark, is not a number: the
// field shows an error instead of sending 0 or a preset value.
//
//   std::optional<double> fee = parseTypedNumber(feeField);   // C++
//   TypedNumber.isNumber(text), TypedNumber.value(text)        // QML
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqml.h>
#include <optional>

class AppScope;

// None for the empty text too: each field decides what empty means.
std::optional<double> parseTypedNumber(const QString &text);
// The same number as a text in Western digits, "." as the decimal mark and
// no grouping ("٣٥٠٠٠" gives "35000", "5,000" gives "5000", "2.0" stays
// "2.0"), for forms that send typed numbers as texts; none when
// parseTypedNumber refuses the text.
std::optional<QString> typedNumberText(const QString &text);
// A whole number typed in a field of counts (a pulse, a blood pressure):
// digits only, in either digit set, after one optional sign ("120", "١٢٠");
// "120.0", "1,200", the empty text and more than 15 digits are none.
std::optional<qint64> parseTypedWholeNumber(const QString &text);
// The text with each digit of either Arabic-Indic set written as its Western
// digit and the rest as it stands: a date or time the Arabic locale wrote
// ("٤:٠٠ م" gives "4:00 م"), shown in the digits of every other figure.
QString westernDigits(QString text);

class TypedNumber : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TypedNumber(AppScope &) {}
    static TypedNumber *create(QQmlEngine *engine, QJSEngine *js);

    Q_INVOKABLE bool isNumber(const QString &text) const { return parseTypedNumber(text).has_value(); }
    // The number, or undefined when the text is not one.
    Q_INVOKABLE QVariant value(const QString &text) const;
};
