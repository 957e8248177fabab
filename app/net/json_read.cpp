#include "json_read.h"

#include <QLocale>
#include <cmath>
#include <cstring>

#include <simdjson.h>

namespace {
std::optional<double> parseReal(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint64> wholeOf(double value)
{
    if (!std::isfinite(value) || std::trunc(value) != value || std::fabs(value) > 9.0e15)
        return std::nullopt;
    return static_cast<qint64>(value);
}
}

bool nestsWithinBound(QByteArrayView text)
{
    int depth = 0;
    const char *at = text.data();
    const char *const end = at + text.size();
    while (at < end) {
        switch (*at++) {
        case '"':
            // A text is skipped to its closing quote at memchr's speed: a
            // quote after an odd run of backslashes is part of the text.
            for (;;) {
                const auto *quote = static_cast<const char *>(std::memchr(at, '"', std::size_t(end - at)));
                if (!quote)
                    return true;  // an unclosed text holds no more levels
                const char *run = quote;
                while (run > at && run[-1] == '\\')
                    --run;
                at = quote + 1;
                if ((quote - run) % 2 == 0)
                    break;
            }
            break;
        case '[':
        case '{':
            if (++depth > maxJsonDepth)
                return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

QByteArray readableJsonText(const QByteArray &text)
{
    QByteArrayView view(text);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    if (simdjson::validate_utf8(view.data(), std::size_t(view.size())))
        return view.size() == text.size() ? text : view.toByteArray();
    return QString::fromUtf8(view).toUtf8();
}

Json readJson(const QByteArray &text)
{
    const QByteArray readable = readableJsonText(text);
    if (!nestsWithinBound(readable))
        return Json(Json::value_t::discarded);
    return Json::parse(readable.cbegin(), readable.cend(), nullptr, false);
}

const Json *firstPresent(const Json &object, JsonKeys keys)
{
    if (!object.is_object())
        return nullptr;
    for (const auto key : keys) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

QByteArray compactJson(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString jsonText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromUtf8(compactJson(value));
}

std::optional<QString> textOf(const Json &object, JsonKeys keys)
{
    if (const Json *value = firstPresent(object, keys))
        return jsonText(*value);
    return std::nullopt;
}

QString textOf(const Json &object, JsonKeys keys, const QString &fallback)
{
    return textOf(object, keys).value_or(fallback);
}

std::optional<QString> serverTextOf(const Json &object, JsonKeys keys)
{
    for (const auto key : keys)
        if (auto text = textOf(object, {key}); text && !text->trimmed().isEmpty())
            return text;
    return std::nullopt;
}

QString serverTextOf(const Json &object, JsonKeys keys, const QString &fallback)
{
    return serverTextOf(object, keys).value_or(fallback);
}

std::optional<qint64> intOf(const Json &object, JsonKeys keys)
{
    const Json *value = firstPresent(object, keys);
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<qint64>();
    if (value->is_number_float())
        return wholeOf(value->get<double>());
    if (value->is_string()) {
        const QString text = jsonText(*value).trimmed();
        bool ok = false;
        const qint64 whole = text.toLongLong(&ok, 10);
        if (ok)
            return whole;
        if (const auto real = parseReal(text))
            return wholeOf(*real);
    }
    return std::nullopt;
}

qint64 intOf(const Json &object, JsonKeys keys, qint64 fallback)
{
    return intOf(object, keys).value_or(fallback);
}

std::optional<qint64> strictIntegerOf(const Json &object, JsonKeys keys)
{
    const Json *value = firstPresent(object, keys);
    if (!value)
        return std::nullopt;
    bool ok = false;
    const qint64 number = jsonText(*value).trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> doubleOf(const Json &object, JsonKeys keys)
{
    const Json *value = firstPresent(object, keys);
    if (!value)
        return std::nullopt;
    if (value->is_number())
        return value->get<double>();
    if (value->is_string())
        return parseReal(jsonText(*value));
    return std::nullopt;
}

double doubleOf(const Json &object, JsonKeys keys, double fallback)
{
    return doubleOf(object, keys).value_or(fallback);
}

std::optional<bool> boolOf(const Json &object, JsonKeys keys)
{
    const Json *value = firstPresent(object, keys);
    if (!value)
        return std::nullopt;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number_integer()) {
        const auto number = value->get<qint64>();
        if (number == 0 || number == 1)
            return number == 1;
        return std::nullopt;
    }
    if (value->is_string()) {
        const QString text = jsonText(*value).trimmed().toLower();
        if (text == u"true" || text == u"1")
            return true;
        if (text == u"false" || text == u"0")
            return false;
    }
    return std::nullopt;
}

bool boolOf(const Json &object, JsonKeys keys, bool fallback)
{
    return boolOf(object, keys).value_or(fallback);
}
