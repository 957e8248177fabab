/*
 * Reads a server-sent event stream over HTTP and hands it on line by line. Network chunks go
 * through EventStreamLineSplitter, which keeps an unfinished line until its end arrives, and each
 * whole line leaves as a line signal. A status outside 200 to 299 diverts the body into a capped
 * buffer that becomes the text of failed. One reply is current at a time: open aborts the previous
 * one, and the slots do nothing once m_reply is cleared.
 */
#include "radiology_narrative_stream.h"

#include <QCoro/QCoroSignal>

#include "net/api_error.h"
#include "net/error_messages.h"
#include "net/json_read.h"

namespace {
constexpr qsizetype maxErrorBodyBytes = 64 * 1024;
}

void EventStreamLineSplitter::take(QStringList &lines)
{
    // Decoded only when the line is whole, so a UTF-8 character split between two chunks comes out
    // intact.
    if (!m_overlong)
        lines.append(QString::fromUtf8(m_line));
    m_line.clear();
    m_overlong = false;
}

QStringList EventStreamLineSplitter::feed(const QByteArray &chunk)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < chunk.size(); ++i) {
        const char c = chunk.at(i);
        if (c != '\n' && c != '\r')
            continue;
        // In "a\r\nb" the CR already ended "a", so the LF right after it is skipped; otherwise an
        // empty line would appear. m_afterCr outlives the call, so this also works when the LF
        // opens the next chunk.
        if (c == '\n' && m_afterCr && i == start && m_line.isEmpty()) {
            // The LF of a CRLF whose CR ended the previous line.
            m_afterCr = false;
            start = i + 1;
            continue;
        }
        if (!m_overlong)
            m_line.append(chunk.constData() + start, i - start);
        take(lines);
        m_afterCr = c == '\r';
        start = i + 1;
    }
    if (start < chunk.size()) {
        m_afterCr = false;
        if (!m_overlong)
            m_line.append(chunk.constData() + start, chunk.size() - start);
        // An unfinished line that grows past the limit is dropped to bound memory. The flag
        // discards the rest of it until its line end, where take emits nothing and resets.
        if (m_line.size() > maxLineBytes) {
            m_line.clear();
            m_overlong = true;
        }
    }
    return lines;
}

QStringList EventStreamLineSplitter::finish()
{
    QStringList lines;
    // The last line may come without a line end.
    if (!m_line.isEmpty() || m_overlong)
        take(lines);
    m_afterCr = false;
    return lines;
}

NarrativeStream::NarrativeStream(QObject *parent) : QObject(parent)
{
    // A redirect is not followed, so a 302 counts as an error status below and the bearer token is
    // not sent on to its target.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QCoro::Task<bool> NarrativeStream::open(QUrl url, std::optional<QString> accessToken, bool isArabic)
{
    abort();
    m_isArabic = isArabic;
    m_splitter = {};
    m_errorStatus = false;
    m_errorBody.clear();
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/event-stream");
    if (accessToken && !accessToken->isEmpty())
        request.setRawHeader("Authorization", QByteArrayLiteral("Bearer ") + accessToken->toUtf8());
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Manual on both sides: stored cookies are not sent and received ones are not saved.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // A stream runs as long as the service writes: no transfer time-out.
    request.setTransferTimeout(0);
    QNetworkReply *reply = m_network.get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::readyRead, this, &NarrativeStream::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &NarrativeStream::finished);
    // Headers or the finish may come first, and the property on the reply lets only one of them
    // report the start. The queued call emits it from the event loop, after open has begun to wait
    // for it.
    auto signalStart = [this, reply] {
        if (!reply->property("started").toBool()) {
            reply->setProperty("started", true);
            QMetaObject::invokeMethod(this, &NarrativeStream::started, Qt::QueuedConnection);
        }
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, signalStart);
    connect(reply, &QNetworkReply::finished, this, signalStart);

    QPointer<QNetworkReply> watched(reply);
    co_await qCoro(this, &NarrativeStream::started);
    // Sending failed when no status came back (refused, no connection).
    co_return watched && watched->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

void NarrativeStream::abort()
{
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply.clear();
        // QNetworkReply::abort emits finished; disconnecting first keeps that from being taken for
        // a normal end.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void NarrativeStream::readAvailable()
{
    if (!m_reply)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299) {
        m_errorStatus = true;
        const QByteArray chunk = m_reply->readAll();
        // With 60 KiB stored, a 10 KiB chunk adds 4 KiB; once full, further data is read and
        // discarded.
        m_errorBody.append(chunk.left(maxErrorBodyBytes - m_errorBody.size()));
        return;
    }
    // A slot may abort the stream during this loop. The lines already split are still emitted, so
    // receivers must drop what they no longer want.
    for (const QString &text : m_splitter.feed(m_reply->readAll()))
        emit line(text);
}

void NarrativeStream::finished()
{
    QNetworkReply *reply = m_reply.data();
    if (!reply)
        return;
    // Collects what is left, and also marks an error status whose reply had no body and so never
    // signalled readyRead.
    readAvailable();
    m_reply.clear();
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_errorStatus) {
        ApiResponse response;
        response.status = status;
        const Json body = readJson(m_errorBody);
        // A body that is not JSON is wrapped as a JSON string, so the error mapping still receives
        // its text.
        response.body = body.is_discarded() ? Json(m_errorBody.toStdString()) : body;
        emit failed(mapErrorToMessage(ApiError(ApiError::Kind::badResponse, QStringLiteral("stream refused"), response),
                                      m_isArabic));
        return;
    }
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        emit failed(QString());
        return;
    }
    // Sent before ended, so a closing "[DONE]" without a line end is still handled as a line.
    for (const QString &text : m_splitter.finish())
        emit line(text);
    emit ended();
}
