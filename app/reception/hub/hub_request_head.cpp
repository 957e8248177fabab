#include "hub_request_head.h"

#include <algorithm>
#include <string_view>

namespace {

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool isToken(QByteArrayView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isTokenChar);
}

bool hasToken(QByteArrayView list, QByteArrayView token)
{
    for (const QByteArray &item : list.toByteArray().split(','))
        if (item.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const HeadFault badRequest{400, "Bad request"};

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
    return QByteArray::fromPercentEncoding(target.first(end).toByteArray());
}

}  // namespace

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
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // One blank line before the request line is allowed.
    if (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    if (lines.isEmpty())
        return badRequest;
    if (lines.size() - 1 > maxHeaderLines)
        return HeadFault{431, "Request header too large"};

    const QByteArrayView requestLine = lines.first();
    const qsizetype firstSpace = requestLine.indexOf(' ');
    const qsizetype lastSpace = requestLine.lastIndexOf(' ');
    if (firstSpace <= 0 || lastSpace == firstSpace)
        return badRequest;
    const QByteArrayView method = requestLine.first(firstSpace);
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
            bool ok = !value.isEmpty() && std::all_of(value.begin(), value.end(), isDigit);
            const qint64 length = ok ? value.toLongLong(&ok) : -1;
            if (!ok || (parsed.contentLength && *parsed.contentLength != length))
                return badRequest;
            parsed.contentLength = length;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            parsed.transferEncoding = true;
        } else if (name.compare("X-Timestamp", Qt::CaseInsensitive) == 0) {
            parsed.request.timestamp = value.toByteArray();
        } else if (name.compare("X-Request-Signature", Qt::CaseInsensitive) == 0) {
            parsed.request.signature = value.toByteArray();
        } else if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            parsed.connectionClose = parsed.connectionClose || hasToken(value, "close");
            parsed.connectionKeepAlive = parsed.connectionKeepAlive || hasToken(value, "keep-alive");
        }
    }
    if (parsed.transferEncoding && parsed.contentLength)
        return badRequest;
    return parsed;
}
