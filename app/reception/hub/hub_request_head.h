// The head of one request to the LAN queue hub read from the bytes a peer
// sent: the request line, the headers that decide how the request is
// framed, and the read's signature headers. Any machine of the network may
// send them, so whatever cannot be framed one way only is refused.
//
// The hub's readers are desks that reach it by address. A web page under a
// name rebound to the hub's address would reach it too, with its own name
// as `Host` (and may sign its reads: the key is in every copy of the
// program), so a request is answered only when the host it names is an IP
// address or localhost, and never when it carries an `Origin`, which
// browsers send and the desks do not. An HTTP/1.1 request without a host is
// malformed; an HTTP/1.0 one names none and is answered: no browser sends a
// request without its host.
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
    QByteArray message;  // empty: the refusal has no body
};

// Whether `host`, a Host header's value or the authority of an absolute
// target, names this machine by address: an IPv4 address, an IPv6 address
// in brackets, or localhost, each with or without a port.
bool isAddressHost(QByteArrayView host);

// Reads the request line, the framing and the signature headers; a fault
// (400, or 431 for more than `maxHeaderLines` headers) for anything else,
// and a fault without a body for a request the hub does not serve: 421 for a
// host that is not an address, 403 for one with an `Origin`.
std::variant<RequestHead, HeadFault> parseHead(QByteArrayView head, int maxHeaderLines);
