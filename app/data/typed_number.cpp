/*
 * Turns text typed by a user into a number, or into nothing when it is not one. typedNumberText
 * does the strict reading and writes a normal form with Western digits and a dot; parseTypedNumber
 * converts that form, and the QML singleton relies on it. Whole numbers take a separate, stricter
 * path that shares the digit helpers.
 */
#include "data/typed_number.h"

#include "core/app_scope.h"

namespace {
// The digit's value, or -1 for any other character.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'\u0660' && u <= u'\u0669')
        return u - u'\u0660';
    if (u >= u'\u06F0' && u <= u'\u06F9')
        return u - u'\u06F0';
    return -1;
}

int digitRunLength(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && digitValue(text.at(end)) >= 0)
        ++end;
    return int(end - from);
}
}

QString westernDigits(QString text)
{
    for (QChar &c : text)
        if (const int digit = digitValue(c); digit >= 0)
            c = QChar(u'0' + digit);
    return text;
}

std::optional<QString> typedNumberText(const QString &text)
{
    const QString typed = text.trimmed();
    qsizetype at = 0;
    QString normal;
    if (at < typed.size() && (typed.at(at) == u'-' || typed.at(at) == u'+'))
        normal.append(typed.at(at++));
    bool seenDigit = false;
    bool seenMark = false;
    for (; at < typed.size(); ++at) {
        const QChar c = typed.at(at);
        if (const int digit = digitValue(c); digit >= 0) {
            normal.append(QChar(u'0' + digit));
            seenDigit = true;
            continue;
        }
        // In "1,234.5" three digits follow the comma, so it is dropped and the result is "1234.5";
        // in "1,2345" four follow, so it becomes the decimal mark and gives "1.2345".
        const bool grouping = c == u',' && digitRunLength(typed, at + 1) == 3;
        if (grouping) {
            // Thousands are grouped in the whole part, after a digit.
            if (!seenDigit || seenMark)
                return std::nullopt;
            continue;
        }
        if (c == u'.' || c == u'\u066B' || c == u',') {
            if (seenMark)
                return std::nullopt;
            seenMark = true;
            normal.append(u'.');
            continue;
        }
        return std::nullopt;
    }
    // A lone sign or a lone mark gets this far and is refused here.
    if (!seenDigit)
        return std::nullopt;
    return normal;
}

std::optional<double> parseTypedNumber(const QString &text)
{
    const std::optional<QString> normal = typedNumberText(text);
    if (!normal)
        return std::nullopt;
    bool ok = false;
    const double value = normal->toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

std::optional<qint64> parseTypedWholeNumber(const QString &text)
{
    const QString typed = text.trimmed();
    qsizetype at = 0;
    const bool negative = at < typed.size() && typed.at(at) == u'-';
    if (at < typed.size() && (typed.at(at) == u'-' || typed.at(at) == u'+'))
        ++at;
    const qsizetype digits = typed.size() - at;
    // The digit run must cover the rest of the text, so a mark or an inner blank is refused.
    // Fifteen digits stay below 2^53, so the value fits qint64 and is exact as a QML number.
    if (digits < 1 || digits > 15 || digitRunLength(typed, at) != digits)
        return std::nullopt;
    qint64 value = 0;
    for (; at < typed.size(); ++at)
        value = value * 10 + digitValue(typed.at(at));
    return negative ? -value : value;
}

TypedNumber *TypedNumber::create(QQmlEngine *engine, QJSEngine *js)
{
    return scopeSingleton<TypedNumber>(engine, js);
}

QVariant TypedNumber::value(const QString &text) const
{
    const std::optional<double> number = parseTypedNumber(text);
    return number ? QVariant(*number) : QVariant();
}
