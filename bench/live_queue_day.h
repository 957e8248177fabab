// A clinic's day as the backend's live-queue reply sends it, in two forms.
// The uniform day: `rows` rows, one in ten in a chair, each with a full
// patient card, every row carrying the same texts; `timeSlot` is every row's
// time; `changedRow`, when not -1, is the one row whose status differs. The
// distinct day: the rows a real clinic's reply carries, each with its own
// patient (Arabic names, one in five Latin), phone, national id, complaint,
// doctor and time, the fields and lengths of the demo service's appointments,
// so that reading it converts every text of every row.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "net/box_store.h"

// Both days end here. `rows` goes out as `total` just as given, not counted from the arrays, so a
// caller must have put exactly that many rows into `current` and `waiting` together.
inline QByteArray liveQueueReplyOf(const Json &current, const Json &waiting, int rows)
{
    const Json body = {{"status", "success"}, {"data", {{"current", current}, {"waiting", waiting}, {"total", rows}}}};
    return QByteArray::fromStdString(body.dump());
}

// Of 20 rows, rows 0 and 10 go to `current` and the other 18 to `waiting`. The in-chair test comes
// first, so `changedRow` shows only for a row number that is not a multiple of ten; two replies
// built with and without it then differ in that one status alone.
inline QByteArray liveQueueDayReply(int rows, const char *timeSlot = "10:30", int changedRow = -1)
{
    // Made as arrays from the start: a default Json is null, and with no row to push the reply
    // would carry null instead of an empty list.
    Json current = Json::array();
    Json waiting = Json::array();
    for (int i = 0; i < rows; ++i) {
        const char *status = i % 10 == 0 ? "with_doctor" : (i == changedRow ? "scheduled" : "waiting");
        Json row = {{"appointment_id", 10000 + i},
                    {"queue_number", i + 1},
                    {"status", status},
                    {"doctor_name", "د. هدى الشامي"},
                    {"time_slot", timeSlot},
                    {"is_vip", i % 13 == 0},
                    {"check_in_time", "09:12"},
                    {"patient",
                     {{"id", 50000 + i},
                      {"full_name", "أحمد علي صالح"},
                      {"phone", "+967711000111"},
                      {"gender", "M"},
                      {"age", 20 + i % 60},
                      {"allergies", "بنسلين"},
                      {"national_id", "01-998877"},
                      {"address", "شارع حدة"}}}};
        (i % 10 == 0 ? current : waiting).push_back(std::move(row));
    }
    return liveQueueReplyOf(current, waiting, rows);
}

namespace live_queue_day {
// Any `n` is a valid index because it wraps at the pool's size: 26 in a pool of 24 gives entry 2.
// The pool must not be empty, as the remainder would then divide by zero.
template <std::size_t size>
const char *pick(const std::array<const char *, size> &pool, unsigned n)
{
    return pool[n % size];
}

// Mixes a row's number so that neighbouring rows take unrelated entries.
inline unsigned mix(unsigned n, unsigned salt)
{
    // Unsigned arithmetic wraps, and the multiplier is odd, so for one salt no two row numbers
    // give the same result.
    n = (n ^ salt) * 0x9e3779b1u;
    // A product's low bits depend only on the low bits of `n`. Folding the high bits down matters
    // because callers take remainders by small numbers.
    return n ^ (n >> 15);
}

// The last `count` decimal digits of `n`, padded with zeros on the left: 1234567 with count 6
// gives 234567, and 42 with count 7 gives 0000042.
inline std::string digits(unsigned n, int count)
{
    std::string text(std::size_t(count), '0');
    // Fills from the right, since n % 10 yields the lowest digit first; digits beyond `count` are
    // dropped.
    for (int i = count - 1; i >= 0; --i, n /= 10)
        text[std::size_t(i)] = char('0' + n % 10);
    return text;
}

constexpr std::array<const char *, 24> arabicMen{
    "خالد",      "عبدالله", "يوسف", "محمد", "علي",  "سالم",  "عمر",  "حسن",  "ماجد", "طارق", "أحمد",      "إبراهيم",
    "عبدالرحمن", "فيصل",    "نبيل", "وليد", "صالح", "منصور", "هاشم", "جمال", "مراد", "رشاد", "عبدالكريم", "بسام"};
constexpr std::array<const char *, 20> arabicWomen{"سلوى", "أمل",   "هدى",   "فاطمة", "ريم",  "نجلاء", "أروى",
                                                   "سارة", "ليلى",  "منيرة", "خديجة", "مريم", "زينب",  "إيمان",
                                                   "رحاب", "عائشة", "سمية",  "أسماء", "بشرى", "نوال"};
constexpr std::array<const char *, 30> arabicFamilies{
    "العمري",  "الحكيمي", "باوزير",  "الصبري",  "الريمي",  "النهمي",   "الوصابي", "الزبيري", "المخلافي", "باعباد",
    "السقاف",  "الحميري", "الأغبري", "الكبسي",  "الجرادي", "الشيباني", "العنسي",  "الصلوي",  "الذيباني", "الأهدل",
    "الشرعبي", "الحداد",  "الشامي",  "العريقي", "القدسي",  "البيضاني", "اليافعي", "المقطري", "الحضرمي",  "الإرياني"};
constexpr std::array<const char *, 16> latinGiven{"Omar",  "Sarah", "Daniel", "Amina", "Michael", "Leila",
                                                  "James", "Nadia", "Peter",  "Huda",  "Thomas",  "Mona",
                                                  "David", "Farah", "Kevin",  "Rania"};
constexpr std::array<const char *, 16> latinFamilies{"Haddad", "Mansour", "Smith",  "Rahman",  "Nasser", "Brown",
                                                     "Saleh",  "Karimi",  "Wilson", "Hussein", "Taylor", "Farouk",
                                                     "Gordon", "Qasim",   "Miller", "Obeid"};
constexpr std::array<const char *, 12> complaints{
    "ألم في الضرس",           "تنظيف وتلميع",        "متابعة تقويم",  "حشوة مؤقتة سقطت",
    "نزيف اللثة عند التفريك", "خلع ضرس العقل",       "تبييض الأسنان", "مراجعة بعد الزراعة",
    "حساسية من البارد",       "كسر في السن الأمامي", "تركيب تاج",     "فحص دوري"};
constexpr std::array<const char *, 10> allergies{"", "",         "",        "",         "",
                                                 "", "البنسلين", "اللاتكس", "الأسبرين", "الليدوكائين"};
constexpr std::array<const char *, 10> conditions{"", "", "", "", "", "", "سكري", "ضغط الدم", "ربو", "أمراض القلب"};
// Goes entry by entry with `governorates`: both are picked with the same number and have the same
// length, so an entry added, removed or moved here needs the same change there.
constexpr std::array<const char *, 8> cities{"صنعاء - شارع حدة", "صنعاء - الأصبحي",  "عدن - المعلا", "تعز - الحوبان",
                                             "إب - المشنة",      "الحديدة - الحالي", "ذمار",         "المكلا - الديس"};
constexpr std::array<const char *, 8> governorates{"أمانة العاصمة", "أمانة العاصمة", "عدن",   "تعز", "إب",
                                                   "الحديدة",       "ذمار",          "حضرموت"};
// A repeated entry is a weight: three picks in four give the same text.
constexpr std::array<const char *, 4> statusTexts{"في الانتظار", "مجدول", "في الانتظار", "في الانتظار"};

// A doctor's name: a clinic of a day this size has as many doctors as chairs.
inline std::string doctorOf(unsigned n)
{
    const bool man = n % 3 != 0;
    // Doctors 5 and 29 share a given name (29 % 24 = 5), but their family entries are 5 / 7 + 3 =
    // 3 and 29 / 7 + 3 = 7, so their full names differ.
    return std::string("د. ") + (man ? pick(arabicMen, n) : pick(arabicWomen, n)) + " "
        + pick(arabicFamilies, n / 7 + 3);
}

// A patient's name: given, father's and family names for an Arabic one.
inline std::string patientNameOf(unsigned n, bool man)
{
    // The divisors count like digits: 80 is 5 times the 16 given names, so the family moves on
    // only after every given name has been used. For 84 that is given entry 16 % 16 = 0 and family
    // entry 1.
    if (n % 5 == 4)
        return std::string(pick(latinGiven, n / 5)) + " " + pick(latinFamilies, n / 80);
    const char *given = man ? pick(arabicMen, n) : pick(arabicWomen, n);
    // The same counting with 24 and 24 * 24 = 576: for a man, 600 gives given entry 0, father's
    // entry 25 % 24 = 1 and family entry 1.
    return std::string(given) + " " + pick(arabicMen, n / 24) + " " + pick(arabicFamilies, n / 576);
}
}

// Every value comes from the row's number and `rows`, with no clock or random source, so the same
// `rows` gives the same reply on each run.
inline QByteArray distinctLiveQueueDayReply(int rows)
{
    using namespace live_queue_day;
    Json current = Json::array();
    Json waiting = Json::array();
    // At least four, which also keeps the remainder that picks a doctor from dividing by zero: 100
    // rows have 4 doctors, 1000 have 25.
    const unsigned doctors = unsigned(std::max(4, rows / 40));
    for (int i = 0; i < rows; ++i) {
        const unsigned n = unsigned(i);
        // One mixed number drives most of the row. The fields divide it by different numbers
        // before picking, so that they do not all change in step.
        const unsigned who = mix(n, 0x51ed27u);
        const bool man = who % 2 == 0;
        const bool inChair = i % 10 == 0;
        const char *status = inChair ? "with_doctor" : (who % 7 == 0 ? "scheduled" : "waiting");
        // Spreads the rows in order over the 600 minutes from 08:00: row 137 of 1000 gets 480 + 82
        // = 562. The product is unsigned and would wrap above row 7158278.
        const int minutes = 8 * 60 + int(n * 600 / unsigned(std::max(rows, 1)));
        char slot[8];
        // Minutes are rounded down to a multiple of five, so 562 becomes 09:20 and neighbouring
        // rows may share a time.
        std::snprintf(slot, sizeof slot, "%02d:%02d", minutes / 60 % 24, minutes % 60 / 5 * 5);
        const std::string name = patientNameOf(who, man);
        // A salt of its own keeps the doctor independent of the patient. The id and the name both
        // come from this number, so a doctor's rows agree on them.
        const unsigned doctor = mix(n, 0xd0c7u) % doctors;
        Json patient = {{"id", 100000 + i},
                        {"patient_id", std::string("P-") + std::to_string(100000 + i)},
                        {"full_name", name},
                        {"phone", std::to_string(770 + who % 8) + digits(who, 6)},
                        {"gender", man ? "M" : "F"},
                        {"age", 3 + int(who % 80)},
                        {"allergies", pick(allergies, who / 3)},
                        {"chronic_conditions", pick(conditions, who / 11)},
                        {"national_id", digits(mix(n, 0x1du), 2) + "-" + digits(mix(n, 0x2eu), 7)},
                        {"address", pick(cities, who / 13)},
                        {"governorate", pick(governorates, who / 13)}};
        // Must come before the row is built, which moves `patient` away. The other patients have
        // no such key at all.
        if (who % 4 == 0)
            patient["special_notes"] =
                std::string("يحتاج مرافقاً، موعد المتابعة بعد ") + std::to_string(1 + who % 12) + " أسابيع";
        Json row = {{"id", 20000 + i},
                    {"appointment_id", 20000 + i},
                    {"queue_number", i + 1},
                    {"doctor_id", doctor + 1},
                    {"doctor_name", doctorOf(doctor)},
                    {"time_slot", slot},
                    {"time", slot},
                    {"date", "2026-03-14"},
                    {"status", status},
                    {"status_display", inChair ? "عند الطبيب" : pick(statusTexts, who)},
                    {"chief_complaint", std::string(pick(complaints, who / 5)) + " " + std::to_string(11 + who % 38)},
                    {"fee", 3000 + int(who % 8) * 500},
                    {"is_vip", who % 13 == 0},
                    {"is_paid", who % 3 != 0},
                    {"patient_id", 100000 + i},
                    {"patient_name", name},
                    {"patient", std::move(patient)}};
        (inChair ? current : waiting).push_back(std::move(row));
    }
    return liveQueueReplyOf(current, waiting, rows);
}
