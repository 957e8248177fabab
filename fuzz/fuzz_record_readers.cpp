// The lenient record readers on any reply body: the body is read as every
// reply is (bounded depth, repaired UTF-8), then through the reading kit and
// the tree readers of the queue, the profile, the doctor's day and the lab.
// They give values or defaults; only the queue reader may refuse, with the
// exception its header names.
#include <stdexcept>

#include "account/auth/auth_state.h"
#include "fuzz_target.h"
#include "home/dashboard/doctor_day.h"
#include "net/json_read.h"
#include "operations/lab/lab_records.h"
#include "reception/hub/queue_entry.h"

namespace {
void readEveryWay(const Json &value)
{
    static_cast<void>(textOf(value, {"message", "name", "full_name"}));
    static_cast<void>(intOf(value, {"id", "count"}));
    static_cast<void>(doubleOf(value, {"fee", "total"}));
    static_cast<void>(boolOf(value, {"is_vip"}));
    static_cast<void>(jsonText(value));
    static_cast<void>(UserProfile::fromJson(value));
    static_cast<void>(readDoctorDay(value));
    static_cast<void>(readLabOrders(value));
    try {
        static_cast<void>(readLiveQueueResult(value, LiveQueueSource::hub));
    } catch (const std::invalid_argument &) {
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Json body = readJson(fuzzInput(data, size));
    if (body.is_discarded())
        return 0;
    readEveryWay(body);
    if (const Json *payload = firstPresent(body, {"data"}))
        readEveryWay(*payload);
    return 0;
}
