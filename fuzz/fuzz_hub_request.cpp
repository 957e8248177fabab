// The LAN queue hub's request parser on any bytes a peer may send as a
// request head: a request or a fault, never anything else.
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
    } else if (std::get<HeadFault>(parsed).status != 400 && std::get<HeadFault>(parsed).status != 431) {
        __builtin_trap();
    }
    return 0;
}
