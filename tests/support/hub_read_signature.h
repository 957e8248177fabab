// The header lines that sign a read of the LAN queue hub, as the desk's hub
// client signs it, for tests and benchmarks that speak raw HTTP to a hub.
#pragma once

#include <QByteArray>
#include <QDateTime>

#include "build_settings.h"
#include "net/request_pipeline.h"

// "X-Timestamp: <at>\r\nX-Request-Signature: <signature>\r\n", signed at `atMs`
// under `signingKey` over an empty body.
inline QByteArray signedHubReadHeaders(qint64 atMs = QDateTime::currentMSecsSinceEpoch(),
                                       const QByteArray &signingKey = QByteArray(buildsettings::signingKey))
{
    return "X-Timestamp: " + QByteArray::number(atMs)
        + "\r\nX-Request-Signature: " + requestSignature(signingKey, atMs, {}) + "\r\n";
}

// `requests` with the signature headers added after each request line, in
// that line's own line ending.
inline QByteArray signEachRequest(const QByteArray &requests)
{
    QByteArray signedRequests;
    qsizetype from = 0;
    for (qsizetype at; (at = requests.indexOf(" HTTP/1.", from)) >= 0;) {
        const qsizetype lineEnd = requests.indexOf('\n', at);
        if (lineEnd < 0)
            break;
        const bool crlf = lineEnd > 0 && requests[lineEnd - 1] == '\r';
        QByteArray headers = signedHubReadHeaders();
        if (!crlf)
            headers.replace("\r\n", "\n");
        signedRequests += requests.mid(from, lineEnd + 1 - from) + headers;
        from = lineEnd + 1;
    }
    return signedRequests + requests.mid(from);
}
