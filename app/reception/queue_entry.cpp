#include "queue_entry.h"

#include "queue_json.h"

#include <stdexcept>

using namespace queuejson;

PatientSummary readPatientSummary(const Json &patient)
{
    PatientSummary card;
    card.patientId = textOf(patient, {"patient_id", "id"}, card.patientId);
    card.fullName = textOf(patient, {"full_name"}, card.fullName);
    card.gender = textOf(patient, {"gender"}, card.gender);
    card.phone = textOf(patient, {"phone", "phone_number"}, card.phone);
    card.dateOfBirth = optionalTextOf(patient, {"date_of_birth"});
    card.age = optionalIntOf(patient, {"age"});
    card.allergies = textOf(patient, {"allergies"}, card.allergies);
    card.chronicConditions = textOf(patient, {"chronic_conditions"}, card.chronicConditions);
    card.specialNotes = textOf(patient, {"special_notes"}, card.specialNotes);
    card.nationalId = optionalTextOf(patient, {"national_id"});
    card.address = optionalTextOf(patient, {"address"});
    card.governorate = optionalTextOf(patient, {"governorate"});
    return card;
}

namespace {

// A row without a `patient` object carries its patient in its own keys.
PatientSummary readFlatPatientSummary(const Json &row)
{
    PatientSummary card;
    card.patientId = textOf(row, {"patient_id", "patient"}, card.patientId);
    card.fullName = textOf(row, {"patient_name", "full_name"}, card.fullName);
    card.gender = textOf(row, {"gender"}, card.gender);
    card.phone = textOf(row, {"patient_phone", "phone"}, card.phone);
    card.allergies = textOf(row, {"allergies"}, card.allergies);
    card.chronicConditions = textOf(row, {"chronic_conditions"}, card.chronicConditions);
    return card;
}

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
    entry.appointmentId = intOf(row, {"appointment_id", "id"}, entry.appointmentId);
    entry.queueNumber = intOf(row, {"queue_number"}, entry.queueNumber);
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
    if (const Json *total = firstPresent(data, {"total"}))
        result.total = *total;
    else if (source == LiveQueueSource::backend)
        result.total = result.waiting.size() + result.current.size();
    else
        result.total = 0;
    return result;
}
