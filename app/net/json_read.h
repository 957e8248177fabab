// Lenient reading of JSON replies: the first present key of a list, values
// that may arrive as numbers or as texts, integers kept apart from reals, and
// display defaults for what is missing. A key is present when its value is
// not null.
#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using JsonKeys = std::initializer_list<std::string_view>;

// The deepest nesting of lists and objects any reader accepts: far beyond any
// reply the service sends, and shallow enough that copying or writing out a
// tree (both recursive) never runs out of stack.
constexpr int maxJsonDepth = 64;

// True when no list or object in `text` opens more than maxJsonDepth levels
// deep (brackets inside strings do not count). Reads the text once, without
// building anything. A backslash outside a string, which no JSON text holds,
// escapes the byte after it as inside one.
bool nestsWithinBound(QByteArrayView text);
// nestsWithinBound with the instructions every processor of its kind has,
// which nestsWithinBound falls back on where wider ones are missing; named
// so that the tests check it on machines that have them.
bool nestsWithinBoundNarrow(QByteArrayView text);

// The text a reader parses: a leading UTF-8 byte-order mark removed and every
// invalid UTF-8 sequence replaced by U+FFFD, so a broken text field reads as
// text instead of failing the whole reply.
QByteArray readableJsonText(const QByteArray &text);

// One JSON value read from text (after readableJsonText); a discarded value
// when the text is not one JSON value or nests deeper than maxJsonDepth.
Json readJson(const QByteArray &text);

// The value of the first key of `keys` present in `object`, or nullptr (also
// when `object` is not an object).
const Json *firstPresent(const Json &object, JsonKeys keys);

// Compact JSON text: no blanks, keys in insertion order, UTF-8 not escaped.
QByteArray compactJson(const Json &value);

// The text form of a value: a string as it is, a number or a boolean as JSON
// writes it (7, 12.5, 12.0, true), a list or object as compact JSON.
QString jsonText(const Json &value);

std::optional<QString> textOf(const Json &object, JsonKeys keys);
QString textOf(const Json &object, JsonKeys keys, const QString &fallback);

// A text the server wrote for the user (`message`, `error`): the text form of
// the first of `keys` that is not empty or blank. An empty or blank text
// counts as absent, so the next key, or the caller's own fallback, stands.
std::optional<QString> serverTextOf(const Json &object, JsonKeys keys);
QString serverTextOf(const Json &object, JsonKeys keys, const QString &fallback);

// The lenient integer: an integer, a real without fraction, or a text holding
// either (decimal, never octal; blanks around it are ignored), so 12, 12.0,
// "12" and "12.0" all read 12; 12.5, "abc" and true read none.
std::optional<qint64> intOf(const Json &object, JsonKeys keys);
qint64 intOf(const Json &object, JsonKeys keys, qint64 fallback);

// The strict integer: the value's text form (a number or boolean as JSON
// writes it) parsed as a decimal integer with an optional sign, blanks around
// it ignored. 17 and " 17 " read 17; 17.0, "17.5", "0x11", "abc", "", true,
// a list or an object read none. Only the first present key counts: when it
// does not parse, the next key is not tried.
std::optional<qint64> strictIntegerOf(const Json &object, JsonKeys keys);

// Any number, or a text holding one (C locale: "." as the decimal mark).
std::optional<double> doubleOf(const Json &object, JsonKeys keys);
double doubleOf(const Json &object, JsonKeys keys, double fallback);

// A boolean, the integers 1 and 0, or the texts "true"/"false"/"1"/"0" (any case).
std::optional<bool> boolOf(const Json &object, JsonKeys keys);
bool boolOf(const Json &object, JsonKeys keys, bool fallback);
