#include "live_queue_reply.h"

#include "net/json_read.h"
#include "net/reply_reader.h"
#include "queue_row_fields.h"

#include <array>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <simdjson.h>

namespace ondemand = simdjson::ondemand;

namespace {

// The whole text of a value (a scalar's token, or a list or object to its end).
std::string_view rawOf(ondemand::value value)
{
    switch (value.type()) {
    case ondemand::json_type::array:
        return ondemand::array(value.get_array()).raw_json();
    case ondemand::json_type::object:
        return ondemand::object(value.get_object()).raw_json();
    default:
        return value.raw_json_token();
    }
}

// A value the fast paths do not cover (a real, a list, an object, an integer
// beyond 64 bits) is read by the tree reader, so that its text form is the
// one the tree gives. A value the tree cannot hold (a number beyond the
// range of a double, 1e400) comes back discarded.
Json treeOf(ondemand::value value)
{
    const std::string_view raw = rawOf(value);
    return Json::parse(raw.begin(), raw.end(), nullptr, false);
}

// Whether a text holds an escape: one without is its own unescaped form.
bool holdsEscape(std::string_view text)
{
    return std::memchr(text.data(), '\\', text.size()) != nullptr;
}

// A string value's text. One without escapes is viewed where it lies in the
// reply, which is valid UTF-8 by now, rather than copied into the parser's
// buffer; either lives until the reply is read.
std::string_view textOf(ondemand::value value)
{
    std::string_view token = value.raw_json_token();
    while (!token.empty() && token.back() != '"')
        token.remove_suffix(1);
    const std::string_view text = token.size() >= 2 ? token.substr(1, token.size() - 2) : std::string_view();
    if (token.size() >= 2 && !holdsEscape(text))
        return text;
    return value.get_string();
}

// A field's key as it lies between its quotes: the field's value follows
// the closing quote, a colon and blanks, which the parser checked.
std::string_view rawKeyOf(ondemand::field &field)
{
    const char *const start = field.key().raw();
    const char *end = field.value().raw_json_token().data();
    while (end[-1] != ':')
        --end;
    --end;
    while (end[-1] != '"')
        --end;
    return std::string_view(start, std::size_t(end - 1 - start));
}

// The slot of a field's key: looked up as it lies, and only when that finds
// none and it holds an escape, unescaped.
template <typename Key>
std::optional<Key> slotOf(ondemand::field &field, std::optional<Key> (*lookUp)(std::string_view))
{
    const std::string_view raw = rawKeyOf(field);
    if (const auto slot = lookUp(raw))
        return slot;
    if (!holdsEscape(raw))
        return std::nullopt;
    return lookUp(field.unescaped_key());
}

// What an iterator read, in place: copying a field or a value out of its
// result costs a stalled load each time (one for each field of each row).
template <typename T>
T &resultOf(simdjson::simdjson_result<T> &read)
{
    if (const simdjson::error_code error = read.error())
        throw simdjson::simdjson_error(error);
    return read.value_unsafe();
}

void takeValue(ondemand::value value, QueueFieldValue &slot)
{
    switch (value.type()) {
    case ondemand::json_type::null:
        if (!value.is_null())
            throw std::invalid_argument("a queue value is not JSON");
        slot.setMissing();
        return;
    case ondemand::json_type::string:
        slot.setText(textOf(value));
        return;
    case ondemand::json_type::boolean:
        slot.setBoolean(value.get_bool());
        return;
    case ondemand::json_type::number: {
        const ondemand::number_type type = value.get_number_type();
        std::int64_t signedValue = 0;
        if (type == ondemand::number_type::signed_integer && !value.get_int64().get(signedValue)) {
            slot.setInteger(signedValue);
            return;
        }
        std::uint64_t unsignedValue = 0;
        if (type == ondemand::number_type::unsigned_integer && !value.get_uint64().get(unsignedValue)) {
            if (unsignedValue <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
                slot.setInteger(std::int64_t(unsignedValue));
            else
                slot.setFormatted(std::to_string(unsignedValue));
            return;
        }
        break;
    }
    case ondemand::json_type::array:
    case ondemand::json_type::object:
        break;
    }
    const Json tree = treeOf(value);
    // An unreadable value is that field's default; the rest of the row is read.
    if (tree.is_discarded())
        slot.setMissing();
    else
        slot.setFormatted(compactJson(tree).toStdString());
}

void takeCard(ondemand::object patient, QueueFields<CardKey> &card)
{
    card.clear();
    for (auto read : patient) {
        ondemand::field &field = resultOf(read);
        if (const auto slot = slotOf(field, cardKeyOf))
            takeValue(field.value(), card[*slot]);
    }
}

void takeRow(ondemand::object row, QueueRowFields &fields)
{
    fields.clear();
    for (auto read : row) {
        ondemand::field &field = resultOf(read);
        const auto slot = slotOf(field, rowKeyOf);
        if (!slot)
            continue;
        ondemand::value value = field.value();
        if (*slot == RowKey::patient) {
            // The last `patient` of a row counts, as in the tree.
            fields.hasPatientObject = value.type() == ondemand::json_type::object;
            if (fields.hasPatientObject) {
                fields.row[RowKey::patient].setMissing();
                takeCard(value.get_object(), fields.card);
                continue;
            }
        }
        takeValue(value, fields.row[*slot]);
    }
}

// Which of the reply's lists a list of rows is, for its length last time.
enum class RowList { current, waiting };

// A list gives one entry per element; anything else gives none. A row that
// is not an object is skipped and marks the list `refused`: whether that
// refuses the reply depends on its status, which may come later.
QList<LiveQueueEntry> readRows(ondemand::value value, RowList list, qsizetype &rowsRead, bool &refused)
{
    QList<LiveQueueEntry> entries;
    if (value.type() != ondemand::json_type::array)
        return entries;
    // A refresh's lists are about as long as the last refresh's on this
    // thread: reserved at that length, a list in the steady state is
    // allocated once, without counting its rows first (a walk over every
    // token of the list) or growing through copies of itself. One that
    // outgrows it grows as any list does; one far shorter gives the rest back.
    thread_local std::array<qsizetype, 2> lastLengths{};
    qsizetype &lastLength = lastLengths[std::size_t(list)];
    entries.reserve(lastLength);
    ondemand::array rows = value.get_array();
    QueueRowFields fields;
    for (auto read : rows) {
        ondemand::value &row = resultOf(read);
        checkLiveQueueRows(++rowsRead);
        if (row.type() != ondemand::json_type::object) {
            refused = true;
            continue;
        }
        takeRow(row.get_object(), fields);
        entries.append(liveQueueEntryOf(fields));
    }
    if (entries.capacity() - entries.size() > entries.size() / 4 + 16)
        entries.squeeze();
    lastLength = entries.size();
    return entries;
}

LiveQueueResult readData(ondemand::object data, bool &refused)
{
    LiveQueueResult result;
    result.source = LiveQueueSource::backend;
    std::optional<Json> total;
    // Both lists together, a list that comes twice included.
    qsizetype rowsRead = 0;
    for (ondemand::field field : data) {
        const std::string_view key = field.unescaped_key();
        if (key == "current")
            result.current = readRows(field.value(), RowList::current, rowsRead, refused);
        else if (key == "waiting")
            result.waiting = readRows(field.value(), RowList::waiting, rowsRead, refused);
        else if (key == "total")
            if (Json tree = treeOf(field.value()); !tree.is_discarded())
                total = std::move(tree);
    }
    result.total = liveQueueTotalOf(total ? &*total : nullptr, result);
    return result;
}

// A `data` object read where it lies in the document, and where its text
// lies from `base`, as sent.
struct DataRead {
    LiveQueueResult result;
    qsizetype at = 0, size = 0;
};

DataRead readDataAt(ondemand::document &document, ondemand::value value, const char *base, bool &refused)
{
    const char *const start = value.raw_json_token().data();
    LiveQueueResult result = readData(value.get_object(), refused);
    // Read to its end, the document stands at the token after the object's
    // closing brace, with at most blanks between.
    const char *end = document.current_location();
    while (end > start && end[-1] != '}')
        --end;
    return {std::move(result), start - base, end - start};
}

}  // namespace

std::optional<LiveQueueReply> readLiveQueueReply(QByteArray reply)
{
    // The text read (the reply, or its readable form) and how far into it
    // the JSON starts: its `data` is cut from it in the end.
    QByteArray source = std::move(reply);
    qsizetype skipped = source.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArrayView text = QByteArrayView(source).sliced(skipped);
    // Replacing broken UTF-8 leaves every bracket where it was.
    if (!nestsWithinBound(text))
        throw std::invalid_argument("the live-queue reply nests too deep");
    try {
        simdjson::padded_string padded(text.data(), std::size_t(text.size()));
        // The parser is this thread's, kept for its next reply: a fresh one
        // takes four times the text's size for its index alone (70 MB for a
        // day of 50,000 rows), which the system maps and faults in anew at
        // every refresh. It grows to the largest reply read on the thread.
        thread_local ondemand::parser parser;
        // The parser's first pass checks the UTF-8 along with the structure;
        // only a text that fails it is made readable (readableJsonText) and
        // read again, so a valid reply is not checked twice.
        ondemand::document document;
        if (const simdjson::error_code error = parser.iterate(padded).get(document); error == simdjson::UTF8_ERROR) {
            source = readableJsonText(source);
            skipped = 0;
            padded = simdjson::padded_string(source.constData(), std::size_t(source.size()));
            document = parser.iterate(padded);
        } else if (error) {
            throw simdjson::simdjson_error(error);
        }
        if (document.type() != ondemand::json_type::object)
            return std::nullopt;
        // `status` may follow `data`: the data object is read where it lies,
        // in the one pass over the text, and kept or dropped once the status
        // is known. The last `status` and the last `data` count.
        bool success = false;
        std::optional<DataRead> read;
        bool refused = false;
        for (ondemand::field field : document.get_object()) {
            const std::string_view key = field.unescaped_key();
            if (key == "status") {
                ondemand::value status = field.value();
                success =
                    status.type() == ondemand::json_type::string && std::string_view(status.get_string()) == "success";
            } else if (key == "data") {
                ondemand::value value = field.value();
                read.reset();
                refused = false;
                if (value.type() == ondemand::json_type::object)
                    read = readDataAt(document, value, padded.data(), refused);
            }
        }
        // A reply is one document: a location left after it means more text.
        if (!document.current_location().error())
            throw std::invalid_argument("text follows the live-queue reply");
        if (!success)
            return std::nullopt;
        if (!read)
            throw std::invalid_argument("the live queue is not an object");
        if (refused)
            throw std::invalid_argument("a queue row is not an object");
        // The `data` bytes stay where the reply's text holds them: cut to
        // size in place rather than copied out (a long day's is megabytes).
        source.truncate(skipped + read->at + read->size);
        source.remove(0, skipped + read->at);
        return LiveQueueReply{std::move(read->result), std::move(source)};
    } catch (const simdjson::simdjson_error &failure) {
        throw std::invalid_argument(failure.what());
    }
}

QCoro::Task<std::optional<LiveQueueReply>> readLiveQueueReplyAway(QByteArray text)
{
    co_return co_await readReply(std::move(text), readLiveQueueReply);
}
