// Lenient reading of the queue's JSON rows: a key holding null counts as
// missing (the next key of the same field is tried), a text field takes the
// text form of whatever value it finds, and an integer field parses that text
// form (an optional sign, then decimal digits or "0x" and hexadecimal digits,
// blanks around it allowed).
#pragma once

#include "net/box_store.h"

#include <QString>
#include <initializer_list>
#include <limits>
#include <optional>

namespace queuejson {

// The value of the first of `keys` that is present and not null.
inline const Json *firstPresent(const Json &object, std::initializer_list<const char *> keys)
{
    if (!object.is_object())
        return nullptr;
    for (const char *key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

// 12 gives "12", true gives "true", a text is itself.
inline QString textForm(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

inline std::optional<QString> optionalTextOf(const Json &object, std::initializer_list<const char *> keys)
{
    if (const Json *value = firstPresent(object, keys))
        return textForm(*value);
    return std::nullopt;
}

inline QString textOf(const Json &object, std::initializer_list<const char *> keys, const QString &fallback)
{
    return optionalTextOf(object, keys).value_or(fallback);
}

inline std::optional<qint64> parseInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-'))
        negative = trimmed[at++] == u'-';
    int base = 10;
    if (trimmed.size() - at > 2 && trimmed[at] == u'0' && (trimmed[at + 1] == u'x' || trimmed[at + 1] == u'X')) {
        base = 16;
        at += 2;
    }
    const QStringView digits = QStringView(trimmed).mid(at);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        const bool hex = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

inline std::optional<int> optionalIntOf(const Json &object, std::initializer_list<const char *> keys)
{
    const Json *value = firstPresent(object, keys);
    if (!value)
        return std::nullopt;
    const auto parsed = parseInteger(textForm(*value));
    if (!parsed || *parsed < std::numeric_limits<int>::min() || *parsed > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*parsed);
}

inline int intOf(const Json &object, std::initializer_list<const char *> keys, int fallback)
{
    return optionalIntOf(object, keys).value_or(fallback);
}

} // namespace queuejson
