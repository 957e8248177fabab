#include "json_read.h"

#include <QLocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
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

// Each bit the parity of the bits up to it: set from an odd bit to the next.
std::uint64_t runningParityOf(std::uint64_t bits)
{
    for (int shift = 1; shift < 64; shift *= 2)
        bits ^= bits << shift;
    return bits;
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same two steps with the wider instructions most processors of this
// century have, chosen at run time (the program is built for every x86-64):
// a block's 64 bytes in two compares instead of four, and the running parity
// in one carry-less multiply by all ones, as simdjson finds its texts.
#define ORVANE_WIDE_NESTING_SCAN 1
[[gnu::target("avx2"), gnu::always_inline]] inline BlockBits wideBitsOf(const char *block)
{
    const __m256i quote = _mm256_set1_epi8('"'), backslash = _mm256_set1_epi8('\\'), fold = _mm256_set1_epi8(0x20),
                  open = _mm256_set1_epi8('{'), close = _mm256_set1_epi8('}');
    BlockBits bits;
    for (int part = 0; part < 2; ++part) {
        const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(block + 32 * part));
        const __m256i folded = _mm256_or_si256(bytes, fold);
        const int at = 32 * part;
        bits.quote |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, quote)))) << at;
        bits.backslash |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, backslash)))) << at;
        bits.open |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(folded, open)))) << at;
        bits.close |= std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(folded, close)))) << at;
    }
    return bits;
}

[[gnu::target("pclmul"), gnu::always_inline]] inline std::uint64_t wideRunningParityOf(std::uint64_t bits)
{
    const __m128i product = _mm_clmulepi64_si128(_mm_set_epi64x(0, std::int64_t(bits)), _mm_set1_epi8(-1), 0);
    return std::uint64_t(_mm_cvtsi128_si64(product));
}
#endif

// The nesting of a text read block by block: what one block leaves for the
// next (a pending escape, an open text) and how deep the brackets stand.
class NestingScan
{
public:
    // The unescaped quotes of a block: a byte after an odd run of
    // backslashes is escaped. Runs starting on an odd position end, after an
    // odd count, on an even one, and the other way round.
    [[gnu::always_inline]] std::uint64_t quotesOf(const BlockBits &bits)
    {
        constexpr std::uint64_t evenBits = 0x5555555555555555ULL;
        const std::uint64_t backslash = bits.backslash & ~m_escapedCarry;
        const std::uint64_t followsBackslash = backslash << 1 | m_escapedCarry;
        const std::uint64_t oddStarts = backslash & ~evenBits & ~followsBackslash;
        std::uint64_t evenStartedRuns = 0;
        m_escapedCarry = __builtin_add_overflow(oddStarts, backslash, &evenStartedRuns) ? 1 : 0;
        const std::uint64_t escaped = (evenBits ^ (evenStartedRuns << 1)) & followsBackslash;
        return bits.quote & ~escaped;
    }

    // Visits the brackets outside texts (`quoteParity`: the running parity of
    // the block's quotes, set inside a text); false once too deep.
    [[gnu::always_inline]] bool takeBrackets(const BlockBits &bits, std::uint64_t quoteParity)
    {
        const std::uint64_t inText = quoteParity ^ m_inTextCarry;
        m_inTextCarry = inText >> 63 ? ~std::uint64_t(0) : 0;
        const std::uint64_t opens = bits.open & ~inText;
        for (std::uint64_t brackets = opens | (bits.close & ~inText); brackets != 0; brackets &= brackets - 1) {
            if (opens & brackets & (~brackets + 1)) {
                if (++m_depth > maxJsonDepth)
                    return false;
            } else {
                --m_depth;
            }
        }
        return true;
    }

private:
    int m_depth = 0;
    std::uint64_t m_escapedCarry = 0;  // 1: the next block's first byte is escaped
    std::uint64_t m_inTextCarry = 0;   // all ones: the next block starts inside a text
};

// The block of 64 bytes at `at`: in place, or the last, shorter one copied
// into `tail` and padded with zeros.
[[gnu::always_inline]] inline const char *blockAt(QByteArrayView text, qsizetype at, char (&tail)[blockSize])
{
    if (text.size() - at >= qsizetype(blockSize))
        return text.data() + at;
    std::memset(tail, 0, blockSize);
    std::memcpy(tail, text.data() + at, std::size_t(text.size() - at));
    return tail;
}

}  // namespace

bool nestsWithinBoundNarrow(QByteArrayView text)
{
    NestingScan scan;
    char tail[blockSize];
    for (qsizetype at = 0; at < text.size(); at += qsizetype(blockSize)) {
        const BlockBits bits = bitsOf(blockAt(text, at, tail));
        if (!scan.takeBrackets(bits, runningParityOf(scan.quotesOf(bits))))
            return false;
    }
    return true;
}

namespace {
#if defined(ORVANE_WIDE_NESTING_SCAN)
// nestsWithinBoundNarrow with the wide steps (its loop again: a function
// built for wider instructions cannot share a loop with one that is not).
[[gnu::target("avx2,pclmul")]] bool nestsWithinBoundWide(QByteArrayView text)
{
    NestingScan scan;
    char tail[blockSize];
    for (qsizetype at = 0; at < text.size(); at += qsizetype(blockSize)) {
        const BlockBits bits = wideBitsOf(blockAt(text, at, tail));
        if (!scan.takeBrackets(bits, wideRunningParityOf(scan.quotesOf(bits))))
            return false;
    }
    return true;
}
#endif
}

bool nestsWithinBound(QByteArrayView text)
{
    // The text is read 64 bytes at a time, each block's escapes and texts
    // found with bit operations (as simdjson finds them), carried from one
    // block to the next; only the brackets outside texts are then visited.
#if defined(ORVANE_WIDE_NESTING_SCAN)
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul");
    if (wide)
        return nestsWithinBoundWide(text);
#endif
    return nestsWithinBoundNarrow(text);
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
