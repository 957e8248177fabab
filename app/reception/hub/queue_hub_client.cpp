#include "queue_hub_client.h"

#include "build_settings.h"
#include "net/delete_later.h"
#include "net/json_read.h"
#include "net/request_pipeline.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

namespace {

// One discovery: its own socket, its own wait. `finished` carries the hub's
// address, or an empty text when none answered; it is emitted once, from the
// event loop.
class HubDiscoveryProbe : public QObject
{
    Q_OBJECT
public:
    explicit HubDiscoveryProbe(HubDiscoveryOptions options)
        : m_options(std::move(options)),
          m_answers(m_socket, [this](const QNetworkDatagram &datagram) { readAnswer(datagram); })
    {
        m_wait.setSingleShot(true);
        m_wait.setTimerType(Qt::PreciseTimer);
        m_wait.setInterval(hubDiscoveryWait);
        connect(&m_wait, &QTimer::timeout, this, [this] { finish({}); });
        connect(&m_socket, &QUdpSocket::errorOccurred, this, [this] { finish({}); });
    }

    // False when the socket cannot be bound or the request cannot be sent.
    bool start()
    {
        if (!m_socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
            return false;
        const QByteArray request(queuehub::discoverRequest);
        if (m_socket.writeDatagram(request, m_options.broadcastAddress, m_options.port) != request.size())
            return false;
        m_wait.start();
        return true;
    }

signals:
    void finished(const QString &hubAddress);

private:
    void readAnswer(const QNetworkDatagram &datagram)
    {
        if (!m_done && datagram.isValid() && queuehub::saysText(datagram.data(), queuehub::discoverAnswer)
            && !isOwnAddress(datagram.senderAddress()))
            finish(QHostAddress(datagram.senderAddress().toIPv4Address()).toString());
    }

    bool isOwnAddress(const QHostAddress &sender) const
    {
        return std::any_of(m_options.ownAddresses.begin(), m_options.ownAddresses.end(), [&](const QHostAddress &own) {
            return own.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4);
        });
    }

    void finish(const QString &hubAddress)
    {
        if (m_done)
            return;
        m_done = true;
        m_wait.stop();
        m_socket.close();
        emit finished(hubAddress);
    }

    HubDiscoveryOptions m_options;
    QUdpSocket m_socket;
    queuehub::DatagramTurns m_answers;
    QTimer m_wait;
    bool m_done = false;
};

}  // namespace

QCoro::Task<std::optional<QString>> discoverQueueHub(HubDiscoveryOptions options)
{
    HubDiscoveryProbe probe(std::move(options));
    if (!probe.start())
        co_return std::nullopt;
    const QString hubAddress = co_await qCoro(&probe, &HubDiscoveryProbe::finished);
    if (hubAddress.isEmpty())
        co_return std::nullopt;
    co_return hubAddress;
}

QCoro::Task<std::optional<LiveQueueResult>> readHubLiveQueue(QString address, quint16 port)
{
    LaterPtr<QNetworkAccessManager> client(new QNetworkAccessManager);
    client->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The hub is on the local network: never reach it through a proxy.
    client->setProxy(QNetworkProxy::NoProxy);

    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(address);
    url.setPort(port);
    url.setPath(QString::fromLatin1(queuehub::liveQueuePath));
    QNetworkRequest request(url);
    // No byte for 2 s, while connecting or between bytes, aborts the read.
    request.setTransferTimeout(int(hubReadLimit.count()));
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Signed as the shared client signs a request without a body: the hub
    // serves signed reads only.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    request.setRawHeader("X-Timestamp", QByteArray::number(now));
    request.setRawHeader("X-Request-Signature", requestSignature(QByteArray(buildsettings::signingKey), now, {}));

    LaterPtr<QNetworkReply> reply(client->sendCustomRequest(request, "GET"));
    // The reply is taken in as it arrives, so that Qt buffers little of it
    // and a reply past the size limit is dropped before it is all in.
    reply->setReadBufferSize(64 * 1024);
    QByteArray bytes;
    QTimer wholeLimit;  // also the context of the handlers below: they end with this read
    wholeLimit.setSingleShot(true);
    QObject::connect(&wholeLimit, &QTimer::timeout, reply.get(), &QNetworkReply::abort);
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &wholeLimit, [&] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > hubReplyMaxBytes)
            reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &wholeLimit, [&] {
        bytes += reply->readAll();
        if (bytes.size() > hubReplyMaxBytes) {
            bytes.clear();
            reply->abort();
        }
    });
    wholeLimit.start(hubReadWholeLimit);
    co_await reply.get();
    if (reply->error() != QNetworkReply::NoError
        || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        co_return std::nullopt;
    bytes += reply->readAll();
    const Json body = readJson(bytes);
    if (!body.is_object() || body.value("status", Json()) != "success")
        co_return std::nullopt;
    try {
        co_return readLiveQueueResult(body.value("data", Json()), LiveQueueSource::hub);
    } catch (const std::invalid_argument &) {
        co_return std::nullopt;
    }
}

#include "queue_hub_client.moc"
