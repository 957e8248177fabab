#include "http_exchange.h"

#include "delete_later.h"
#include "json_read.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <memory>

#include <QCoro/QCoroNetworkReply>

namespace {
// Watches one reply and aborts it when a limit runs out.
class ReplyLimits : public QObject
{
public:
    ReplyLimits(QNetworkReply *reply, const ApiTimeouts &limits, bool hasBody) : m_reply(reply), m_hasBody(hasBody)
    {
        m_connect.setSingleShot(true);
        m_connect.setInterval(limits.connect);
        m_receive.setSingleShot(true);
        m_receive.setInterval(limits.receive);
        connect(&m_connect, &QTimer::timeout, this, [this] { expire(ApiError::Kind::connectTimeout); });
        connect(&m_receive, &QTimer::timeout, this, [this] { expire(ApiError::Kind::receiveTimeout); });

        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
            if (!m_connected)
                m_connect.start();
        });
        connect(reply, &QNetworkReply::encrypted, this, [this] { connectionUp(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            connectionUp();
            if (total >= 0 && sent >= total)
                uploadDone();
        });
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            connectionUp();
            if (!m_hasBody)
                uploadDone();
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            connectionUp();
            uploadDone();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] { received(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { received(); });
        // A reply deleted with its manager (a client dropped while the request
        // waits) never finishes: its limits stop with it.
        connect(reply, &QObject::destroyed, this, [this] {
            m_connect.stop();
            m_receive.stop();
        });
    }

    std::optional<ApiError::Kind> expired() const { return m_expired; }

private:
    void connectionUp()
    {
        m_connected = true;
        m_connect.stop();
    }
    void uploadDone()
    {
        if (m_uploaded)
            return;
        m_uploaded = true;
        m_receive.start();
    }
    void received()
    {
        if (m_uploaded)
            m_receive.start();
    }
    void expire(ApiError::Kind kind)
    {
        if (m_expired)
            return;
        m_expired = kind;
        if (m_reply)
            m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    bool m_hasBody;
    QTimer m_connect;
    QTimer m_receive;
    bool m_connected = false;
    bool m_uploaded = false;
    std::optional<ApiError::Kind> m_expired;
};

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
    if (error == QNetworkReply::OperationCanceledError)
        return ApiError::Kind::cancelled;
    if (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied)
        return ApiError::Kind::connectionError;  // connection and proxy failures
    return ApiError::Kind::unknown;
}

QString limitMessage(ApiError::Kind kind, const ApiTimeouts &limits)
{
    if (kind == ApiError::Kind::connectTimeout)
        return QStringLiteral("The connection was not made within %1 ms and the request was aborted.")
            .arg(limits.connect.count());
    return QStringLiteral("No reply data arrived within %1 ms and the request was aborted.")
        .arg(limits.receive.count());
}
}

QCoro::Task<ApiResponse> exchange(QNetworkAccessManager &network, HttpExchange request,
                                  std::optional<ApiTimeouts> limits)
{
    QNetworkRequest outgoing(request.url);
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
        form.release()->setParent(reply.get());
        hasBody = true;
    } else if (request.body) {
        reply.reset(network.sendCustomRequest(outgoing, request.method, *request.body));
        hasBody = !request.body->isEmpty();
    } else {
        reply.reset(network.sendCustomRequest(outgoing, request.method, static_cast<QIODevice *>(nullptr)));
    }

    std::unique_ptr<ReplyLimits> watch;
    if (limits)
        watch = std::make_unique<ReplyLimits>(reply.get(), *limits, hasBody);

    if (!reply->isFinished())
        co_await qCoro(reply.get()).waitForFinished();

    if (watch && watch->expired())
        throw ApiError(*watch->expired(), limitMessage(*watch->expired(), *limits));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw ApiError(kindOfNetworkError(reply->error()), reply->errorString());

    ApiResponse response{status.toInt(), reply->rawHeaderPairs(), {}, {}};
    const bool succeeded = response.status >= 200 && response.status <= 299;
    if (succeeded && request.replyForm == ReplyForm::text)
        response.text = reply->readAll();
    else
        response.body = decodeBody(reply->readAll());
    if (!succeeded)
        throw ApiError(ApiError::Kind::badResponse,
                       QStringLiteral("The request failed with status code %1.").arg(response.status),
                       std::move(response));
    co_return response;
}
