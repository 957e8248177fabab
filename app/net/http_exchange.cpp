/*
 * Sends one HTTP request and returns its reply as an ApiResponse or throws an ApiError. exchange
 * builds the request, puts a ReplyWatch on the reply before it first suspends, and waits for the
 * end. The watch gathers the body and holds the timers; its own failure is asked for first, then
 * the status is read, and the body is taken last. A status outside 200 to 299 is thrown with the
 * decoded reply attached.
 */
#include "http_exchange.h"

#include "delete_later.h"
#include "json_read.h"
#include "reply_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <utility>

#include <QCoro/QCoroNetworkReply>

namespace {
// Watches one reply, takes its body as it arrives (into one buffer, so the
// whole body is never held twice), and aborts it when a time limit runs out
// or the body (as decompressed) passes its size limit, so a reply that never
// ends costs no more than the limit and what one read brings.
class ReplyWatch : public QObject
{
public:
    // Without limits no timer ever starts, but the size limit still holds. Signals move the watch
    // through its phases: connecting starts the connect timer, the end of the upload starts the
    // receive timer and the deadline, and arriving data restarts the receive timer alone.
    ReplyWatch(QNetworkReply *reply, const std::optional<ApiTimeouts> &limits, qint64 maxBytes, bool hasBody)
        : m_reply(reply), m_maxBytes(maxBytes), m_hasBody(hasBody)
    {
        if (limits) {
            m_timed = true;
            const auto expireAfter = [this](QTimer &timer, std::chrono::milliseconds interval, ApiError::Kind kind,
                                            const QString &message) {
                timer.setSingleShot(true);
                timer.setInterval(interval);
                connect(&timer, &QTimer::timeout, this, [this, kind, message] { fail(ApiError(kind, message)); });
            };
            expireAfter(m_connect, limits->connect, ApiError::Kind::connectTimeout,
                        QStringLiteral("The connection was not made within %1 ms and the request was aborted.")
                            .arg(limits->connect.count()));
            expireAfter(m_receive, limits->receive, ApiError::Kind::receiveTimeout,
                        QStringLiteral("No reply data arrived within %1 ms and the request was aborted.")
                            .arg(limits->receive.count()));
            expireAfter(m_deadline, limits->deadline, ApiError::Kind::receiveTimeout,
                        QStringLiteral("The reply did not arrive whole within %1 ms and the request was aborted.")
                            .arg(limits->deadline.count()));
        }

        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
            if (m_timed && !m_connected)
                m_connect.start();
        });
        connect(reply, &QNetworkReply::encrypted, this, [this] { connectionUp(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            connectionUp();
            // Qt gives a total of -1 when the size is unknown; the upload then counts as done once
            // the reply's headers arrive.
            if (total >= 0 && sent >= total)
                uploadDone();
        });
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            connectionUp();
            // A request with a body waits for uploadProgress or the reply's headers instead, so a
            // slow upload does not use up the receive limit.
            if (!m_hasBody)
                uploadDone();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            connectionUp();
            uploadDone();
            // Stops a reply as soon as its headers announce too much. A missing length reads as 0
            // and passes, which is why take also counts the bytes that really came.
            checkSize(m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            received();
            take();
        });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { received(); });
        // A reply deleted with its manager (a client dropped while the request
        // waits) never finishes: its limits stop with it.
        connect(reply, &QObject::destroyed, this, [this] { stopTimers(); });
    }

    // Once the reply has finished: takes what is left of its body and gives
    // the failure that ended it (none when it ended on its own).
    const std::optional<ApiError> &finish()
    {
        // This last read can itself pass the size limit, so it must come before the failure is
        // returned.
        take();
        return m_failure;
    }
    QByteArray takeBody() { return std::exchange(m_body, {}); }

private:
    void connectionUp()
    {
        m_connected = true;
        m_connect.stop();
    }
    void uploadDone()
    {
        // Several signals lead here, and only the first may start the deadline. Without limits
        // m_uploaded stays false, which also keeps received from starting a timer that has no
        // interval.
        if (m_uploaded || !m_timed)
            return;
        m_uploaded = true;
        m_receive.start();
        m_deadline.start();
    }
    void received()
    {
        // Starting a running timer begins its interval anew, so this limit measures the gap
        // between arrivals. With a receive limit of 10 s and a deadline of 60 s, a reply bringing
        // bytes every 9 s is ended by the deadline.
        if (m_uploaded)
            m_receive.start();
    }
    void stopTimers()
    {
        m_connect.stop();
        m_receive.stop();
        m_deadline.stop();
    }
    void take()
    {
        if (m_failure || !m_reply)
            return;
        m_body += m_reply->readAll();
        checkSize(m_body.size());
    }
    void checkSize(qint64 bytes)
    {
        // A body of exactly the limit passes. With a limit of 100, 60 bytes held and 50 more
        // arriving make 110 and end the reply.
        if (bytes > m_maxBytes)
            fail(ApiError(ApiError::Kind::badResponse,
                          QStringLiteral("The reply passed its limit of %1 bytes and was aborted.").arg(m_maxBytes)));
    }
    void fail(ApiError failure)
    {
        if (m_failure)
            return;
        // The first failure is kept and is stored before the abort, because abort finishes the
        // reply and can resume the waiting coroutine before it returns. For the same reason
        // nothing follows the abort.
        m_failure = std::move(failure);
        stopTimers();
        if (m_reply)
            m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    qint64 m_maxBytes;
    bool m_hasBody;
    bool m_timed = false;
    QTimer m_connect;
    QTimer m_receive;
    QTimer m_deadline;
    bool m_connected = false;
    bool m_uploaded = false;
    std::optional<ApiError> m_failure;
    QByteArray m_body;
};

// A quote would end the quoted value and a line break would end the header line, so a"b becomes
// a%22b and line breaks are dropped.
QByteArray dispositionValue(const QString &text)
{
    QByteArray value = text.toUtf8();
    value.replace('"', "%22").replace('\r', "").replace('\n', "");
    return value;
}

std::unique_ptr<QHttpMultiPart> buildForm(const MultipartForm &form)
{
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto &field : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"") + dispositionValue(field.name) + '"');
        part.setBody(field.value.toUtf8());
        multipart->append(part);
    }
    static const QMimeDatabase mimeTypes;
    for (const auto &file : form.files) {
        // The part does not own its device and reads it during the upload, so the form is made the
        // file's parent. If a later file cannot be opened, the throw frees the form and the files
        // opened so far, and nothing has been sent.
        auto *device = new QFile(file.filePath, multipart.get());
        if (!device->open(QIODevice::ReadOnly))
            throw ApiError(ApiError::Kind::unknown,
                           QStringLiteral("The file %1 could not be read.").arg(QFileInfo(file.filePath).fileName()));
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=\"") + dispositionValue(file.name) + "\"; filename=\""
                           + dispositionValue(QFileInfo(file.filePath).fileName()) + '"');
        part.setHeader(QNetworkRequest::ContentTypeHeader, mimeTypes.mimeTypeForFile(file.filePath).name());
        part.setBodyDevice(device);
        multipart->append(part);
    }
    return multipart;
}

// An empty body becomes null. Text that is not JSON is kept as a JSON string, so an HTML error
// page still reaches the caller; going through QString replaces invalid UTF-8, which dump would
// refuse by default.
Json decodeBody(const QByteArray &raw)
{
    if (raw.isEmpty())
        return nullptr;
    Json decoded = readJson(raw);
    if (decoded.is_discarded())
        return QString::fromUtf8(raw).toStdString();
    return decoded;
}

ApiError::Kind kindOfNetworkError(QNetworkReply::NetworkError error)
{
    // OperationCanceledError lies inside the range tested next, so it has to be picked out first.
    if (error == QNetworkReply::OperationCanceledError)
        return ApiError::Kind::cancelled;
    if (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        return ApiError::Kind::connectionError;  // connection and proxy failures
    return ApiError::Kind::unknown;
}
}

QCoro::Task<ApiResponse> exchange(QNetworkAccessManager &network, HttpExchange request,
                                  std::optional<ApiTimeouts> limits)
{
    QNetworkRequest outgoing(request.url);
    // Qt neither sends nor stores cookies by itself here and follows no redirect: a 302 comes back
    // as a reply and is thrown as badResponse.
    outgoing.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    outgoing.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    outgoing.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    outgoing.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    for (const auto &[name, value] : request.headers)
        outgoing.setRawHeader(name, value);

    LaterPtr<QNetworkReply> reply;
    bool hasBody = false;
    if (request.form) {
        std::unique_ptr<QHttpMultiPart> form = buildForm(*request.form);
        reply.reset(network.sendCustomRequest(outgoing, request.method, form.get()));
        // The form is read while it uploads, so it must live as long as the reply. It becomes the
        // reply's child only after the send, as there is no reply to own it before.
        form.release()->setParent(reply.get());
        hasBody = true;
    } else if (request.body) {
        reply.reset(network.sendCustomRequest(outgoing, request.method, *request.body));
        hasBody = !request.body->isEmpty();
    } else {
        reply.reset(network.sendCustomRequest(outgoing, request.method, static_cast<QIODevice *>(nullptr)));
    }

    // Declared after the reply, so it is destroyed before the reply is released.
    ReplyWatch watch(reply.get(), limits, request.maxReplyBytes, hasBody);

    if (!reply->isFinished())
        co_await qCoro(reply.get()).waitForFinished();

    // Must come before the status check: a reply aborted for its size may already carry status
    // 200, and its cut body would pass for a success.
    if (const auto &failure = watch.finish())
        throw *failure;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer came, so the network error decides the kind. A 404 has a
    // status and goes on to the throw below with its body.
    if (!status.isValid())
        throw ApiError(kindOfNetworkError(reply->error()), reply->errorString());

    ApiResponse response{status.toInt(), reply->rawHeaderPairs(), {}, {}};
    const bool succeeded = response.status >= 200 && response.status <= 299;
    // Only a successful reply is left as raw text. A failed one is decoded even when text was
    // asked for, so the server's message can be read from it.
    if (succeeded && request.replyForm == ReplyForm::text)
        response.text = watch.takeBody();
    else
        response.body = co_await readReply(watch.takeBody(), decodeBody);
    if (!succeeded)
        throw ApiError(ApiError::Kind::badResponse,
                       QStringLiteral("The request failed with status code %1.").arg(response.status),
                       std::move(response));
    co_return response;
}
