/*
 * Answers requests from memory by turning each outgoing one back into a RecordedRequest and
 * looking up the key made of its method, path and query. hold() fills the table under the same
 * key, so a match depends on both sides spelling these parts alike. A miss calls the answer
 * function at once and is counted. Either way the caller gets a HeldReply, which already carries
 * its whole body and signals its end later.
 */
#include "held_network.h"

#include <QNetworkReply>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {
// Headers and body stay out of the key, so two POSTs that differ only in body share one held
// reply. The '?' is there even without a query: GET on /items gives "GET /items?".
QByteArray keyOf(const RecordedRequest &request)
{
    return request.method + ' ' + request.path.toUtf8() + '?' + request.rawQuery;
}

// A reply whose status, headers and body are known when it is made. It
// announces its headers, its data and its end together on the event loop's
// next pass, as a reply read in one piece from a socket does.
class HeldReply : public QNetworkReply
{
public:
    HeldReply(QNetworkAccessManager::Operation operation, const QNetworkRequest &request, const ScriptedReply &reply,
              QObject *parent)
        : QNetworkReply(parent), m_body(reply.body)
    {
        setOperation(operation);
        setRequest(request);
        setUrl(request.url());
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, reply.status);
        bool hasContentType = false;
        for (const auto &[name, value] : reply.headers) {
            hasContentType |= name.compare("Content-Type", Qt::CaseInsensitive) == 0;
            setRawHeader(name, value);
        }
        if (!hasContentType)
            setRawHeader("Content-Type", "application/json");
        // Set after the scripted headers, so it replaces a scripted length with the body's real
        // size.
        setRawHeader("Content-Length", QByteArray::number(m_body.size()));
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        // Queued, so the caller can connect to the signals after it receives the reply; deleting
        // the reply first drops the call.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // An abort before this pass has already emitted finished(), which must not come
                // twice.
                if (isFinished())
                    return;
                emit metaDataChanged();
                emit downloadProgress(m_body.size(), m_body.size());
                emit readyRead();
                setFinished(true);
                emit finished();
            },
            Qt::QueuedConnection);
    }

    void abort() override
    {
        if (isFinished())
            return;
        setError(OperationCanceledError, QStringLiteral("Operation canceled"));
        setFinished(true);
        emit errorOccurred(OperationCanceledError);
        emit finished();
    }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_body.size() - m_read + QNetworkReply::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // With 10 bytes held and 8 read, a request for 4 copies 2; the next gets 0 until the reply
        // is finished, then -1 for the end.
        const qint64 count = std::min<qint64>(maxSize, m_body.size() - m_read);
        if (count <= 0)
            return isFinished() ? -1 : 0;
        std::memcpy(data, m_body.constData() + m_read, count);
        m_read += count;
        return count;
    }

private:
    QByteArray m_body;
    qint64 m_read = 0;
};

QByteArray verbOf(QNetworkAccessManager::Operation operation, const QNetworkRequest &request)
{
    switch (operation) {
    case QNetworkAccessManager::HeadOperation:
        return "HEAD";
    case QNetworkAccessManager::GetOperation:
        return "GET";
    case QNetworkAccessManager::PutOperation:
        return "PUT";
    case QNetworkAccessManager::PostOperation:
        return "POST";
    case QNetworkAccessManager::DeleteOperation:
        return "DELETE";
    default:
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}
}

void HeldNetwork::hold(const RecordedRequest &request)
{
    // Holding the same key again replaces the earlier reply.
    m_held.insert(keyOf(request), m_answer(request));
}

QNetworkReply *HeldNetwork::createRequest(Operation operation, const QNetworkRequest &request, QIODevice *outgoingData)
{
    RecordedRequest recorded;
    recorded.method = verbOf(operation, request);
    // path() decodes percent escapes while the query stays encoded, so requests given to hold()
    // need the same forms.
    recorded.path = request.url().path();
    recorded.rawQuery = request.url().query(QUrl::FullyEncoded).toUtf8();
    for (const QByteArray &name : request.rawHeaderList())
        recorded.headers.append({name, request.rawHeader(name)});
    if (outgoingData)
        recorded.body = outgoingData->readAll();
    const auto held = m_held.constFind(keyOf(recorded));
    if (held != m_held.cend())
        return new HeldReply(operation, request, *held, this);
    ++m_unheld;
    return new HeldReply(operation, request, m_answer(recorded), this);
}
