/*
 * Reads the reply for the doctor's day into plain value types and filters its rows for the queue
 * list. readDoctorDay checks the envelope, then the shape of each list while fromJson fills the
 * rows. A malformed list refuses the whole day, while a missing field falls back to a default.
 */
#include "doctor_day.h"

#include <limits>

#include "data/reply_lists.h"
#include "net/reply_envelope.h"

namespace {
// A whole number that fits the int the screens use; anything else reads as 0.
int smallIntOf(const Json &object, JsonKeys keys)
{
    // Read as 64 bits first, since a direct narrowing could turn 4294967297 into 1, the id of
    // another appointment.
    const qint64 value = intOf(object, keys, 0);
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return int(value);
}

// The first present key of the patient object, then of the appointment itself.
std::optional<QString> patientText(const Json &patient, JsonKeys patientKeys, const Json &appointment, JsonKeys topKeys)
{
    if (auto text = textOf(patient, patientKeys))
        return text;
    return textOf(appointment, topKeys);
}

std::optional<QList<DoctorDayAppointment>> appointmentsOf(const Json &data, std::string_view key)
{
    const Json *value = firstPresent(data, {key});
    // An absent list and a malformed one differ: the first gives an empty list, the second none,
    // which makes readDoctorDay refuse the day.
    if (!value)
        return QList<DoctorDayAppointment>();
    const auto objects = listOfObjects(*value);
    if (!objects)
        return std::nullopt;
    QList<DoctorDayAppointment> appointments;
    appointments.reserve(objects->size());
    for (const Json &object : *objects)
        appointments.append(DoctorDayAppointment::fromJson(object));
    return appointments;
}
}

DoctorDayKpis DoctorDayKpis::fromJson(const Json &object)
{
    DoctorDayKpis kpis;
    kpis.totalForDay = smallIntOf(object, {"total_for_day"});
    kpis.completedCount = smallIntOf(object, {"completed_count"});
    kpis.pendingCount = smallIntOf(object, {"pending_count"});
    kpis.totalRevenue = doubleOf(object, {"total_revenue"}, 0.0);
    return kpis;
}

DoctorDayAppointment DoctorDayAppointment::fromJson(const Json &object)
{
    const Json *nested = firstPresent(object, {"patient"});
    // Without a patient object an empty one stands in, so the lookups below find nothing in it and
    // go on to the appointment's own keys.
    const Json patient = nested && nested->is_object() ? *nested : Json::object();

    DoctorDayAppointment appointment;
    appointment.appointmentId = smallIntOf(object, {"appointment_id", "id"});
    appointment.queueNumber = smallIntOf(object, {"queue_number"});
    // The last fallback is the member's own initial value, so that default stays in the header. A
    // patient `id` of 7 wins over a `patient_pk` of 9.
    appointment.patientId = patientText(patient, {"id", "patient_id"}, object, {"patient_pk", "patient_id"})
                                .value_or(appointment.patientId);
    appointment.patientName =
        patientText(patient, {"full_name"}, object, {"patient_name"}).value_or(appointment.patientName);
    appointment.patientPhone =
        patientText(patient, {"phone", "phone_number"}, object, {"patient_phone"}).value_or(QString());
    appointment.timeSlot = textOf(object, {"time_slot", "time"}, appointment.timeSlot);
    appointment.status = textOf(object, {"status"}, appointment.status);
    appointment.chiefComplaint = textOf(object, {"chief_complaint"}, QString());
    appointment.allergies = textOf(patient, {"allergies"}, QString());
    return appointment;
}

bool DoctorDayAppointment::hasPatientId() const
{
    bool ok = false;
    // The whole text must be a base 10 number: "12" passes, while "0", "-3" and "12a" do not.
    const qlonglong id = patientId.trimmed().toLongLong(&ok, 10);
    return ok && id > 0;
}

QList<DoctorDayAppointment> DoctorDay::queueRows(const QString &filter) const
{
    QList<DoctorDayAppointment> rows;
    for (const auto *list : {&appointments, &completedAppointments})
        for (const DoctorDayAppointment &appointment : *list)
            if (filter == u"all" || appointment.status == filter)
                rows.append(appointment);
    return rows;
}

std::optional<DoctorDay> readDoctorDay(const Json &body)
{
    if (body.is_null() || !isSuccessEnvelope(body))
        return std::nullopt;
    const Json *data = firstPresent(body, {"data"});
    if (!data || !data->is_object())
        return std::nullopt;
    const Json *kpis = firstPresent(*data, {"kpis"});
    auto appointments = appointmentsOf(*data, "appointments");
    auto completed = appointmentsOf(*data, "day_completed_appts");
    if (!appointments || !completed)
        return std::nullopt;
    // Key figures that are absent or not an object become zeros, so they do not cost the user the
    // rows.
    return DoctorDay{DoctorDayKpis::fromJson(kpis && kpis->is_object() ? *kpis : Json::object()),
                     std::move(*appointments), std::move(*completed)};
}
