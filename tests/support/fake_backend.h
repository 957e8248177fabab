// A scripted HTTP backend on 127.0.0.1, on an ephemeral port or a given one.
// Each test scripts the replies it needs per method and path and then asserts
// on the recorded requests. The development stand-in of the service
// (tools/demo-service) serves through it too, with a fallback that answers
// every request and with connection limits against misbehaving peers.
#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>
#include <deque>
#include <functional>
#include <map>

struct RecordedRequest {
    QByteArray method;                             // "GET", "POST", ...
    QString path;                                  // "/api/profile/"
    QByteArray rawQuery;                           // as sent, still percent-encoded
    QList<QPair<QByteArray, QByteArray>> headers;  // as sent, in order
    QByteArray body;

    // Header value by case-insensitive name; empty when absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // A query value, percent-decoded.
    QString queryValue(const QString &name) const;
};

struct ScriptedReply {
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;  // Content-Type defaults to JSON
    int delayMs = 0;

    static ScriptedReply json(int status, const QByteArray &body, int delayMs = 0)
    {
        return {status, body, {}, delayMs};
    }
};

// A reply of status 200 that keeps coming: `head`, then `chunk` again and
// again, then `tail`; sent chunked, or under a Content-Length that for an
// endless stream is far beyond what is ever sent.
struct StreamedReply {
    QByteArray head;
    QByteArray chunk;
    QByteArray tail;
    int repeats = 0;      // how many chunks before the tail; 0: without end
    int intervalMs = 1;   // between chunks
    bool chunked = true;  // else under a Content-Length
};

class FakeBackend : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit FakeBackend(QObject *parent = nullptr);

    // Listens on 127.0.0.1, on `port` or on a free one for 0; false when
    // that fails (the port is taken).
    bool start(quint16 port = 0);
    // Limits applied to each connection accepted after the call: a request
    // larger than `maxRequestBytes` and a connection silent for `idleMs`
    // are cut off. 0 leaves a limit off (the default).
    void setConnectionLimits(qint64 maxRequestBytes, int idleMs);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/"
    QUrl baseUrl() const;

    // The reply for every request of `method` to `path` (path with its
    // leading "/", without the query), until replaced.
    void on(const QByteArray &method, const QString &path, ScriptedReply reply);
    // A reply used once, before any reply set with on(); several queue up.
    void once(const QByteArray &method, const QString &path, ScriptedReply reply);
    // Computes the reply from the request (for replies that depend on it).
    void handle(const QByteArray &method, const QString &path,
                std::function<ScriptedReply(const RecordedRequest &)> handler);
    // Streams this reply to every request of `method` to `path`, ahead of
    // every scripted reply, until the client goes or the reply ends.
    void stream(const QByteArray &method, const QString &path, StreamedReply reply);
    // Answers every request that nothing above scripts (instead of a 404).
    void handleOthers(std::function<ScriptedReply(const RecordedRequest &)> handler);
    // Whether requests are kept for requests(); on by default. A server that
    // runs for long turns it off so that its memory stays bounded.
    void setRecording(bool on) { m_recording = on; }

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    // Every request but the GETs: the writes, without the reloads they cause.
    QList<RecordedRequest> writes() const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const RecordedRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    // Never reached: handleRequest answers every request.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    ScriptedReply replyFor(const RecordedRequest &request);
    static void startStream(QTcpSocket *socket, const StreamedReply &reply);

    using Key = QPair<QByteArray, QString>;
    std::map<Key, ScriptedReply> m_replies;
    std::map<Key, std::deque<ScriptedReply>> m_onceReplies;
    std::map<Key, std::function<ScriptedReply(const RecordedRequest &)>> m_handlers;
    std::function<ScriptedReply(const RecordedRequest &)> m_others;
    std::map<Key, StreamedReply> m_streams;
    QList<RecordedRequest> m_requests;
    bool m_recording = true;
    quint16 m_port = 0;
    qint64 m_maxRequestBytes = 0;
    int m_idleMs = 0;
};
