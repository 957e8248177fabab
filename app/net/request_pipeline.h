// The two interceptors of the shared client that only look at one request or
// one reply: the headers added to every request (content type, bearer token,
// tenant, CSRF header and cookie, and the request signature) and the capture
// of the CSRF token from a successful reply's cookies.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "api_request.h"

// What prepareRequestHeaders adds besides the request's own content.
struct RequestCredentials {
    std::optional<QString> accessToken;
    std::optional<QString> tenantId;
    // Absent until the service handed one out; the empty text still counts.
    std::optional<QString> csrfToken;
    QByteArray signingKey;
    qint64 timestampMs = 0;
};

// The body as it is sent and signed: compact JSON, keys in the map's order,
// text outside ASCII written as UTF-8. Empty for no body and for a form.
QByteArray encodeJsonBody(const ApiRequest &request);

// Lower-case hex HMAC-SHA256 of "<timestamp>.<body>" under the signing key.
QByteArray requestSignature(const QByteArray &signingKey, qint64 timestampMs, const QByteArray &bodyText);

// Whether `given` is requestSignature(signingKey, timestampMs, bodyText). The
// texts are compared in constant time, so that how long a refusal takes tells
// a peer nothing about how much of its guess was right.
bool requestSignatureHolds(const QByteArray &signingKey, qint64 timestampMs, const QByteArray &bodyText,
                           const QByteArray &given);

// Adds the pipeline's headers to `request`, each replacing one of the same
// name; `bodyText` is encodeJsonBody(request).
void prepareRequestHeaders(ApiRequest &request, const QByteArray &bodyText, const RequestCredentials &credentials);

// Reads every Set-Cookie header of `reply` in turn; a later csrftoken
// overwrites an earlier one. Other cookies leave `csrfToken` unchanged.
void captureCsrfToken(const ApiResponse &reply, std::optional<QString> &csrfToken);
