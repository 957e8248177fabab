#include "hub_http_server.h"
#include "hub_request_head.h"

#include "net/json_read.h"

#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <exception>
#include <optional>
#include <string_view>
#include <variant>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <cerrno>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// A lowered cap (after the process ran out of files) returns to the
// configured one when accepting has not failed for this long.
constexpr std::chrono::seconds capRecovery{30};
// Retry soon when dropping connections freed files, or when the failure was
// not for lack of them (a peer gone before it was accepted).
constexpr std::chrono::milliseconds shortAcceptPause{50};

int defaultConnectionCap()
{
    constexpr int most = 512;
#ifdef _WIN32
    return most;
#else
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == RLIM_INFINITY)
        return most;
    // The rest of the program needs its files too.
    return int(std::clamp<rlim_t>(files.rlim_cur / 4, 16, most));
#endif
}

// Connections taken in one wake-up at most, so that a flood of them cannot
// hold the event loop.
constexpr int acceptsPerWakeUp = 64;

enum class AcceptFailure { none, nothingPending, outOfFiles, other };

// Takes one connection from the kernel's queue: its descriptor, or -1 and why.
qintptr acceptOne(qintptr listener, AcceptFailure &failure)
{
    failure = AcceptFailure::none;
#ifdef _WIN32
    const SOCKET accepted = ::accept(SOCKET(listener), nullptr, nullptr);
    if (accepted != INVALID_SOCKET)
        return qintptr(accepted);
    const int error = WSAGetLastError();
    if (error == WSAEWOULDBLOCK)
        failure = AcceptFailure::nothingPending;
    else if (error == WSAEMFILE || error == WSAENOBUFS)
        failure = AcceptFailure::outOfFiles;
    else
        failure = AcceptFailure::other;
    return -1;
#else
    for (;;) {
        const int accepted = ::accept4(int(listener), nullptr, nullptr, SOCK_CLOEXEC);
        if (accepted >= 0)
            return accepted;
        // A peer gone before it was taken, or a signal: take the next one.
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            failure = AcceptFailure::nothingPending;
        else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
            failure = AcceptFailure::outOfFiles;
        else
            failure = AcceptFailure::other;
        return -1;
    }
#endif
}

void closeDescriptor(qintptr descriptor)
{
#ifdef _WIN32
    ::closesocket(SOCKET(descriptor));
#else
    ::close(int(descriptor));
#endif
}

// Sends what the socket takes at once without waiting: the bytes sent, 0
// when it takes none now or fails (Qt's own write then meets the failure).
qsizetype sendNow(QTcpSocket &socket, const QByteArray &bytes)
{
#ifdef _WIN32
    const int sent = ::send(SOCKET(socket.socketDescriptor()), bytes.constData(), int(bytes.size()), 0);
#else
    const ssize_t sent = ::send(int(socket.socketDescriptor()), bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
#endif
    return sent > 0 ? qsizetype(sent) : 0;
}

void shutdownSending(QTcpSocket &socket)
{
#ifdef _WIN32
    ::shutdown(SOCKET(socket.socketDescriptor()), SD_SEND);
#else
    ::shutdown(int(socket.socketDescriptor()), SHUT_WR);
#endif
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Content Too Large";
    case 421:
        return "Misdirected Request";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    default:
        return "Unknown";
    }
}

// The end of the head (just past its blank line), or -1 while it is not in.
// The search starts at `from`: a head that arrives a byte at a time is not
// searched again from its start each time.
qsizetype headEnd(const QByteArray &input, qsizetype from)
{
    for (qsizetype at = input.indexOf('\n', from); at >= 0; at = input.indexOf('\n', at + 1)) {
        if (at + 1 < input.size() && input[at + 1] == '\n')
            return at + 2;
        if (at + 2 < input.size() && input[at + 1] == '\r' && input[at + 2] == '\n')
            return at + 3;
    }
    return -1;
}

}  // namespace

QByteArray hubErrorBody(const QByteArray &message)
{
    const Json body = {{"status", "error"}, {"message", message.toStdString()}};
    // Bytes that are not UTF-8 (a failure's text may hold any) become U+FFFD.
    return QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

struct HubHttpServer::Connection {
    enum class Phase { reading, writing, closing };

    QTcpSocket *socket = nullptr;
    QByteArray input;
    qsizetype searched = 0;  // bytes of `input` known to hold no end of head
    Phase phase = Phase::reading;
    bool closeAfterReply = false;
    bool unreadBody = false;
    // The start of the current request (the connection, or the end of the
    // previous reply), or of closing.
    Clock::time_point since = Clock::now();
    qint64 discarded = 0;

    bool isIdle() const { return phase == Phase::reading && input.isEmpty() && socket->bytesAvailable() == 0; }
};

HubHttpServer::HubHttpServer(Handler handler, HubServerLimits limits)
    : m_handler(std::move(handler)), m_limits(limits),
      m_configuredCap(limits.maxConnections > 0 ? limits.maxConnections : defaultConnectionCap()),
      m_cap(m_configuredCap)
{
    m_sweep.setInterval(std::clamp(std::min(m_limits.requestTimeout, m_limits.lingerTime) / 4,
                                   std::chrono::milliseconds(20), std::chrono::milliseconds(500)));
    connect(&m_sweep, &QTimer::timeout, this, &HubHttpServer::dropExpired);
    m_resumeAccepting.setSingleShot(true);
    connect(&m_resumeAccepting, &QTimer::timeout, this, [this] {
        if (m_acceptNotifier)
            m_acceptNotifier->setEnabled(true);
    });
    m_restoreCap.setSingleShot(true);
    m_restoreCap.setInterval(capRecovery);
    connect(&m_restoreCap, &QTimer::timeout, this, [this] { m_cap = m_configuredCap; });
}

HubHttpServer::~HubHttpServer()
{
    while (!m_connections.empty())
        drop(*m_connections.back());
}

bool HubHttpServer::listen(const QHostAddress &address, quint16 port, int backlog)
{
    auto listener = std::make_unique<QTcpServer>();
    listener->setListenBacklogSize(backlog);
    if (!listener->listen(address, port))
        return false;
    // QTcpServer keeps calling a failing accept (out of files) for as long as
    // connections wait: the hub takes its connections itself, and pauses.
    listener->pauseAccepting();
    m_acceptNotifier = std::make_unique<QSocketNotifier>(listener->socketDescriptor(), QSocketNotifier::Read);
    connect(m_acceptNotifier.get(), &QSocketNotifier::activated, this, &HubHttpServer::acceptConnections);
    m_listener = std::move(listener);
    return true;
}

quint16 HubHttpServer::serverPort() const
{
    return m_listener ? m_listener->serverPort() : 0;
}

void HubHttpServer::acceptConnections()
{
    for (int taken = 0; taken < acceptsPerWakeUp; ++taken) {
        AcceptFailure failure;
        const qintptr descriptor = acceptOne(m_listener->socketDescriptor(), failure);
        if (failure == AcceptFailure::nothingPending)
            return;
        if (failure != AcceptFailure::none) {
            pauseAccepting(failure == AcceptFailure::outOfFiles);
            return;
        }
        auto socket = std::make_unique<QTcpSocket>(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            closeDescriptor(descriptor);
            continue;
        }
        while (int(m_connections.size()) >= m_cap)
            dropOne();
        add(socket.release());
    }
}

void HubHttpServer::pauseAccepting(bool outOfFiles)
{
    // Accepting again at once would fail again at once, waking the event
    // loop without end while connections wait.
    m_acceptNotifier->setEnabled(false);
    if (outOfFiles && m_connections.empty()) {
        m_resumeAccepting.start(m_limits.acceptPause);
        return;
    }
    if (outOfFiles) {
        // Hold fewer connections from now on, and free some files.
        m_cap = std::max(1, int(m_connections.size()) * 3 / 4);
        while (int(m_connections.size()) >= m_cap)
            dropOne();
        m_restoreCap.start();
    }
    m_resumeAccepting.start(shortAcceptPause);
}

void HubHttpServer::add(QTcpSocket *socket)
{
    // Qt stops reading from the network when this much is unread, so a peer
    // that sends without end only fills its own buffers.
    socket->setReadBufferSize(m_limits.maxHeadBytes);
    m_connections.push_back(std::make_unique<Connection>());
    Connection *connection = m_connections.back().get();
    // The time-outs are looked at only while there are connections.
    if (!m_sweep.isActive())
        m_sweep.start();
    connection->socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, [this, connection] { readRequests(*connection); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, connection] {
        if (connection->phase == Connection::Phase::writing && connection->socket->bytesToWrite() == 0)
            replyWritten(*connection);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, connection] { drop(*connection); });
}

void HubHttpServer::readRequests(Connection &connection)
{
    QTcpSocket &socket = *connection.socket;
    if (connection.phase == Connection::Phase::closing) {
        // Discard what the peer still sends, up to the linger budget. Past it
        // the rest is left unread: the bounded read buffer then stops the
        // socket's reading and the peer's sending, and the connection ends
        // when the peer closes or the linger time runs out. Ending it at once
        // would reset it, and a reset can discard the reply on the peer's side
        // before the peer has read it.
        const qint64 room = m_limits.maxLingerBytes - connection.discarded;
        if (room > 0)
            connection.discarded += socket.skip(std::min(room, socket.bytesAvailable()));
        return;
    }
    // One request at a time: the next one is read once this reply is out.
    // Requests a peer sent ahead are answered one after the other while
    // their replies go out at once; the socket's bounded read buffer bounds
    // how many that can be in one turn of the event loop.
    while (connection.phase == Connection::Phase::reading && answerNextRequest(connection)) {
    }
}

bool HubHttpServer::answerNextRequest(Connection &connection)
{
    QTcpSocket &socket = *connection.socket;
    QByteArray &input = connection.input;
    const qsizetype room = m_limits.maxHeadBytes + 1 - input.size();
    if (const qint64 available = std::min<qint64>(room, socket.bytesAvailable()); available > 0) {
        // Read into the connection's own buffer, which keeps its room from
        // one request to the next.
        const qsizetype held = input.size();
        input.resize(held + available);
        input.resize(held + std::max<qint64>(0, socket.read(input.data() + held, available)));
    }
    // A line end seen last time may begin the blank line: look back 2 bytes.
    const qsizetype end = headEnd(input, std::max<qsizetype>(0, connection.searched - 2));
    connection.searched = end < 0 ? input.size() : 0;
    if (end < 0) {
        if (input.size() > m_limits.maxHeadBytes) {
            connection.unreadBody = true;
            answer(connection, {431, hubErrorBody("Request header too large")}, false, true);
        }
        return false;
    }
    const auto head = parseHead(QByteArrayView(input).first(end), m_limits.maxHeaderLines);
    input.remove(0, end);
    if (const auto *fault = std::get_if<HeadFault>(&head)) {
        connection.unreadBody = true;
        const QByteArray body = fault->message.isEmpty() ? QByteArray() : hubErrorBody(fault->message);
        return answer(connection, {fault->status, body}, false, true);
    }
    const RequestHead &request = std::get<RequestHead>(head);
    // The body is never read: a request that has one ends its connection.
    connection.unreadBody = request.transferEncoding || request.contentLength.value_or(0) > 0;
    if (request.contentLength.value_or(0) > m_limits.maxBodyBytes) {
        return answer(connection, {413, hubErrorBody("Request body too large")}, false, true);
    }
    const bool close =
        connection.unreadBody || request.connectionClose || (request.http10 && !request.connectionKeepAlive);
    HubHttpReply reply;
    try {
        reply = m_handler(request.request);
    } catch (const std::exception &failure) {
        reply = {500, hubErrorBody(failure.what())};
    }
    return answer(connection, reply, request.request.method == "HEAD", close);
}

bool HubHttpServer::answer(Connection &connection, const HubHttpReply &reply, bool headOnly, bool closeAfter)
{
    // The hub serves one body until its queue changes: the message built for
    // it is sent again as it is.
    PreparedMessage &prepared = m_prepared;
    if (!(prepared.status == reply.status && prepared.body.isSharedWith(reply.body) && prepared.headOnly == headOnly
          && prepared.closeAfter == closeAfter && !prepared.message.isEmpty())) {
        QByteArray message;
        message.reserve(200 + (headOnly ? 0 : reply.body.size()));
        message += "HTTP/1.1 ";
        message += QByteArray::number(reply.status);
        message += ' ';
        message += reasonPhrase(reply.status);
        // No CORS headers: the hub's readers are this program's desks, and
        // no web page may read it.
        message += "\r\nContent-Type: application/json; charset=utf-8\r\n"
                   "Content-Length: ";
        message += QByteArray::number(reply.body.size());
        message += closeAfter ? "\r\nConnection: close\r\n\r\n" : "\r\n\r\n";
        if (!headOnly)
            message += reply.body;
        // The body is held, so that its bytes cannot be freed and others
        // take their place while the message stands for them.
        prepared = {reply.status, reply.body, headOnly, closeAfter, std::move(message)};
    }
    connection.phase = Connection::Phase::writing;
    connection.closeAfterReply = closeAfter;
    // Straight to the network when nothing waits before it: a write through
    // the socket's buffer turns its write notifier on and off for each reply,
    // and each change searches the notifiers of every open connection, so
    // that the cost of a reply grew with the number of desks.
    QTcpSocket &socket = *connection.socket;
    const qsizetype sent = socket.bytesToWrite() == 0 && socket.state() == QAbstractSocket::ConnectedState
        ? sendNow(socket, prepared.message)
        : 0;
    if (sent < prepared.message.size()) {
        // The rest when the network takes it; bytesWritten then ends it.
        socket.write(sent == 0 ? prepared.message : prepared.message.sliced(sent));
        return false;
    }
    if (closeAfter) {
        startClosing(connection);
        return false;
    }
    readNext(connection);
    return true;
}

void HubHttpServer::replyWritten(Connection &connection)
{
    if (connection.closeAfterReply) {
        startClosing(connection);
        return;
    }
    readNext(connection);
    if (!connection.input.isEmpty() || connection.socket->bytesAvailable() > 0)
        readRequests(connection);
}

void HubHttpServer::readNext(Connection &connection)
{
    connection.phase = Connection::Phase::reading;
    connection.since = Clock::now();
}

void HubHttpServer::startClosing(Connection &connection)
{
    connection.phase = Connection::Phase::closing;
    connection.since = Clock::now();
    connection.input.clear();
    QTcpSocket &socket = *connection.socket;
    if (!connection.unreadBody && socket.bytesAvailable() == 0) {
        // Nothing more is coming: close (the socket's disconnect drops it).
        socket.disconnectFromHost();
        return;
    }
    // Closing with unread bytes would reset the connection, and the peer
    // could lose the reply: stop sending, and discard what it still sends
    // until it closes, within the linger limits.
    shutdownSending(socket);
    readRequests(connection);
}

void HubHttpServer::drop(Connection &connection)
{
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [&](const auto &held) { return held.get() == &connection; });
    if (it == m_connections.end())
        return;
    std::unique_ptr<Connection> held = std::move(*it);
    m_connections.erase(it);
    if (m_connections.empty())
        m_sweep.stop();
    QTcpSocket *socket = held->socket;
    disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    socket->deleteLater();
}

void HubHttpServer::dropOne()
{
    // A closing connection first, then the idle one waiting longest, then
    // the one whose request has run longest.
    const auto rank = [](const Connection &connection) {
        return connection.phase == Connection::Phase::closing ? 0 : connection.isIdle() ? 1 : 2;
    };
    const auto victim = std::min_element(m_connections.begin(), m_connections.end(), [&](const auto &a, const auto &b) {
        return std::pair(rank(*a), a->since) < std::pair(rank(*b), b->since);
    });
    if (victim != m_connections.end())
        drop(**victim);
}

void HubHttpServer::dropExpired()
{
    const Clock::time_point now = Clock::now();
    std::vector<Connection *> expired;
    for (const auto &connection : m_connections) {
        const auto limit =
            connection->phase == Connection::Phase::closing ? m_limits.lingerTime : m_limits.requestTimeout;
        if (now - connection->since > limit)
            expired.push_back(connection.get());
    }
    for (Connection *connection : expired)
        drop(*connection);
}
