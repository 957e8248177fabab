// The LAN queue hub's request parser on any bytes a peer may send as a
// request head: a request or a fault, never anything else; only a request
// refused for its host (421) or its Origin (403) is refused without a body.
#include <variant>

#include "fuzz_target.h"
#include "reception/hub/hub_request_head.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray head = fuzzInput(data, size);
    const auto parsed = parseHead(head, 64);
    if (const auto *request = std::get_if<RequestHead>(&parsed)) {
        if (request->request.method.isEmpty())
            __builtin_trap();
    } else {
        const HeadFault &fault = std::get<HeadFault>(parsed);
        const bool refused = fault.status == 421 || fault.status == 403;
        if ((fault.status != 400 && fault.status != 431 && !refused) || fault.message.isEmpty() != refused)
            __builtin_trap();
    }
    return 0;
}
