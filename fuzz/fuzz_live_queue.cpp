// The live-queue reader on any text: it gives rows, none, or the one
// exception its header names; nothing else may come out of it.
#include <stdexcept>

#include "fuzz_target.h"
#include "reception/hub/live_queue_reply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        if (const auto reply = readLiveQueueReply(fuzzInput(data, size))) {
            qsizetype characters = reply->data.size();
            for (const auto *rows : {&reply->result.current, &reply->result.waiting})
                for (const LiveQueueEntry &entry : *rows)
                    characters +=
                        entry.patientCard.fullName.size() + entry.doctorName.size() + entry.queueStatus.size();
            characters += qsizetype(reply->result.total.dump(-1, ' ', false, Json::error_handler_t::replace).size());
            static_cast<void>(characters);
        }
    } catch (const std::invalid_argument &) {
    }
    return 0;
}
