/*
 * Serves the day's queue to other front desks on the LAN over HTTP, with patient names shortened
 * and phones masked, and answers their UDP discovery datagrams. A request for the queue reads the
 * cache afresh through the reader given to `setLiveQueueCacheReader`, sorts its rows by status,
 * copies the listed keys of each and replies with JSON. `startQueueHub` opens the HTTP listener
 * first and the discovery socket second; `stopQueueHub` closes both, after which the hub can be
 * started again. The plain pointer `m_listener` refers to an object the HTTP server owns, so it is
 * valid only while that server lives.
 */
#include "lan_queue_hub.h"

#include "net/json_read.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUdpSocket>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace {

// Many front desks may poll at once: keep more connections waiting than the
// default backlog of 50.
constexpr int listenBacklog = 1024;

// Keys are matched exactly, and these values are copied unchanged. Apart from `patient`, which is
// handled on its own, a key in none of the three lists is dropped, so a new field of the cached
// rows stays unserved until it is named here.
constexpr std::array<std::string_view, 14> servedKeys = {
    "status", "queue_number", "doctor_name", "dentist_name", "time_slot", "time", "appointment_id",
    "id", "patient_id", "is_vip", "is_vip_queue", "gender", "allergies", "chronic_conditions"};
constexpr std::array<std::string_view, 3> nameKeys = {"full_name", "name", "patient_name"};
constexpr std::array<std::string_view, 4> phoneKeys = {"phone", "phone_number", "patient_phone", "mobile"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N> &keys, const std::string &key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const char *const maskedPhone = "MASKED";

// Copies the keys a served row (or its patient object) may carry. A null
// name or phone stays null: it identifies nobody, and a reader then falls
// back to the next key as it would have.
void copyServedKeys(const Json &from, Json &to)
{
    for (const auto &[key, value] : from.items()) {
        if (isOneOf(servedKeys, key))
            to[key] = value;
        else if (isOneOf(nameKeys, key))
            to[key] = value.is_null() ? value : Json(shortenPatientName(jsonText(value)).toStdString());
        else if (isOneOf(phoneKeys, key))
            to[key] = value.is_null() ? value : Json(maskedPhone);
    }
}

Json anonymizePatient(const Json &patient)
{
    Json served = Json::object();
    // Copied first, then overwritten: a null `full_name` or `phone` taken over here must not
    // outlast the two assignments below.
    copyServedKeys(patient, served);
    // The card always shows a name and a phone, masked when the row had none.
    served["full_name"] = shortenPatientName(textOf(patient, {"full_name"})).toStdString();
    served["phone"] = maskedPhone;
    return served;
}

std::string rowStatus(const Json &row)
{
    const auto it = row.find("status");
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void writeHubReply(QHttpServerResponder &responder, const QByteArray &body, QHttpServerResponder::StatusCode status)
{
    responder.write(body,
                    {{"Content-Type", "application/json; charset=utf-8"},
                     {"Access-Control-Allow-Origin", "*"},
                     {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"}},
                    status);
}

// Replaces invalid UTF-8 in the message: a strict dump would throw, and this also runs inside the
// catch block of `handleQueueHubRequest`, where a second exception would leave the handler.
QByteArray errorBody(const std::string &message)
{
    const Json body = {{"status", "error"}, {"message", message}};
    return QByteArray::fromStdString(body.dump(-1, ' ', false, Json::error_handler_t::replace));
}

} // namespace

Json anonymizeQueueEntry(const Json &row)
{
    if (!row.is_object())
        throw std::invalid_argument("a queue row is not an object");
    Json served = Json::object();
    copyServedKeys(row, served);
    if (const auto patient = row.find("patient"); patient != row.end()) {
        // A bare patient id (or null) is served as it is; any other value may
        // hold anything and is left out.
        if (patient->is_object())
            served["patient"] = anonymizePatient(*patient);
        else if (patient->is_null() || patient->is_number() || patient->is_string())
            served["patient"] = *patient;
    }
    return served;
}

QString shortenPatientName(const std::optional<QString> &name)
{
    if (!name || name->isEmpty())
        return QStringLiteral("مريض");
    const QString trimmed = name->trimmed();
    // Split at any blank, not only the plain space: a name joined by a tab or
    // a no-break space must not be served whole.
    static const QRegularExpression blank(QStringLiteral("\\s"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList parts = trimmed.split(blank);
    if (parts.size() < 2)
        return trimmed;
    const QString &last = parts.last();
    // The first character, not half of a surrogate pair.
    const qsizetype initialLength = last.size() > 1 && last.at(0).isHighSurrogate() ? 2 : 1;
    // "Mona Adel Samir" splits into three parts and gives "Mona S."; middle names are dropped. A
    // doubled blank only adds an empty middle part, which is dropped too.
    return parts.first() + u' ' + last.left(initialLength) + u'.';
}

Json buildHubLiveQueueBody(const std::optional<Json> &liveQueueCache)
{
    Json current = Json::array();
    Json waiting = Json::array();
    int total = 0;
    if (liveQueueCache && liveQueueCache->is_object()) {
        for (const char *list : {"current", "waiting"}) {
            const auto rows = liveQueueCache->find(list);
            if (rows == liveQueueCache->end() || !rows->is_array())
                continue;
            for (const Json &row : *rows) {
                if (!row.is_object())
                    continue;
                // Counted before the status is looked at, and the status, not the list a row came
                // from, decides where it is served. With with_doctor and done under `current`, and
                // waiting, scheduled and with_doctor under `waiting`, the reply holds two current
                // rows, two waiting rows and a total of 5.
                ++total;
                const auto status = rowStatus(row);
                if (status == "with_doctor")
                    current.push_back(anonymizeQueueEntry(row));
                else if (status == "waiting" || status == "scheduled")
                    waiting.push_back(anonymizeQueueEntry(row));
            }
        }
    }
    Json body = Json::object();
    body["status"] = "success";
    body["message"] = "Local LAN Queue State (Anonymized)";
    body["data"] = {{"current", std::move(current)}, {"waiting", std::move(waiting)}, {"total", total}};
    return body;
}

LanQueueHub::LanQueueHub(QueueHubEndpoints endpoints) : m_endpoints(std::move(endpoints)) {}

LanQueueHub::~LanQueueHub()
{
    stopQueueHub();
}

void LanQueueHub::setLiveQueueCacheReader(LiveQueueCacheReader reader)
{
    m_readLiveQueueCache = std::move(reader);
}

void LanQueueHub::startQueueHub()
{
    if (m_isRunning)
        return;
    auto server = std::make_unique<QHttpServer>();
    auto listener = std::make_unique<QTcpServer>();
    listener->setListenBacklogSize(listenBacklog);
    // On failure the unique pointers free what was made and `m_isRunning` stays false, so a later
    // start tries again.
    if (!listener->listen(m_endpoints.bindAddress, m_endpoints.httpPort))
        return;
    m_listener = listener.get();
    // The HTTP server takes ownership of the listener, hence `release`; `m_listener` is kept only
    // to ask for the port and to close it.
    server->bind(listener.release());
    const auto handle = [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handleQueueHubRequest(request, std::move(responder));
    };
    server->route(QString::fromLatin1(queuehub::liveQueuePath), handle);
    server->route(QString::fromLatin1(queuehub::liveQueuePath) + u'/', handle);
    // Paths without a route go to the same function, so they too are answered with its JSON error
    // and shared headers.
    server->setMissingHandler(handle);
    m_hubServer = std::move(server);
    // Set before the discovery bind: when that port cannot be bound, the hub still serves HTTP and
    // `discoveryPort` gives 0.
    m_isRunning = true;

    // Qt allows broadcast on every UDP socket it makes.
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(m_endpoints.bindAddress, m_endpoints.discoveryPort))
        return;
    connect(socket.get(), &QUdpSocket::readyRead, this, &LanQueueHub::answerHubDiscovery);
    m_discoverySocket = std::move(socket);
}

void LanQueueHub::stopQueueHub()
{
    if (m_listener)
        m_listener->close();
    // Cleared before the server is reset, since the server deletes the listener along with itself.
    m_listener = nullptr;
    m_hubServer.reset();
    if (m_discoverySocket)
        m_discoverySocket->close();
    m_discoverySocket.reset();
    m_isRunning = false;
}

quint16 LanQueueHub::httpPort() const
{
    // The port really bound, which matters when the endpoint asks for port 0 and the system picks
    // one; 0 while not listening.
    return m_listener ? m_listener->serverPort() : 0;
}

quint16 LanQueueHub::discoveryPort() const
{
    return m_discoverySocket ? m_discoverySocket->localPort() : 0;
}

void LanQueueHub::answerHubDiscovery()
{
    // One read event may stand for a whole burst of datagrams.
    while (m_discoverySocket && m_discoverySocket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_discoverySocket->receiveDatagram();
        if (!datagram.isValid() || !queuehub::saysText(datagram.data(), queuehub::discoverRequest))
            continue;
        m_discoverySocket->writeDatagram(QByteArray(queuehub::discoverAnswer), datagram.senderAddress(),
                                         quint16(datagram.senderPort()));
    }
}

void LanQueueHub::handleQueueHubRequest(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    using Status = QHttpServerResponder::StatusCode;
    // A browser's preflight request is answered before the path is checked, with an empty body:
    // the headers are what it needs.
    if (request.method() == QHttpServerRequest::Method::Options) {
        writeHubReply(responder, {}, Status::Ok);
        return;
    }
    const QString path = request.url().path();
    const QString liveQueue = QString::fromLatin1(queuehub::liveQueuePath);
    if (path != liveQueue && path != liveQueue + u'/') {
        writeHubReply(responder, errorBody("Not found"), Status::NotFound);
        return;
    }
    try {
        const std::optional<Json> cache = m_readLiveQueueCache ? m_readLiveQueueCache() : std::nullopt;
        // The body is built and dumped before anything is written, so when the row handling or the
        // dump throws (on invalid UTF-8, for one), the responder is still unused and can carry the
        // error reply.
        writeHubReply(responder, QByteArray::fromStdString(buildHubLiveQueueBody(cache).dump()), Status::Ok);
    } catch (const std::exception &failure) {
        writeHubReply(responder, errorBody(failure.what()), Status::InternalServerError);
    }
}
