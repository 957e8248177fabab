#include "live_queue_reply.h"

#include "net/json_read.h"
#include "net/reply_reader.h"
#include "queue_row_fields.h"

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

void takeValue(ondemand::value value, QueueFieldValue &slot)
{
    switch (value.type()) {
    case ondemand::json_type::null:
        if (!value.is_null())
            throw std::invalid_argument("a queue value is not JSON");
        slot.setMissing();
        return;
    case ondemand::json_type::string:
        slot.setText(value.get_string());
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
    for (ondemand::field field : patient)
        if (const auto slot = cardKeyOf(field.unescaped_key()))
            takeValue(field.value(), card[*slot]);
}

void takeRow(ondemand::object row, QueueRowFields &fields)
{
    fields.clear();
    for (ondemand::field field : row) {
        const auto slot = rowKeyOf(field.unescaped_key());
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

// A list gives one entry per element; anything else gives none.
QList<LiveQueueEntry> readRows(ondemand::value value)
{
    QList<LiveQueueEntry> entries;
    if (value.type() != ondemand::json_type::array)
        return entries;
    // Counted first, so the list is allocated once at its size instead of
    // growing through fresh blocks of up to twice its size.
    ondemand::array rows = value.get_array();
    entries.reserve(qsizetype(rows.count_elements()));
    QueueRowFields fields;
    for (ondemand::value row : rows) {
        if (row.type() != ondemand::json_type::object)
            throw std::invalid_argument("a queue row is not an object");
        takeRow(row.get_object(), fields);
        entries.append(liveQueueEntryOf(fields));
    }
    return entries;
}

LiveQueueResult readData(ondemand::object data)
{
    LiveQueueResult result;
    result.source = LiveQueueSource::backend;
    std::optional<Json> total;
    for (ondemand::field field : data) {
        const std::string_view key = field.unescaped_key();
        if (key == "current")
            result.current = readRows(field.value());
        else if (key == "waiting")
            result.waiting = readRows(field.value());
        else if (key == "total")
            if (Json tree = treeOf(field.value()); !tree.is_discarded())
                total = std::move(tree);
    }
    result.total = liveQueueTotalOf(total ? &*total : nullptr, result);
    return result;
}

}  // namespace

std::optional<LiveQueueReply> readLiveQueueReply(const QByteArray &reply)
{
    const QByteArray text = readableJsonText(reply);
    if (!nestsWithinBound(text))
        throw std::invalid_argument("the live-queue reply nests too deep");
    try {
        const simdjson::padded_string padded(text.constData(), std::size_t(text.size()));
        // The parser is this thread's, kept for its next reply: a fresh one
        // takes four times the text's size for its index alone (70 MB for a
        // day of 50,000 rows), which the system maps and faults in anew at
        // every refresh. It grows to the largest reply read on the thread.
        thread_local ondemand::parser parser;
        ondemand::document document = parser.iterate(padded);
        if (document.type() != ondemand::json_type::object)
            return std::nullopt;
        // `status` may follow `data`: the data object is kept as text until
        // the status is known, then read on its own.
        bool success = false;
        // A view and a flag rather than an optional view: the compiler cannot
        // follow an optional's state through the loop and warns of a read of
        // an unset view.
        std::string_view data;
        bool hasData = false;
        for (ondemand::field field : document.get_object()) {
            const std::string_view key = field.unescaped_key();
            if (key == "status") {
                ondemand::value status = field.value();
                success =
                    status.type() == ondemand::json_type::string && std::string_view(status.get_string()) == "success";
            } else if (key == "data") {
                ondemand::value value = field.value();
                hasData = value.type() == ondemand::json_type::object;
                if (hasData)
                    data = ondemand::object(value.get_object()).raw_json();
            }
        }
        // A reply is one document: a location left after it means more text.
        if (!document.current_location().error())
            throw std::invalid_argument("text follows the live-queue reply");
        if (!success)
            return std::nullopt;
        if (!hasData)
            throw std::invalid_argument("the live queue is not an object");
        // The data object sits inside the padded copy, so the padding after
        // the copy's end is room enough.
        const std::size_t room = padded.size() + simdjson::SIMDJSON_PADDING - std::size_t(data.data() - padded.data());
        ondemand::document dataDocument = parser.iterate(data.data(), data.size(), room);
        LiveQueueReply reply{readData(dataDocument.get_object()), QByteArray(data.data(), qsizetype(data.size()))};
        return reply;
    } catch (const simdjson::simdjson_error &failure) {
        throw std::invalid_argument(failure.what());
    }
}

QCoro::Task<std::optional<LiveQueueReply>> readLiveQueueReplyAway(QByteArray text)
{
    co_return co_await readReply(std::move(text), readLiveQueueReply);
}
