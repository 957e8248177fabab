/*
 * Reads the live queue from JSON into a `LiveQueueResult`. `readLiveQueueResult` passes both lists
 * to `parseQueueEntries`, which reads them row by row with `readLiveQueueEntry`; the patient comes
 * from a nested object or from the row's own keys. A reply or a listed row that is not an object
 * throws, while a missing or unreadable number leaves the entry's default in place.
 */
#include "queue_entry.h"

#include "net/json_read.h"

#include <limits>
#include <stdexcept>

namespace {

// Only the one text found is parsed: when it is no integer the result is none, and a later key in
// the list is not tried.
std::optional<int> queueIntegerOf(const Json &object, JsonKeys keys)
{
    const auto text = textOf(object, keys);
    return text ? readQueueInteger(*text) : std::nullopt;
}

} // namespace

std::optional<int> readQueueInteger(const QString &text)
{
    const QString trimmed = text.trimmed();
    qsizetype at = 0;
    bool negative = false;
    if (at < trimmed.size() && (trimmed[at] == u'+' || trimmed[at] == u'-'))
        negative = trimmed[at++] == u'-';
    int base = 10;
    // Needs something after the prefix: "-0x1F" reads as -31, while a bare "0x" stays decimal and
    // fails on the x.
    if (trimmed.size() - at > 2 && trimmed[at] == u'0' && (trimmed[at + 1] == u'x' || trimmed[at + 1] == u'X')) {
        base = 16;
        at += 2;
    }
    const QStringView digits = QStringView(trimmed).mid(at);
    if (digits.isEmpty())
        return std::nullopt;
    // Checked here because `toLongLong` accepts a sign of its own: without this loop, "+-5" would
    // read as -5.
    for (const QChar c : digits) {
        const char16_t u = c.unicode();
        const bool decimal = u >= u'0' && u <= u'9';
        const bool hex = (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
        if (!decimal && !(base == 16 && hex))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 magnitude = digits.toLongLong(&ok, base);
    // The sign is applied in 64 bits, before the range check, so "-2147483648" is accepted and
    // "2147483648" is not. `magnitude` is never negative here, so negating it cannot overflow.
    const qint64 value = negative ? -magnitude : magnitude;
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

PatientSummary readPatientSummary(const Json &patient)
{
    PatientSummary card;
    card.patientId = textOf(patient, {"patient_id", "id"}, card.patientId);
    card.fullName = textOf(patient, {"full_name"}, card.fullName);
    card.gender = textOf(patient, {"gender"}, card.gender);
    card.phone = textOf(patient, {"phone", "phone_number"}, card.phone);
    card.dateOfBirth = textOf(patient, {"date_of_birth"});
    card.age = queueIntegerOf(patient, {"age"});
    card.allergies = textOf(patient, {"allergies"}, card.allergies);
    card.chronicConditions = textOf(patient, {"chronic_conditions"}, card.chronicConditions);
    card.specialNotes = textOf(patient, {"special_notes"}, card.specialNotes);
    card.nationalId = textOf(patient, {"national_id"});
    card.address = textOf(patient, {"address"});
    card.governorate = textOf(patient, {"governorate"});
    return card;
}

namespace {

// A row without a `patient` object carries its patient in its own keys.
PatientSummary readFlatPatientSummary(const Json &row)
{
    // Fields not read here keep the defaults of `PatientSummary`. `patient` can serve as the id
    // because a row whose `patient` is an object goes to `readPatientSummary` instead.
    PatientSummary card;
    card.patientId = textOf(row, {"patient_id", "patient"}, card.patientId);
    card.fullName = textOf(row, {"patient_name", "full_name"}, card.fullName);
    card.gender = textOf(row, {"gender"}, card.gender);
    card.phone = textOf(row, {"patient_phone", "phone"}, card.phone);
    card.allergies = textOf(row, {"allergies"}, card.allergies);
    card.chronicConditions = textOf(row, {"chronic_conditions"}, card.chronicConditions);
    return card;
}

// Only the JSON boolean true counts; 1 and "true" do not.
bool isJsonTrue(const Json &row, const char *key)
{
    const auto it = row.find(key);
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

} // namespace

LiveQueueEntry readLiveQueueEntry(const Json &row)
{
    LiveQueueEntry entry;
    const auto patient = row.is_object() ? row.find("patient") : row.end();
    entry.patientCard = patient != row.end() && patient->is_object() ? readPatientSummary(*patient)
                                                                     : readFlatPatientSummary(row);
    entry.appointmentId = queueIntegerOf(row, {"appointment_id", "id"}).value_or(entry.appointmentId);
    entry.queueNumber = queueIntegerOf(row, {"queue_number"}).value_or(entry.queueNumber);
    entry.doctorName = textOf(row, {"doctor_name", "dentist_name"}, entry.doctorName);
    entry.timeSlot = textOf(row, {"time_slot", "time"}, entry.timeSlot);
    entry.queueStatus = textOf(row, {"status"}, entry.queueStatus);
    entry.isVip = row.is_object() && (isJsonTrue(row, "is_vip") || isJsonTrue(row, "is_vip_queue"));
    return entry;
}

QList<LiveQueueEntry> parseQueueEntries(const Json &value)
{
    QList<LiveQueueEntry> entries;
    if (!value.is_array())
        return entries;
    entries.reserve(qsizetype(value.size()));
    for (const Json &row : value) {
        // One bad row abandons the whole list, whereas a value that is not an array gives an empty
        // one.
        if (!row.is_object())
            throw std::invalid_argument("a queue row is not an object");
        entries.append(readLiveQueueEntry(row));
    }
    return entries;
}

LiveQueueResult readLiveQueueResult(const Json &data, LiveQueueSource source)
{
    if (!data.is_object())
        throw std::invalid_argument("the live queue is not an object");
    LiveQueueResult result;
    result.source = source;
    result.current = parseQueueEntries(data.value("current", Json()));
    result.waiting = parseQueueEntries(data.value("waiting", Json()));
    // A total that is found is kept as the JSON value it is. Without one, a backend reply with 2
    // current and 5 waiting rows gets 7, and other sources get 0.
    if (const Json *total = firstPresent(data, {"total"}))
        result.total = *total;
    else if (source == LiveQueueSource::backend)
        result.total = result.waiting.size() + result.current.size();
    else
        result.total = 0;
    return result;
}
