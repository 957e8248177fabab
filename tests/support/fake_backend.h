// A scripted HTTP backend on 127.0.0.1 with an ephemeral port. Each test
// scripts the replies it needs per method and path and then asserts on the
// recorded requests.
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
    QByteArray method;          // "GET", "POST", ...
    QString path;               // "/api/profile/"
    QByteArray rawQuery;        // as sent, still percent-encoded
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

class FakeBackend : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit FakeBackend(QObject *parent = nullptr);

    // Listens on 127.0.0.1 with a free port; false when that fails.
    bool start();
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

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const RecordedRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    // Never reached: handleRequest answers every request.
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    ScriptedReply replyFor(const RecordedRequest &request);

    using Key = QPair<QByteArray, QString>;
    std::map<Key, ScriptedReply> m_replies;
    std::map<Key, std::deque<ScriptedReply>> m_onceReplies;
    std::map<Key, std::function<ScriptedReply(const RecordedRequest &)>> m_handlers;
    QList<RecordedRequest> m_requests;
    quint16 m_port = 0;
};
