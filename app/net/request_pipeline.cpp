/*
 * Builds the headers of an outgoing request, signature included, and picks the CSRF token out of a
 * reply. The signature covers the exact bytes of the encoded body, so the text given to
 * prepareRequestHeaders must be the one that is sent. Every header goes through setHeader, so
 * preparing a request again replaces its values instead of doubling them.
 */
#include "request_pipeline.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include "json_read.h"

void setHeader(HeaderList &headers, const QByteArray &name, const QByteArray &value)
{
    // Drops all entries of this name, whatever their case, so that one spelling cannot stay beside
    // another.
    headers.removeIf([&name](const auto &entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

QByteArray headerValue(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

QByteArray encodeJsonBody(const ApiRequest &request)
{
    const auto *json = std::get_if<Json>(&request.body);
    // A JSON null counts as no body and is signed as the empty text.
    if (!json || json->is_null())
        return {};
    return compactJson(*json);
}

QByteArray requestSignature(const QByteArray &signingKey, qint64 timestampMs, const QByteArray &bodyText)
{
    // Timestamp 1700 with body {"a":1} signs 1700.{"a":1}; with an empty body the dot stays.
    const QByteArray signedText = QByteArray::number(timestampMs) + '.' + bodyText;
    return QMessageAuthenticationCode::hash(signedText, signingKey, QCryptographicHash::Sha256).toHex();
}

bool requestSignatureHolds(const QByteArray &signingKey, qint64 timestampMs, const QByteArray &bodyText,
                           const QByteArray &given)
{
    const QByteArray expected = requestSignature(signingKey, timestampMs, bodyText);
    // Must come before the loop, which indexes `given` by the length of `expected`.
    if (given.size() != expected.size())
        return false;
    // Gathers the differing bits of all bytes rather than stopping at the first mismatch; zero
    // means equal.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(expected[i] ^ given[i]);
    return difference == 0;
}

void prepareRequestHeaders(ApiRequest &request, const QByteArray &bodyText, const RequestCredentials &credentials)
{
    const QByteArray &method = request.method;
    if (method != "GET" && request.hasBody() && !request.isMultipart())
        setHeader(request.headers, "Content-Type", "application/json");
    if (credentials.accessToken && !credentials.accessToken->isEmpty())
        setHeader(request.headers, "Authorization", "Bearer " + credentials.accessToken->toUtf8());
    // An empty tenant is still sent, unlike an empty access token.
    if (credentials.tenantId)
        setHeader(request.headers, "X-Tenant-ID", credentials.tenantId->toUtf8());
    if (credentials.csrfToken && method != "GET") {
        setHeader(request.headers, "X-CSRFToken", credentials.csrfToken->toUtf8());
        // Replaces any Cookie header the request already carried.
        setHeader(request.headers, "Cookie", "csrftoken=" + credentials.csrfToken->toUtf8());
    }
    if (method != "GET" && method != "HEAD" && method != "OPTIONS") {
        // A form is signed as the empty text, in line with encodeJsonBody.
        const QByteArray signedBody = request.isMultipart() ? QByteArray() : bodyText;
        setHeader(request.headers, "X-Timestamp", QByteArray::number(credentials.timestampMs));
        setHeader(request.headers, "X-Request-Signature",
                  requestSignature(credentials.signingKey, credentials.timestampMs, signedBody));
        setHeader(request.headers, "X-Is-Multipart", request.isMultipart() ? "true" : "false");
    }
}

void captureCsrfToken(const ApiResponse &reply, std::optional<QString> &csrfToken)
{
    for (const auto &[name, joined] : reply.headers) {
        if (name.compare("Set-Cookie", Qt::CaseInsensitive) != 0)
            continue;
        // Qt joins several Set-Cookie headers of one reply with "\n".
        for (const QByteArray &value : joined.split('\n')) {
            if (!value.startsWith("csrftoken="))
                continue;
            // Cuts off the attributes: "csrftoken=abc; Path=/" leaves "csrftoken=abc", which gives
            // "abc".
            const QByteArray cookie = value.split(';').first();
            csrfToken = QString::fromUtf8(cookie.split('=').last());
        }
    }
}
