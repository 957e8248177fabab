// The backend's reply envelope: `status` ("success" on success), `data` (the
// payload) and `message` (the server's text). A body whose status is one of
// the envelope's failure values fails a call even where the HTTP status
// alone would accept it.
#pragma once

#include <QString>
#include <optional>

#include "json_read.h"

inline bool isSuccessEnvelope(const Json &body)
{
    return textOf(body, {"status"}) == QStringLiteral("success");
}

inline bool isFailureEnvelope(const Json &body)
{
    const auto status = textOf(body, {"status"});
    return status == QStringLiteral("error") || status == QStringLiteral("fail") || status == QStringLiteral("failed");
}

// The body's `data`, or the body itself when `data` is absent or null.
inline const Json &replyPayload(const Json &body)
{
    if (const Json *data = firstPresent(body, {"data"}))
        return *data;
    return body;
}
