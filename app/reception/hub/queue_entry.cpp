/*
 * Turns live-queue rows from a decoded JSON tree into LiveQueueEntry records in two stages.
 * takeTreeRow matches each key against tables built when compiling and puts its value in a slot;
 * liveQueueEntryOf then sees only slots, picks the first present key for each field, keeps the
 * record's default where none is present, and takes the digest last. parseQueueEntries passes one
 * QueueRowFields through a whole list, so slots must be cleared for each row while repeated texts
 * can share one string. readLiveQueueResult joins both lists and works out the total once they are
 * filled.
 */
#include "queue_entry.h"

#include "net/json_read.h"
#include "queue_row_fields.h"

#include <QHash>
#include <QHashSeed>
#include <QString>
#include <QVarLengthArray>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace {

// In the order of RowKey and CardKey.
constexpr std::array<std::string_view, std::size_t(RowKey::count)> rowKeyNames{
    "patient",     "patient_id",   "patient_name",       "full_name",      "gender", "patient_phone",
    "phone",       "allergies",    "chronic_conditions", "appointment_id", "id",     "queue_number",
    "doctor_name", "dentist_name", "time_slot",          "time",           "status", "is_vip",
    "is_vip_queue"};
constexpr std::array<std::string_view, std::size_t(CardKey::count)> cardKeyNames{
    "patient_id", "id",        "full_name",          "gender",        "phone",       "phone_number", "date_of_birth",
    "age",        "allergies", "chronic_conditions", "special_notes", "national_id", "address",      "governorate"};

// A name is found by its length and its first and last bytes: they give its
// place in a table of 64, built when compiling, where no two names meet; a
// key is then compared with the one name at its place.
constexpr std::size_t keyPlaces = 64;

// The key must not be empty, since front() and back() need a byte. "id" gives 2 * 11 + 105 + 100 *
// 17 = 1827, and 1827 % 64 is place 35.
constexpr std::size_t keyPlaceOf(std::string_view key)
{
    return (key.size() * 11 + static_cast<unsigned char>(key.front()) + static_cast<unsigned char>(key.back()) * 17)
        % keyPlaces;
}

// The result holds, for each place, the index of its name or -1. Adding a name can make two meet;
// the multipliers or the table size then have to change.
template <std::size_t size>
constexpr std::array<std::int8_t, keyPlaces> keyTableOf(const std::array<std::string_view, size> &names)
{
    std::array<std::int8_t, keyPlaces> table{};
    table.fill(-1);
    for (std::size_t i = 0; i < size; ++i) {
        std::int8_t &place = table[keyPlaceOf(names[i])];
        // Both tables are constexpr, so reaching this throw stops the build instead of failing at
        // run time.
        if (place != -1)
            throw std::logic_error("two key names share a place");
        place = std::int8_t(i);
    }
    return table;
}

// Rows and cards have separate tables because a name can mean different things in each: "id" is
// the appointment's in a row but the patient's in a card.
constexpr auto rowKeyTable = keyTableOf(rowKeyNames);
constexpr auto cardKeyTable = keyTableOf(cardKeyNames);

template <typename Key, std::size_t size>
std::optional<Key> keyOf(const std::array<std::string_view, size> &names,
                         const std::array<std::int8_t, keyPlaces> &table, std::string_view key)
{
    if (key.empty())
        return std::nullopt;
    const std::int8_t index = table[keyPlaceOf(key)];
    // An unknown key can land on a taken place, so only the full comparison proves a match.
    if (index < 0 || names[std::size_t(index)] != key)
        return std::nullopt;
    // The index becomes the enum value directly, which is why the names must stay in the enum's
    // order.
    return Key(index);
}

// The text form of a value: a string as it is, a number or a boolean as JSON
// writes it (12, 12.5, 12.0, true), a list or object as compact JSON.
QString textFormOf(const QueueFieldValue &value)
{
    switch (value.kind) {
    case QueueFieldValue::Kind::text:
        return QString::fromUtf8(value.text.data(), qsizetype(value.text.size()));
    case QueueFieldValue::Kind::integer:
        return QString::number(value.integer);
    case QueueFieldValue::Kind::boolean:
        return value.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case QueueFieldValue::Kind::formatted:
        return QString::fromStdString(value.formatted);
    case QueueFieldValue::Kind::missing:
        break;
    }
    // A missing value gives a null QString; callers that need a default check with firstPresent
    // before coming here.
    return QString();
}

// Where the texts of one kind of slot are kept in a QueueTextReuse.
template <typename Key>
constexpr std::size_t reuseBase = std::is_same_v<Key, RowKey> ? 0 : std::size_t(RowKey::count);

// textFormOf, sharing a string with the previous row read into the same slot.
template <typename Key>
QString textFormOf(const QueueFields<Key> &fields, const QueueFieldValue &value, QueueTextReuse *reuse)
{
    if (!reuse || value.kind != QueueFieldValue::Kind::text)
        return textFormOf(value);
    // The slot comes from the value's position, so `value` must be an element of `fields.values`.
    // Row slots are 0 to 18 and card slots start at 19, which keeps the two kinds from overwriting
    // each other.
    const std::size_t slot = reuseBase<Key> + std::size_t(&value - fields.values.data());
    std::string_view &bytes = reuse->bytes[slot];
    QString &text = reuse->texts[slot];
    // `bytes` is a view, so the memory behind the previous row's text must still exist when the
    // next row is compared. The `filled` test keeps a first text that is empty from matching a
    // slot that was never written.
    if (!reuse->filled[slot] || bytes != value.text) {
        reuse->filled[slot] = true;
        bytes = value.text;
        text = textFormOf(value);
    }
    return text;
}

// The first of `keys` that is present (not absent, not null), or nullptr.
template <typename Key>
const QueueFieldValue *firstPresent(const QueueFields<Key> &fields, std::initializer_list<Key> keys)
{
    for (const Key key : keys)
        if (fields[key].kind != QueueFieldValue::Kind::missing)
            return &fields[key];
    return nullptr;
}

// Gives no value when every key is missing, for fields where absent differs from empty.
template <typename Key>
std::optional<QString> textOf(const QueueFields<Key> &fields, std::initializer_list<Key> keys,
                              QueueTextReuse *reuse = nullptr)
{
    if (const QueueFieldValue *value = firstPresent(fields, keys))
        return textFormOf(fields, *value, reuse);
    return std::nullopt;
}

// The order of `keys` is their priority, and an empty string counts as present: `patient_name` ""
// with `full_name` "Sara" gives "", neither "Sara" nor the fallback.
template <typename Key>
QString textOf(const QueueFields<Key> &fields, std::initializer_list<Key> keys, const QString &fallback,
               QueueTextReuse *reuse = nullptr)
{
    if (const QueueFieldValue *value = firstPresent(fields, keys))
        return textFormOf(fields, *value, reuse);
    return fallback;
}

// The first present key alone decides: with `appointment_id` "abc" and `id` 7 the result is none,
// not 7.
template <typename Key>
std::optional<int> queueIntegerOf(const QueueFields<Key> &fields, std::initializer_list<Key> keys)
{
    const QueueFieldValue *value = firstPresent(fields, keys);
    if (!value)
        return std::nullopt;
    // An integer's text form is its decimal digits: no need to write them out.
    if (value->kind == QueueFieldValue::Kind::integer) {
        // Tested before the cast, which would change a larger number: 3000000000 gives none.
        if (value->integer < std::numeric_limits<int>::min() || value->integer > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(value->integer);
    }
    // Texts such as " 12 " or "0x1F" are read here; true and 12.5 have text forms that are no
    // integer and give none.
    return readQueueInteger(textFormOf(*value));
}

// Strict on purpose of the type: the number 1 and the text "true" do not count as true.
bool isJsonTrue(const QueueFieldValue &value)
{
    return value.kind == QueueFieldValue::Kind::boolean && value.boolean;
}

// A row without a `patient` object carries its patient in its own keys.
PatientSummary flatPatientSummaryOf(const QueueFields<RowKey> &row, QueueTextReuse *reuse)
{
    PatientSummary card;
    // A `patient` that is not an object, such as a bare 57, stays in the row's own slot and serves
    // as the id when `patient_id` is missing. The card's current value is passed as the fallback,
    // so each default stays defined in PatientSummary alone.
    card.patientId = textOf(row, {RowKey::patientId, RowKey::patient}, card.patientId, reuse);
    card.fullName = textOf(row, {RowKey::patientName, RowKey::fullName}, card.fullName, reuse);
    card.gender = textOf(row, {RowKey::gender}, card.gender, reuse);
    card.phone = textOf(row, {RowKey::patientPhone, RowKey::phone}, card.phone, reuse);
    card.allergies = textOf(row, {RowKey::allergies}, card.allergies, reuse);
    card.chronicConditions = textOf(row, {RowKey::chronicConditions}, card.chronicConditions, reuse);
    return card;
}

// The optional fields use the textOf without a fallback, so a missing address stays empty of any
// value and differs from an address of "".
PatientSummary patientSummaryOf(const QueueFields<CardKey> &patient, QueueTextReuse *reuse)
{
    PatientSummary card;
    card.patientId = textOf(patient, {CardKey::patientId, CardKey::id}, card.patientId, reuse);
    card.fullName = textOf(patient, {CardKey::fullName}, card.fullName, reuse);
    card.gender = textOf(patient, {CardKey::gender}, card.gender, reuse);
    card.phone = textOf(patient, {CardKey::phone, CardKey::phoneNumber}, card.phone, reuse);
    card.dateOfBirth = textOf(patient, {CardKey::dateOfBirth}, reuse);
    card.age = queueIntegerOf(patient, {CardKey::age});
    card.allergies = textOf(patient, {CardKey::allergies}, card.allergies, reuse);
    card.chronicConditions = textOf(patient, {CardKey::chronicConditions}, card.chronicConditions, reuse);
    card.specialNotes = textOf(patient, {CardKey::specialNotes}, card.specialNotes, reuse);
    card.nationalId = textOf(patient, {CardKey::nationalId}, reuse);
    card.address = textOf(patient, {CardKey::address}, reuse);
    card.governorate = textOf(patient, {CardKey::governorate}, reuse);
    return card;
}

// One value of a decoded tree into its slot.
void takeTreeValue(const Json &value, QueueFieldValue &slot)
{
    switch (value.type()) {
    case Json::value_t::null:
        slot.setMissing();
        break;
    case Json::value_t::string:
        // get_ref hands over the tree's own string instead of a temporary that would end with this
        // statement.
        slot.setText(value.get_ref<const std::string &>());
        break;
    case Json::value_t::boolean:
        slot.setBoolean(value.get<bool>());
        break;
    case Json::value_t::number_integer:
        slot.setInteger(value.get<std::int64_t>());
        break;
    case Json::value_t::number_unsigned:
        // A 64-bit signed slot cannot hold 9223372036854775808 or more. Such a number keeps its
        // exact digits as text, so an id field still shows it, while an integer field reads it as
        // none.
        if (value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            slot.setInteger(std::int64_t(value.get<std::uint64_t>()));
        else
            slot.setFormatted(value.dump());
        break;
    default:
        // Fractions, lists and objects arrive here and are kept as their JSON text.
        slot.setFormatted(compactJson(value).toStdString());
        break;
    }
}

void takeTreeCard(const Json &patient, QueueFields<CardKey> &card)
{
    card.clear();
    for (const auto &[key, value] : patient.items())
        if (const auto slot = cardKeyOf(key))
            takeTreeValue(value, card[*slot]);
}

// Keys without a slot are ignored, so new keys in a reply do no harm.
void takeTreeRow(const Json &row, QueueRowFields &fields)
{
    // The same fields serve row after row: without this, a row lacking a phone would show the
    // previous patient's. The code below only ever sets hasPatientObject to true, so it too has to
    // be reset here.
    fields.clear();
    if (!row.is_object())
        return;
    for (const auto &[key, value] : row.items()) {
        const auto slot = rowKeyOf(key);
        if (!slot)
            continue;
        // An object goes to the card and leaves the row's `patient` slot missing; any other value
        // falls through to that slot, where flatPatientSummaryOf finds it.
        if (*slot == RowKey::patient && value.is_object()) {
            fields.hasPatientObject = true;
            takeTreeCard(value, fields.card);
            continue;
        }
        takeTreeValue(value, fields.row[*slot]);
    }
}

}  // namespace

std::optional<int> readQueueInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-'))
        negative = trimmed[at++] == u'-';
    int base = 10;
    // At least one character must follow the prefix. A bare "0x" stays decimal and is refused at
    // its "x"; "-0x1F" becomes base 16 with digits "1F", giving -31.
    if (trimmed.size() - at > 2 && trimmed[at] == u'0' && (trimmed[at + 1] == u'x' || trimmed[at + 1] == u'X')) {
        base = 16;
        at += 2;
    }
    const QStringView digits = QStringView(trimmed).mid(at);
    if (digits.isEmpty())
        return std::nullopt;
    // toLongLong itself accepts blanks and a sign, so without this check "--5" or "- 5" would pass
    // as numbers.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        const bool hex = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
    }
    bool ok = false;
    // Read in 64 bits so that -2147483648 works: its magnitude, 2147483648, is beyond int until
    // the sign is applied. Digits beyond 64 bits clear `ok`.
    const qint64 magnitude = digits.toLongLong(&ok, base);
    const qint64 value = negative ? -magnitude : magnitude;
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

std::optional<RowKey> rowKeyOf(std::string_view key)
{
    return keyOf<RowKey>(rowKeyNames, rowKeyTable, key);
}

std::optional<CardKey> cardKeyOf(std::string_view key)
{
    return keyOf<CardKey>(cardKeyNames, cardKeyTable, key);
}

PatientSummary patientSummaryOf(const QueueFields<CardKey> &patient)
{
    return patientSummaryOf(patient, nullptr);
}

// With a `patient` object the card comes from it alone; a row's own `patient_name` does not fill a
// gap in it. An id or queue number that is missing or unreadable keeps the record's 0.
LiveQueueEntry liveQueueEntryOf(const QueueRowFields &fields)
{
    const QueueFields<RowKey> &row = fields.row;
    // The reuse store is written even though `fields` is const, so one QueueRowFields must not
    // serve two threads at once.
    QueueTextReuse *reuse = &fields.reuse;
    LiveQueueEntry entry;
    entry.patientCard =
        fields.hasPatientObject ? patientSummaryOf(fields.card, reuse) : flatPatientSummaryOf(row, reuse);
    entry.appointmentId = queueIntegerOf(row, {RowKey::appointmentId, RowKey::id}).value_or(entry.appointmentId);
    entry.queueNumber = queueIntegerOf(row, {RowKey::queueNumber}).value_or(entry.queueNumber);
    entry.doctorName = textOf(row, {RowKey::doctorName, RowKey::dentistName}, entry.doctorName, reuse);
    entry.timeSlot = textOf(row, {RowKey::timeSlot, RowKey::time}, entry.timeSlot, reuse);
    entry.queueStatus = textOf(row, {RowKey::status}, entry.queueStatus, reuse);
    entry.isVip = isJsonTrue(row[RowKey::isVip]) || isJsonTrue(row[RowKey::isVipQueue]);
    // Must stay after the last field is set: the digest covers the values as they are at this
    // moment.
    entry.digest = liveQueueDigestOf(entry);
    return entry;
}

namespace {
// Gathers a row's values, each with its length or presence so that no two
// different rows give the same bytes, then hashes them once with the
// process's random seed, so that no reply can be made to give two different
// rows one digest. One hash of the whole row rather than one per value: the
// keyed hash's setup would cost more than its work on texts this short.
class DigestOf
{
public:
    DigestOf &operator<<(int value) { return append(&value, sizeof value); }
    DigestOf &operator<<(bool value) { return *this << int(value); }
    // The length comes first so that neighbouring texts cannot run together: "ab", "c" and "a",
    // "bc" hold the same characters but differ in their lengths.
    DigestOf &operator<<(const QString &value)
    {
        *this << int(value.size());
        return append(value.constData(), std::size_t(value.size()) * sizeof(QChar));
    }
    // A missing value folds apart from every present one, the empty text included.
    template <typename T>
    DigestOf &operator<<(const std::optional<T> &value)
    {
        return value ? *this << true << *value : *this << false;
    }
    quint64 value() const
    {
        const quint64 digest = qHashBits(m_bytes.constData(), std::size_t(m_bytes.size()), QHashSeed::globalSeed());
        // 0 means that no digest was taken, so a hash that happens to be 0 becomes 1. The seed
        // belongs to the process, so a digest is of no use once saved or sent to another one.
        return digest == 0 ? 1 : digest;
    }

private:
    DigestOf &append(const void *bytes, std::size_t size)
    {
        m_bytes.append(static_cast<const char *>(bytes), qsizetype(size));
        return *this;
    }

    // Up to 1024 bytes stay inside the object; a longer row moves to the heap.
    QVarLengthArray<char, 1024> m_bytes;
};
}

quint64 liveQueueDigestOf(const LiveQueueEntry &entry)
{
    const PatientSummary &card = entry.patientCard;
    DigestOf digest;
    // Must cover the same fields as the operator== of both records. A field left out here would
    // let sameQueueRow call two rows equal although that field changed.
    digest << entry.queueNumber << entry.appointmentId << entry.isVip << entry.queueStatus << entry.timeSlot
           << entry.doctorName << card.patientId << card.fullName << card.gender << card.phone << card.dateOfBirth
           << card.age << card.allergies << card.chronicConditions << card.specialNotes << card.nationalId
           << card.address << card.governorate;
    return digest.value();
}

// Both lists and the source of `result` must be set before the call. A `total` of null counts as
// missing; any other value is passed on in the type it came in. With 5 waiting and 2 current, a
// backend result without a total gives 7.
Json liveQueueTotalOf(const Json *found, const LiveQueueResult &result)
{
    if (found && !found->is_null())
        return *found;
    if (result.source == LiveQueueSource::backend)
        return result.waiting.size() + result.current.size();
    return 0;
}

// A value that is not an object fills no slot and does not throw.
PatientSummary readPatientSummary(const Json &patient)
{
    QueueFields<CardKey> card;
    if (patient.is_object())
        takeTreeCard(patient, card);
    return patientSummaryOf(card);
}

// Unlike parseQueueEntries, this does not throw for a row that is not an object; takeTreeRow
// leaves its slots cleared and the entry takes the defaults.
LiveQueueEntry readLiveQueueEntry(const Json &row)
{
    QueueRowFields fields;
    takeTreeRow(row, fields);
    return liveQueueEntryOf(fields);
}

// Exactly maxLiveQueueRows rows still pass.
void checkLiveQueueRows(qsizetype rows)
{
    if (rows > maxLiveQueueRows)
        throw std::invalid_argument("the live queue holds more rows than any day");
}

QList<LiveQueueEntry> parseQueueEntries(const Json &value)
{
    QList<LiveQueueEntry> entries;
    if (!value.is_array())
        return entries;
    // Comes before reserve, so an oversized list is refused before memory for its entries is
    // taken.
    checkLiveQueueRows(qsizetype(value.size()));
    entries.reserve(qsizetype(value.size()));
    // Kept outside the loop so that its reuse store lasts from row to row; the views in it stay
    // good because `value` outlives it.
    QueueRowFields fields;
    for (const Json &row : value) {
        // One bad row refuses the whole list, so a queue is never shown with patients silently
        // left out.
        if (!row.is_object())
            throw std::invalid_argument("a queue row is not an object");
        takeTreeRow(row, fields);
        entries.append(liveQueueEntryOf(fields));
    }
    return entries;
}

LiveQueueResult readLiveQueueResult(const Json &data, LiveQueueSource source)
{
    // Json::value throws its own type error on anything but an object, and callers catch
    // std::invalid_argument.
    if (!data.is_object())
        throw std::invalid_argument("the live queue is not an object");
    LiveQueueResult result;
    result.source = source;
    // A missing list becomes null and so gives no entries. The value passed is a temporary that
    // ends with the statement, which is fine because the entries own their texts.
    result.current = parseQueueEntries(data.value("current", Json()));
    result.waiting = parseQueueEntries(data.value("waiting", Json()));
    // Each list was checked alone; 60,000 rows in each would pass there and are refused here.
    checkLiveQueueRows(result.current.size() + result.waiting.size());
    const auto total = data.find("total");
    result.total = liveQueueTotalOf(total != data.end() ? &*total : nullptr, result);
    return result;
}
