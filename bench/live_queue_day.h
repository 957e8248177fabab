// A clinic's day as the backend's live-queue reply sends it: `rows` rows, one
// in ten in a chair, each with a full patient card. `timeSlot` is every row's
// time; `changedRow`, when not -1, is the one row whose status differs.
#pragma once

#include <QByteArray>

#include "net/box_store.h"

inline QByteArray liveQueueDayReply(int rows, const char *timeSlot = "10:30", int changedRow = -1)
{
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
    const Json body = {{"status", "success"}, {"data", {{"current", current}, {"waiting", waiting}, {"total", rows}}}};
    return QByteArray::fromStdString(body.dump());
}
