// The failure a request of the shared client raises: what went wrong (kind),
// the client's own message, and the reply when the service answered.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// How a reply of 200-299 reaches the caller: decoded into `body`, or as its
// own bytes in `text` (a large list that its reader takes straight from the
// text into rows). A failed reply is always decoded.
enum class ReplyForm { decoded, text };

// A reply of the service: status, headers as received (several Set-Cookie
// headers stay apart) and the body decoded as JSON (a text when the body is
// not JSON, null when it is empty), or the body's bytes when the request
// asked for them (`body` then stays null).
struct ApiResponse {
    int status = 0;
    HeaderList headers;
    Json body;
    QByteArray text;
};

class ApiError : public std::runtime_error
{
public:
    enum class Kind {
        connectionError,  // the connection could not be opened or broke off
        connectTimeout,   // no connection within the connect limit
        receiveTimeout,   // nothing received within the receive limit, or the
                          // reply not whole by its deadline
        badResponse,      // a status outside 200-299 (the reply is attached),
                          // or a reply past its size limit (none attached)
        cancelled,        // the request was aborted
        unknown,
    };

    ApiError(Kind kind, const QString &message, std::optional<ApiResponse> reply = std::nullopt)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_reply(std::move(reply))
    {
    }

    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    const std::optional<ApiResponse> &reply() const { return m_reply; }
    // The reply's status, 0 when there was no reply.
    int status() const { return m_reply ? m_reply->status : 0; }

private:
    Kind m_kind;
    QString m_message;
    std::optional<ApiResponse> m_reply;
};

// A socket failure outside the shared client: the operating system could not
// open or use a network connection (raised by the requests that bypass it).
class SocketError : public std::runtime_error
{
public:
    explicit SocketError(const QString &what) : std::runtime_error(what.toStdString()) {}
};
