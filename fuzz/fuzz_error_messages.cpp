// The error-message mapper on any failed reply: the first byte picks the
// status, the rest is the body as the client reads it. Always a text, in
// both languages.
#include "fuzz_target.h"
#include "net/api_error.h"
#include "net/error_messages.h"
#include "net/json_read.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int status = 400 + data[0] % 200;
    const QByteArray raw = fuzzInput(data + 1, size - 1);
    Json body = readJson(raw);
    if (body.is_discarded())
        body = QString::fromUtf8(raw).toStdString();
    const ApiError failure(ApiError::Kind::badResponse, QStringLiteral("failed"), ApiResponse{status, {}, body});
    for (const bool isArabic : {true, false})
        if (mapErrorToMessage(std::make_exception_ptr(failure), isArabic).isNull())
            __builtin_trap();
    return 0;
}
