#include "lan_queue_hub.h"

#include "build_settings.h"
#include "net/json_read.h"
#include "net/request_pipeline.h"
#include "queue_entry.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {

// Many front desks may poll at once: keep more connections waiting than the
// default backlog of 50.
constexpr int listenBacklog = 1024;

// Allergies are served for the board's safety mark; no desk draws a chronic
// condition from a hub row, so none leaves the machine.
constexpr std::array<std::string_view, 13> servedKeys = {
    "status", "queue_number", "doctor_name", "dentist_name", "time_slot", "time",     "appointment_id",
    "id",     "patient_id",   "is_vip",      "is_vip_queue", "gender",    "allergies"};
constexpr std::array<std::string_view, 3> nameKeys = {"full_name", "name", "patient_name"};
constexpr std::array<std::string_view, 4> phoneKeys = {"phone", "phone_number", "patient_phone", "mobile"};

template <std::size_t N>
bool isOneOf(const std::array<std::string_view, N> &keys, const std::string &key)
{
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

const char *const maskedPhone = "MASKED";

// A read's time may differ from this machine's clock by this much.
constexpr qint64 readClockSkewMs = 5 * 60 * 1000;
// Milliseconds since the epoch in at most 18 digits, so that they fit.
constexpr qsizetype maxTimestampDigits = 18;
// One discovery answered per sender address in this time.
constexpr std::chrono::seconds discoveryAnswerInterval{1};
// Senders remembered at most; while this many were answered within the last
// second, a new sender waits for the next.
constexpr qsizetype maxDiscoverySenders = 4096;

// A read signed as the shared client signs its writes: X-Timestamp in
// milliseconds within 5 minutes of this machine's clock, and
// X-Request-Signature over it and an empty body under the build's key.
bool isSignedRead(const HubHttpRequest &request, const QByteArray &signingKey, qint64 nowMs)
{
    const QByteArray &timestamp = request.timestamp;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (timestamp.isEmpty() || timestamp.size() > maxTimestampDigits
        || !std::all_of(timestamp.begin(), timestamp.end(), isDigit))
        return false;
    const qint64 sentAt = timestamp.toLongLong();
    if (std::llabs(nowMs - sentAt) > readClockSkewMs)
        return false;
    return requestSignatureHolds(signingKey, sentAt, {}, request.signature);
}

// A list or an object under a served key may hold anything (names, phones,
// ids of other records): only single values leave the hub.
bool isSingleValue(const Json &value)
{
    return value.is_null() || value.is_number() || value.is_string() || value.is_boolean();
}

// A name is a text, or a number read as one; anything else is no name.
std::optional<QString> nameText(const Json &value)
{
    if (value.is_string() || value.is_number())
        return jsonText(value);
    return std::nullopt;
}

// Copies the keys a served row (or its patient object) may carry. A null
// name or phone stays null: it identifies nobody, and a reader then falls
// back to the next key as it would have.
void copyServedKeys(const Json &from, Json &to)
{
    for (const auto &[key, value] : from.items()) {
        if (isOneOf(servedKeys, key)) {
            if (isSingleValue(value))
                to[key] = value;
        } else if (isOneOf(nameKeys, key)) {
            if (value.is_null())
                to[key] = value;
            else if (const auto name = nameText(value))
                to[key] = shortenPatientName(name).toStdString();
        } else if (isOneOf(phoneKeys, key)) {
            to[key] = value.is_null() ? value : Json(maskedPhone);
        }
    }
}

Json anonymizePatient(const Json &patient)
{
    Json served = Json::object();
    copyServedKeys(patient, served);
    // The card always shows a name and a phone, masked when the row had none.
    const auto fullName = served.find("full_name");
    if (fullName == served.end() || fullName->is_null())
        served["full_name"] = shortenPatientName(std::nullopt).toStdString();
    served["phone"] = maskedPhone;
    return served;
}

// A bare patient id is served as it is; a text is an id only when it reads
// as an integer, and otherwise is taken for a name.
std::optional<Json> servedPatient(const Json &patient)
{
    if (patient.is_object())
        return anonymizePatient(patient);
    if (patient.is_null() || patient.is_number())
        return patient;
    if (patient.is_string()) {
        const QString text = QString::fromStdString(patient.get<std::string>());
        if (readQueueInteger(text))
            return patient;
        return Json(shortenPatientName(text).toStdString());
    }
    return std::nullopt;
}

std::string rowStatus(const Json &row)
{
    const auto it = row.find("status");
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Json anonymizeQueueEntry(const Json &row)
{
    if (!row.is_object())
        throw std::invalid_argument("a queue row is not an object");
    Json served = Json::object();
    copyServedKeys(row, served);
    if (const auto patient = row.find("patient"); patient != row.end()) {
        if (auto value = servedPatient(*patient))
            served["patient"] = std::move(*value);
    }
    return served;
}

QString shortenPatientName(const std::optional<QString> &name)
{
    if (!name || name->isEmpty())
        return QStringLiteral("مريض");
    const QString trimmed = name->trimmed();
    // Words end at any blank, not only the plain space: a name joined by a
    // tab or a no-break space must not be served whole.
    const qsizetype length = trimmed.size();
    qsizetype firstEnd = 0;
    while (firstEnd < length && !trimmed.at(firstEnd).isSpace())
        ++firstEnd;
    if (firstEnd == length)
        return trimmed;
    qsizetype lastStart = length;
    while (!trimmed.at(lastStart - 1).isSpace())
        --lastStart;
    // The first character, not half of a surrogate pair.
    const qsizetype initialLength = lastStart + 1 < length && trimmed.at(lastStart).isHighSurrogate() ? 2 : 1;
    QString shortened;
    shortened.reserve(firstEnd + 2 + initialLength);
    shortened.append(QStringView(trimmed).first(firstEnd));
    shortened.append(u' ');
    shortened.append(QStringView(trimmed).sliced(lastStart, initialLength));
    shortened.append(u'.');
    return shortened;
}

Json buildHubLiveQueueBody(const Json *liveQueueCache)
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

LanQueueHub::LanQueueHub(QueueHubEndpoints endpoints, HubServerLimits limits)
    : m_endpoints(std::move(endpoints)), m_limits(limits), m_signingKey(buildsettings::signingKey)
{
}

LanQueueHub::~LanQueueHub()
{
    stopQueueHub();
}

void LanQueueHub::setLiveQueueCacheReader(LiveQueueCacheReader reader)
{
    m_readLiveQueueCache = std::move(reader);
    m_servedRevision.reset();
}

void LanQueueHub::startQueueHub()
{
    if (m_isRunning)
        return;
    auto server = std::make_unique<HubHttpServer>(
        [this](const HubHttpRequest &request) { return handleQueueHubRequest(request); }, m_limits);
    if (!server->listen(m_endpoints.bindAddress, m_endpoints.httpPort, listenBacklog))
        return;
    m_hubServer = std::move(server);
    m_isRunning = true;

    // Qt allows broadcast on every UDP socket it makes.
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(m_endpoints.bindAddress, m_endpoints.discoveryPort))
        return;
    m_discoveryTurns = std::make_unique<queuehub::DatagramTurns>(
        *socket, [this](const QNetworkDatagram &datagram) { answerHubDiscovery(datagram); });
    m_discoverySocket = std::move(socket);
}

void LanQueueHub::stopQueueHub()
{
    // Open connections are closed at once with the server.
    m_hubServer.reset();
    m_discoveryTurns.reset();
    if (m_discoverySocket)
        m_discoverySocket->close();
    m_discoverySocket.reset();
    m_lastAnswered.clear();
    m_isRunning = false;
}

quint16 LanQueueHub::httpPort() const
{
    return m_hubServer ? m_hubServer->serverPort() : 0;
}

quint16 LanQueueHub::discoveryPort() const
{
    return m_discoverySocket ? m_discoverySocket->localPort() : 0;
}

void LanQueueHub::answerHubDiscovery(const QNetworkDatagram &datagram)
{
    if (!datagram.isValid() || !queuehub::saysText(datagram.data(), queuehub::discoverRequest))
        return;
    if (!mayAnswer(datagram.senderAddress()))
        return;
    m_discoverySocket->writeDatagram(QByteArray(queuehub::discoverAnswer), datagram.senderAddress(),
                                     quint16(datagram.senderPort()));
}

bool LanQueueHub::mayAnswer(const QHostAddress &sender)
{
    // A flood of requests draws one answer a second per address, so that it
    // costs the hub little and cannot turn it on a forged sender address.
    const auto now = std::chrono::steady_clock::now();
    const auto answered = m_lastAnswered.find(sender);
    if (answered != m_lastAnswered.end()) {
        if (now - *answered < discoveryAnswerInterval)
            return false;
        *answered = now;
        return true;
    }
    if (m_lastAnswered.size() >= maxDiscoverySenders) {
        m_lastAnswered.removeIf([now](const auto &entry) { return now - entry.value() >= discoveryAnswerInterval; });
        if (m_lastAnswered.size() >= maxDiscoverySenders)
            return false;
    }
    m_lastAnswered.insert(sender, now);
    return true;
}

HubHttpReply LanQueueHub::handleQueueHubRequest(const HubHttpRequest &request)
{
    if (request.method == "OPTIONS")
        return {200, {}};
    static const QByteArray liveQueue(queuehub::liveQueuePath);
    static const QByteArray liveQueueSlash = liveQueue + '/';
    if (request.path != liveQueue && request.path != liveQueueSlash) {
        static const QByteArray notFound = hubErrorBody("Not found");
        return {404, notFound};
    }
    if (!isSignedRead(request, m_signingKey, QDateTime::currentMSecsSinceEpoch())) {
        static const QByteArray unauthorized = hubErrorBody("Unauthorized");
        return {401, unauthorized};
    }
    try {
        const LiveQueueCacheView cache = m_readLiveQueueCache ? m_readLiveQueueCache() : LiveQueueCacheView{};
        if (m_servedRevision != cache.revision) {
            m_servedBody = QByteArray::fromStdString(buildHubLiveQueueBody(cache.value.get()).dump());
            m_servedRevision = cache.revision;
        }
        return {200, m_servedBody};
    } catch (const std::exception &failure) {
        return {500, hubErrorBody(failure.what())};
    }
}
