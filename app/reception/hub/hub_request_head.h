// The head of one request to the LAN queue hub read from the bytes a peer
// sent: the request line, the headers that decide how the request is
// framed, and the read's signature headers. Any machine of the network may
// send them, so whatever cannot be framed one way only is refused.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <variant>

#include "hub_http_server.h"

struct RequestHead {
    HubHttpRequest request;
    bool http10 = false;
    std::optional<qint64> contentLength;
    bool transferEncoding = false;
    bool connectionClose = false;
    bool connectionKeepAlive = false;
};

struct HeadFault {
    int status;
    QByteArray message;
};

// Reads the request line, the framing and the signature headers; a fault
// (400, or 431 for more than `maxHeaderLines` headers) for anything else.
std::variant<RequestHead, HeadFault> parseHead(QByteArrayView head, int maxHeaderLines);
