#include "json_read.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {
// Where the bytes of one block of text that decide the nesting lie, one bit
// per byte.
struct BlockBits {
    std::uint64_t quote = 0, backslash = 0, open = 0, close = 0;
};

constexpr std::size_t blockSize = 64;

BlockBits bitsOf(const char *block)
{
    BlockBits bits;
#if defined(__SSE2__)
    // Sixteen bytes compared at once; '[' and ']' are '{' and '}' with the
    // 0x20 bit cleared.
    const __m128i quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), fold = _mm_set1_epi8(0x20),
                  open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}');
    for (int part = 0; part < 4; ++part) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * part));
        const __m128i folded = _mm_or_si128(bytes, fold);
        const auto bitsWhere = [part](__m128i equal) {
            return std::uint64_t(std::uint16_t(_mm_movemask_epi8(equal))) << (16 * part);
        };
        bits.quote |= bitsWhere(_mm_cmpeq_epi8(bytes, quote));
        bits.backslash |= bitsWhere(_mm_cmpeq_epi8(bytes, backslash));
        bits.open |= bitsWhere(_mm_cmpeq_epi8(folded, open));
        bits.close |= bitsWhere(_mm_cmpeq_epi8(folded, close));
    }
#else
    for (std::size_t i = 0; i < blockSize; ++i) {
        const std::uint64_t bit = std::uint64_t(1) << i;
        switch (block[i]) {
        case '"':
            bits.quote |= bit;
            break;
        case '\\':
            bits.backslash |= bit;
            break;
        case '[':
        case '{':
            bits.open |= bit;
            break;
        case ']':
        case '}':
            bits.close |= bit;
            break;
        default:
            break;
        }
    }
#endif
    return bits;
}
}

bool nestsWithinBound(QByteArrayView text)
{
    // The text is read 64 bytes at a time, each block's escapes and texts
    // found with bit operations (as simdjson finds them), carried from one
    // block to the next; only the brackets outside texts are then visited.
    constexpr std::uint64_t evenBits = 0x5555555555555555ULL;
    int depth = 0;
    std::uint64_t escapedCarry = 0;  // 1: the next block's first byte is escaped
    std::uint64_t inTextCarry = 0;   // all ones: the next block starts inside a text
    char tail[blockSize];
    for (qsizetype at = 0; at < text.size(); at += qsizetype(blockSize)) {
        const char *block = text.data() + at;
        if (text.size() - at < qsizetype(blockSize)) {
            std::memset(tail, 0, blockSize);
            std::memcpy(tail, block, std::size_t(text.size() - at));
            block = tail;
        }
        const BlockBits bits = bitsOf(block);
        // A byte after an odd run of backslashes is escaped: runs starting on
        // an odd position end, after an odd count, on an even one, and the
        // other way round.
        const std::uint64_t backslash = bits.backslash & ~escapedCarry;
        const std::uint64_t followsBackslash = backslash << 1 | escapedCarry;
        const std::uint64_t oddStarts = backslash & ~evenBits & ~followsBackslash;
        std::uint64_t evenStartedRuns = 0;
        escapedCarry = __builtin_add_overflow(oddStarts, backslash, &evenStartedRuns) ? 1 : 0;
        const std::uint64_t escaped = (evenBits ^ (evenStartedRuns << 1)) & followsBackslash;
        // Inside a text: from an unescaped quote up to the next one, found as
        // the running parity of the quotes.
        std::uint64_t inText = bits.quote & ~escaped;
        for (int shift = 1; shift < 64; shift *= 2)
            inText ^= inText << shift;
        inText ^= inTextCarry;
        inTextCarry = inText >> 63 ? ~std::uint64_t(0) : 0;
        const std::uint64_t opens = bits.open & ~inText;
        for (std::uint64_t brackets = opens | (bits.close & ~inText); brackets != 0; brackets &= brackets - 1) {
            if (opens & brackets & (~brackets + 1)) {
                if (++depth > maxJsonDepth)
                    return false;
            } else {
                --depth;
            }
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
