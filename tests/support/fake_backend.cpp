/*
 * Answers HTTP requests on the loopback address from tables keyed by method and path. A connection
 * enters through GuardedTcpServer, which attaches the idle and size guards before the HTTP server
 * gets the socket. Each parsed request then reaches handleRequest, which notes it, announces it
 * and answers it from a stream if one is set, else through replyFor. The limits are read through a
 * callback at accept time, so they may be set before or after start, but the port and base URL
 * mean something only once start has succeeded.
 */
#include "fake_backend.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaMethod>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>
#include <utility>

namespace {
// The reply tables are keyed by these exact upper-case names, so a test that scripts "get" never
// matches. Methods not listed share the one key "UNKNOWN".
QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // With a repeated header the first one sent wins.
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Tells a header sent with an empty value from one not sent at all, which header() cannot.
bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString RecordedRequest::queryValue(const QString &name) const
{
    // Split by hand: QUrlQuery would read "+" as itself, and we want to see
    // exactly what the client percent-encoded.
    for (const auto &pair : rawQuery.split('&')) {
        // Only the first "=" splits, so "a=b=c" gives "b=c" for "a". A pair without "=" is a key
        // with an empty value, which the caller cannot tell from a missing key.
        const int eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        if (QString::fromUtf8(QByteArray::fromPercentEncoding(key)) == name)
            return QString::fromUtf8(QByteArray::fromPercentEncoding(eq < 0 ? QByteArray() : pair.mid(eq + 1)));
    }
    return {};
}

namespace {
// A connection that the HTTP server hands over to its websocket server
// loses every connection of its signals at once: the guards below are for
// HTTP and stop then (the websocket's owner keeps its own limits).
class GuardedSocket : public QTcpSocket
{
public:
    using QTcpSocket::QTcpSocket;
    std::function<void()> onHandOver;

protected:
    void disconnectNotify(const QMetaMethod &signal) override
    {
        // An invalid signal is how Qt reports that everything was disconnected at once; dropping a
        // single connection passes a valid one and leaves the guard running. The exchange empties
        // the callback before it is called, so it runs at most once.
        if (!signal.isValid() && onHandOver)
            std::exchange(onHandOver, nullptr)();
    }
};

// Accepts connections under the limits current at accept time. The guard is
// connected before the HTTP server's own reader, so it sees each chunk first.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(std::function<std::pair<qint64, int>()> limits, QObject *parent)
        : QTcpServer(parent), m_limits(std::move(limits))
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new GuardedSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Read once per connection: a later change of the limits does not touch sockets already
        // accepted.
        const auto [maxRequestBytes, idleMs] = m_limits();
        if (idleMs > 0) {
            // The timer is a child of the socket and dies with it.
            auto *idle = new QTimer(socket);
            socket->onHandOver = [idle] { idle->stop(); };
            idle->setSingleShot(true);
            idle->setInterval(idleMs);
            connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
            // Traffic in either direction restarts the countdown. A reply delayed for longer than
            // the limit counts as silence too: with idleMs 500 and a delay of 800, the connection
            // is aborted before the reply is due.
            connect(socket, &QTcpSocket::readyRead, idle, qOverload<>(&QTimer::start));
            connect(socket, &QTcpSocket::bytesWritten, idle, qOverload<>(&QTimer::start));
            idle->start();
        }
        if (maxRequestBytes > 0) {
            // Bytes of the request being read; a reply ends the request.
            auto received = std::make_shared<qint64>(0);
            connect(socket, &QTcpSocket::readyRead, socket, [socket, received, maxRequestBytes] {
                *received += socket->bytesAvailable();
                // With a limit of 1000, chunks of 600 and 500 bytes add up to 1100 and abort the
                // connection; exactly 1000 still passes. Headers count as well as the body.
                if (*received > maxRequestBytes)
                    socket->abort();
            });
            // Without this reset, small requests on one kept-alive connection would add up until
            // they hit the limit.
            connect(socket, &QTcpSocket::bytesWritten, socket, [received](qint64) { *received = 0; });
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // The HTTP server collects the socket from the pending queue and connects its reader then,
        // so the guards above have to be connected before this line.
        addPendingConnection(socket);
    }

private:
    std::function<std::pair<qint64, int>()> m_limits;
};
}

FakeBackend::FakeBackend(QObject *parent) : QAbstractHttpServer(parent) {}

bool FakeBackend::start(quint16 port)
{
    auto *server = new GuardedTcpServer([this] { return std::pair{m_maxRequestBytes, m_idleMs}; }, this);
    if (!server->listen(QHostAddress::LocalHost, port)) {
        delete server;
        return false;
    }
    // The HTTP server expects a server that is already listening, hence the order after listen().
    bind(server);
    // Asked from the server, as `port` may have been 0 and the system then picked the number.
    m_port = server->serverPort();
    return true;
}

void FakeBackend::setConnectionLimits(qint64 maxRequestBytes, int idleMs)
{
    m_maxRequestBytes = maxRequestBytes;
    m_idleMs = idleMs;
}

QUrl FakeBackend::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(m_port));
}

void FakeBackend::on(const QByteArray &method, const QString &path, ScriptedReply reply)
{
    m_replies[{method, path}] = std::move(reply);
}

void FakeBackend::once(const QByteArray &method, const QString &path, ScriptedReply reply)
{
    m_onceReplies[{method, path}].push_back(std::move(reply));
}

void FakeBackend::handle(const QByteArray &method, const QString &path,
                         std::function<ScriptedReply(const RecordedRequest &)> handler)
{
    // For the same key a handler outranks a reply set with on(), and yields to queued once()
    // replies.
    m_handlers[{method, path}] = std::move(handler);
}

void FakeBackend::handleOthers(std::function<ScriptedReply(const RecordedRequest &)> handler)
{
    m_others = std::move(handler);
}

void FakeBackend::stream(const QByteArray &method, const QString &path, StreamedReply reply)
{
    m_streams[{method, path}] = std::move(reply);
}

// Writes the raw response to the socket itself, without a responder, and returns after the head;
// the timer sends the rest from the event loop.
void FakeBackend::startStream(QTcpSocket *socket, const StreamedReply &reply)
{
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    if (reply.chunked) {
        head += "Transfer-Encoding: chunked\r\n";
    } else {
        // A finite stream announces its exact size: a head of 10 bytes, 3 chunks of 5 and a tail
        // of 2 give 27. An endless one announces 2^40 bytes, so the client keeps waiting for more.
        const qint64 length = reply.repeats == 0
            ? Q_INT64_C(1) << 40
            : reply.head.size() + qint64(reply.repeats) * reply.chunk.size() + reply.tail.size();
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    }
    head += "\r\n";
    const bool chunked = reply.chunked;
    const auto framed = [chunked](const QByteArray &piece) {
        // A chunk of size zero would end a chunked body, so an empty piece is left out altogether.
        // Ten bytes are framed as "a", a line break, the bytes and another line break.
        if (!chunked || piece.isEmpty())
            return piece;
        return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    };
    socket->write(head + framed(reply.head));

    // Shared, because the lambda is copied into the timer's connection and the count must outlast
    // this function.
    auto sent = std::make_shared<int>(0);
    // Writes the next chunk, or the tail once all are out; false when done.
    auto next = [socket, reply, framed, sent]() {
        // With repeats 2, the first two ticks send chunks and the third sends the tail, moves the
        // count to 3 and stops the timer. Going past `repeats` keeps the tail from being sent
        // twice. With repeats 0 this branch is never taken.
        if (reply.repeats > 0 && *sent >= reply.repeats) {
            if (*sent == reply.repeats) {
                socket->write(framed(reply.tail) + (reply.chunked ? "0\r\n\r\n" : ""));
                ++*sent;
            }
            return false;
        }
        socket->write(framed(reply.chunk));
        ++*sent;
        return true;
    };
    // As a child of the socket, the timer ends with the connection, which is what stops an endless
    // stream.
    auto *drip = new QTimer(socket);
    drip->setInterval(reply.intervalMs);
    connect(drip, &QTimer::timeout, socket, [drip, next] {
        if (!next())
            drip->stop();
    });
    drip->start();
}

QList<RecordedRequest> FakeBackend::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const auto &request : m_requests)
        if (request.path == path)
            matching.append(request);
    return matching;
}

// Looks in a fixed order: queued one-time replies, the handler, the standing reply, the fallback,
// then a 404. A used-up queue stays in the map, so it is also tested for being empty before its
// front is taken.
ScriptedReply FakeBackend::replyFor(const RecordedRequest &request)
{
    const Key key{request.method, request.path};
    if (auto it = m_onceReplies.find(key); it != m_onceReplies.end() && !it->second.empty()) {
        ScriptedReply reply = std::move(it->second.front());
        it->second.pop_front();
        return reply;
    }
    if (auto it = m_handlers.find(key); it != m_handlers.end())
        return it->second(request);
    if (auto it = m_replies.find(key); it != m_replies.end())
        return it->second;
    if (m_others)
        return m_others(request);
    return ScriptedReply::json(404, R"({"detail":"no scripted reply"})");
}

bool FakeBackend::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // A websocket's opening request is taken unanswered, so that the HTTP
    // server hands it on to its websocket server, when someone takes those
    // connections (the stand-in's signalling).
    static const QMetaMethod webSocketSignal = QMetaMethod::fromSignal(&QAbstractHttpServer::newWebSocketConnection);
    if (isSignalConnected(webSocketSignal) && request.value("Upgrade").compare("websocket", Qt::CaseInsensitive) == 0)
        return true;
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    recorded.rawQuery = request.url().query(QUrl::FullyEncoded).toUtf8();
    recorded.headers = request.headers();
    recorded.body = request.body();
    if (m_recording)
        m_requests.append(recorded);
    // Emitted before the reply is looked up, so a directly connected slot can still script the
    // answer to this very request.
    emit requestReceived(recorded);

    if (const auto streamed = m_streams.find({recorded.method, recorded.path}); streamed != m_streams.end()) {
        startStream(socket, streamed->second);
        return true;
    }
    // Chosen on arrival, even for a delayed reply: scripting the path anew during the delay does
    // not change it.
    const ScriptedReply reply = replyFor(recorded);
    // A responder can be moved but not copied, while the lambda holding it is copied into the
    // timer.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    QPointer<QTcpSocket> guard(socket);
    auto send = [responder, guard, reply] {
        if (!guard)
            return;  // the client gave up meanwhile
        responder->writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
        bool hasContentType = false;
        for (const auto &[key, value] : reply.headers) {
            hasContentType |= key.compare("Content-Type", Qt::CaseInsensitive) == 0;
            responder->writeHeader(key, value);
        }
        if (!hasContentType)
            responder->writeHeader("Content-Type", "application/json");
        // Taken from the body each time; a scripted Content-Length header would go out in addition
        // to it.
        responder->writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        responder->writeBody(reply.body);
    };
    // With `this` as context, a pending reply is dropped when the backend is destroyed.
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
    return true;
}

QList<RecordedRequest> FakeBackend::writes() const
{
    QList<RecordedRequest> found;
    // Goes by the method alone, so HEAD and OPTIONS requests are included.
    for (const RecordedRequest &request : m_requests)
        if (request.method != "GET")
            found.append(request);
    return found;
}
