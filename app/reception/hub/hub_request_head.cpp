/*
 * Turns the bytes of one request head into either a RequestHead or the first fault met. parseHead
 * cuts the head into lines, checks the request line, walks the headers and only then judges the
 * host and origin, so a malformed request gets 400 even when its host would be refused too. The
 * work is done on views into the caller's bytes, which must stay unchanged until parseHead
 * returns; what it returns is copied out, so the caller may then remove the head from its buffer.
 */
#include "hub_request_head.h"

#include <QHostAddress>
#include <algorithm>
#include <string_view>

namespace {

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// The emptiness test is needed because all_of is true for an empty range.
bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

// Compares whole list items, whatever their case: "Keep-Alive, Close" holds "close", while
// "closed" does not.
bool hasToken(QByteArrayView list, QByteArrayView token)
{
    for (const QByteArray &item : list.toByteArray().split(','))
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const HeadFault badRequest{400, "Bad request"};
const HeadFault misdirected{421, {}};
const HeadFault forbidden{403, {}};

// `most` also keeps a later toInt from overflowing: the callers allow 3 or 5 digits.
bool isDigits(QByteArrayView text, qsizetype most)
{
    return !text.isEmpty() && text.size() <= most
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Four decimal numbers of 0 to 255 parted by dots.
bool isIpv4(QByteArrayView text)
{
    int parts = 0;
    for (qsizetype start = 0; start <= text.size(); ++parts) {
        qsizetype end = text.indexOf('.', start);
        if (end < 0)
            end = text.size();
        const QByteArrayView part = text.sliced(start, end - start);
        if (!isDigits(part, 3) || part.toInt() > 255)
            return false;
        start = end + 1;
    }
    return parts == 4;
}

// The authority of an absolute-form target ("http://host:port/path"),
// which stands for the Host header; none for an origin-form one.
std::optional<QByteArrayView> targetAuthority(QByteArrayView target)
{
    const qsizetype scheme = target.startsWith('/') ? -1 : target.indexOf("://");
    if (scheme <= 0)
        return std::nullopt;
    QByteArrayView rest = target.sliced(scheme + 3);
    const qsizetype end = std::min({rest.indexOf('/') < 0 ? rest.size() : rest.indexOf('/'),
                                    rest.indexOf('?') < 0 ? rest.size() : rest.indexOf('?'),
                                    rest.indexOf('#') < 0 ? rest.size() : rest.indexOf('#')});
    return rest.first(end);
}

// The path of an origin-form ("/a/b?q") or absolute-form
// ("http://host/a/b?q") target, or "*"; none for anything else.
std::optional<QByteArray> targetPath(QByteArrayView target)
{
    if (target == "*")
        return QByteArray("*");
    if (!target.startsWith('/')) {
        const qsizetype scheme = target.indexOf("://");
        if (scheme <= 0)
            return std::nullopt;
        const qsizetype slash = target.indexOf('/', scheme + 3);
        target = slash < 0 ? QByteArrayView("/") : target.sliced(slash);
    }
    const qsizetype end = std::min(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'),
                                   target.indexOf('#') < 0 ? target.size() : target.indexOf('#'));
    // Decoding comes after the cut, so an encoded question mark stays in the path: "/a%3Fb?c"
    // becomes "/a?b".
    return QByteArray::fromPercentEncoding(target.first(end).toByteArray());
}

}  // namespace

bool isAddressHost(QByteArrayView host)
{
    QByteArrayView name = host;
    if (host.startsWith('[')) {
        const qsizetype close = host.indexOf(']');
        if (close < 0)
            return false;
        // The brackets stay in the name, so the colons of an IPv6 address are not taken for the
        // start of a port: "[::1]:8080" leaves ":8080" as the rest.
        name = host.first(close + 1);
    } else if (const qsizetype colon = host.indexOf(':'); colon >= 0) {
        name = host.first(colon);
    }
    const QByteArrayView rest = host.sliced(name.size());
    if (!rest.isEmpty() && !(rest.startsWith(':') && isDigits(rest.sliced(1), 5) && rest.sliced(1).toInt() <= 65535))
        return false;
    if (name.startsWith('[')) {
        const QByteArrayView inner = name.sliced(1, name.size() - 2);
        // No zone: a browser never names one, and QHostAddress would take it.
        if (inner.contains('%'))
            return false;
        QHostAddress address;
        // The protocol check refuses an IPv4 address in brackets, which setAddress alone would
        // accept.
        return address.setAddress(QString::fromLatin1(inner)) && address.protocol() == QAbstractSocket::IPv6Protocol;
    }
    return name.compare("localhost", Qt::CaseInsensitive) == 0 || isIpv4(name);
}

std::variant<RequestHead, HeadFault> parseHead(QByteArrayView head, int maxHeaderLines)
{
    RequestHead parsed;
    QList<QByteArrayView> lines;
    for (qsizetype start = 0; start < head.size();) {
        qsizetype end = head.indexOf('\n', start);
        if (end < 0)
            end = head.size();
        QByteArrayView line = head.sliced(start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    // The blank line that ends the head is not a header; left in, it would fail the colon check
    // below.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // One blank line before the request line is allowed.
    if (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        return badRequest;
    // The request line is not counted: with a maximum of 64, 65 lines pass.
    if (lines.size() - 1 > maxHeaderLines)
        return HeadFault{431, "Request header too large"};

    const QByteArrayView requestLine = lines.first();
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype lastSpace = requestLine.lastIndexOf(' ');
    // Covers no space, a leading space, and a single space, which leaves no version.
    if (firstSpace <= 0 || lastSpace == firstSpace)
        return badRequest;
    const QByteArrayView method = requestLine.first(firstSpace);
    // Everything between the outer spaces is the target, so an extra space ends up inside it and
    // is refused below.
    const QByteArrayView target = requestLine.sliced(firstSpace + 1, lastSpace - firstSpace - 1);
    const QByteArrayView version = requestLine.sliced(lastSpace + 1);
    if (!isToken(method) || target.isEmpty() || target.contains(' '))
        return badRequest;
    if (version == "HTTP/1.0")
        parsed.http10 = true;
    else if (version != "HTTP/1.1")
        return badRequest;
    const auto path = targetPath(target);
    if (!path)
        return badRequest;
    parsed.request = {method.toByteArray(), *path};

    std::optional<QByteArrayView> host;
    bool origin = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines[i];
        const qsizetype colon = line.indexOf(':');
        // A folded line or a blank before the colon could frame the request
        // differently elsewhere: refused.
        if (colon <= 0 || !isToken(line.first(colon)))
            return badRequest;
        const QByteArrayView name = line.first(colon);
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
            // Digits are checked first because toLongLong would accept a sign; it then clears `ok`
            // when the number overflows. A repeated length passes only if its value is the same.
            bool ok = !value.isEmpty() && std::all_of(value.begin(), value.end(), isDigit);
            const qint64 length = ok ? value.toLongLong(&ok) : -1;
            if (!ok || (parsed.contentLength && *parsed.contentLength != length))
                return badRequest;
            parsed.contentLength = length;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            // The value does not matter: the header's presence alone makes the server treat the
            // request as having a body.
            parsed.transferEncoding = true;
        } else if (name.compare("X-Timestamp", Qt::CaseInsensitive) == 0) {
            parsed.request.timestamp = value.toByteArray();
        } else if (name.compare("X-Request-Signature", Qt::CaseInsensitive) == 0) {
            parsed.request.signature = value.toByteArray();
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            // Adds up over repeated Connection headers, so a later one cannot undo an earlier
            // "close".
            parsed.connectionClose = parsed.connectionClose || hasToken(value, "close");
            parsed.connectionKeepAlive = parsed.connectionKeepAlive || hasToken(value, "keep-alive");
        } else if (name.compare("Host", Qt::CaseInsensitive) == 0) {
            // Two hosts could be read either way.
            if (host)
                return badRequest;
            host = value;
        } else if (name.compare("Origin", Qt::CaseInsensitive) == 0) {
            origin = true;
        }
    }
    // Tested after the loop, since the two headers may come in either order.
    if (parsed.transferEncoding && parsed.contentLength)
        return badRequest;
    // An absolute target's host stands for the Host header.
    if (const auto authority = targetAuthority(target))
        host = authority;
    if (!host && !parsed.http10)
        return badRequest;
    // An empty Host value still counts as a host and is refused here with 421.
    if (host && !isAddressHost(*host))
        return misdirected;
    if (origin)
        return forbidden;
    return parsed;
}
