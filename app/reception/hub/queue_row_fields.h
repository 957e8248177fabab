// The values of one queue row gathered by key, whichever JSON reader found
// them: the tree reader (the hub's reply, the cached copy) and the text reader
// (the backend's reply) fill these slots, and the row rules of queue_entry.cpp
// read a `LiveQueueEntry` from them, so each rule exists once.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "queue_entry.h"

// One value as the rules need it. A string is viewed, not copied: it lives in
// the reader's tree or text until the row is read. Anything the rules only
// ever take the text form of (a real, a list, an object, an integer beyond
// 64 bits) is kept as that text form.
struct QueueFieldValue {
    enum class Kind : std::uint8_t { missing, text, integer, boolean, formatted };
    Kind kind = Kind::missing;  // missing: absent or JSON null
    bool boolean = false;
    std::int64_t integer = 0;
    std::string_view text;
    std::string formatted;

    void setMissing() { kind = Kind::missing; }
    void setText(std::string_view value) { kind = Kind::text, text = value; }
    void setInteger(std::int64_t value) { kind = Kind::integer, integer = value; }
    void setBoolean(bool value) { kind = Kind::boolean, boolean = value; }
    void setFormatted(std::string value) { kind = Kind::formatted, formatted = std::move(value); }
};

// The keys a row's rules read, flat form included.
enum class RowKey : std::uint8_t {
    patient,
    patientId,
    patientName,
    fullName,
    gender,
    patientPhone,
    phone,
    allergies,
    chronicConditions,
    appointmentId,
    id,
    queueNumber,
    doctorName,
    dentistName,
    timeSlot,
    time,
    status,
    isVip,
    isVipQueue,
    count
};
// The keys a `patient` object's rules read.
enum class CardKey : std::uint8_t {
    patientId,
    id,
    fullName,
    gender,
    phone,
    phoneNumber,
    dateOfBirth,
    age,
    allergies,
    chronicConditions,
    specialNotes,
    nationalId,
    address,
    governorate,
    count
};

std::optional<RowKey> rowKeyOf(std::string_view key);
std::optional<CardKey> cardKeyOf(std::string_view key);

template <typename Key>
struct QueueFields {
    std::array<QueueFieldValue, std::size_t(Key::count)> values;

    QueueFieldValue &operator[](Key key) { return values[std::size_t(key)]; }
    const QueueFieldValue &operator[](Key key) const { return values[std::size_t(key)]; }
    void clear()
    {
        for (QueueFieldValue &value : values)
            value.setMissing();
    }
};

// The texts last read into each slot, kept while the rows of one list are
// read: a value repeated from row to row (the doctor, the time, the status,
// the gender) is shared with the row before, not converted and stored again,
// so a day of tens of thousands of rows costs far fewer allocations. The
// bytes are viewed where the reader holds them, as a slot's value is: the
// reader's tree or text outlives the reading of the whole list.
struct QueueTextReuse {
    static constexpr std::size_t slotCount = std::size_t(RowKey::count) + std::size_t(CardKey::count);
    std::array<bool, slotCount> filled{};
    std::array<std::string_view, slotCount> bytes;
    std::array<QString, slotCount> texts;
};

struct QueueRowFields {
    // Not a value of the row: what the reading of earlier rows left.
    mutable QueueTextReuse reuse;
    QueueFields<RowKey> row;
    // Set when the row's `patient` is an object: its keys are in `card`, and
    // `row[RowKey::patient]` stays missing.
    bool hasPatientObject = false;
    QueueFields<CardKey> card;

    void clear()
    {
        row.clear();
        hasPatientObject = false;
        card.clear();
    }
};

PatientSummary patientSummaryOf(const QueueFields<CardKey> &card);
LiveQueueEntry liveQueueEntryOf(const QueueRowFields &fields);

// The day's total by source: as found, or, when absent or null, the number of
// rows for the backend's reply and 0 for the hub's and the cache's.
Json liveQueueTotalOf(const Json *found, const LiveQueueResult &result);
