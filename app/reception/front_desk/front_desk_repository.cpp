/*
 * Fetches the front desk's data from the service and sends its writes, with local fallbacks for
 * when the service cannot be reached. The live queue comes from the service, or from a LAN hub
 * when the device is offline, and otherwise from the last stored copy. Whole-desk queue replies
 * are handed to a background writer and kept in memory until it reports, so a read in between
 * still finds the newest one. Optional loads report failure as an empty value, while writes throw
 * ApiError. Status changes and plain check-ins may go to the sync queue, which keeps writes to one
 * path in order.
 */
#include "front_desk_repository.h"

#include "reception/hub/live_queue_reply.h"
#include <QCoreApplication>
#include <QUuid>

#include "core/app_scope.h"
#include "data/reply_lists.h"
#include "net/api_client.h"
#include "net/box_background_writer.h"
#include "net/cache_box_access.h"
#include "net/reply_envelope.h"
#include "net/sync_queue_manager.h"
#include "net/url_paths.h"
#include "network_connectivity.h"
#include "plugin_registry.h"
#include "reception/hub/queue_hub_client.h"

namespace {
// The copy object, the reader and the background writer must all use this one key, or a stored
// queue would not be found again.
const char *const liveQueueCacheKey = "live_queue_cache";
const char *const doctorsCacheKey = "doctors_cache";

QueryParameters doctorQuery(std::optional<int> doctorId)
{
    // Without a doctor the parameter is left out altogether rather than sent empty.
    QueryParameters query;
    if (doctorId)
        query.emplace_back(QStringLiteral("doctor_id"), QString::number(*doctorId));
    return query;
}

// A reply that passed the HTTP status but whose envelope says it failed.
void rejectFailureEnvelope(const ApiResponse &reply)
{
    // The badResponse kind matters to postOrQueue: a write the service refused is thrown to the
    // caller and not put in the queue.
    if (isFailureEnvelope(reply.body))
        throw ApiError(ApiError::Kind::badResponse,
                       serverTextOf(reply.body, {"message"}, QStringLiteral("the service reported a failure")), reply);
}

// The `data` object of a shift write's reply; an empty map without one.
Json shiftOfReply(const ApiResponse &reply)
{
    rejectFailureEnvelope(reply);
    const Json *data = firstPresent(reply.body, {"data"});
    // For an opened shift the empty map has no id, which makes the notifier load the open shift
    // from the service instead.
    if (!data)
        return Json::object();
    if (!data->is_object())
        throw ApiError(ApiError::Kind::badResponse, QStringLiteral("the shift reply's data is not an object"), reply);
    return *data;
}

bool reachesNoService(const ApiError &failure)
{
    // Only failures to connect count, as the request then never left. A timeout after connecting
    // is not included: the service may have acted on the write already.
    return failure.kind() == ApiError::Kind::connectionError || failure.kind() == ApiError::Kind::connectTimeout;
}
}

QString checkInPath(int appointmentId)
{
    // For appointment 42 this gives "api/check-in-patient-ajax/42/". The id in the path is also
    // what lets the sync queue find earlier writes to the same appointment.
    return QStringLiteral("api/check-in-patient-ajax/%1/").arg(appointmentId);
}

QString queueTaskResolvePath(int taskId)
{
    return QStringLiteral("api/queue/tasks/%1/resolve/").arg(taskId);
}

QString cashierShiftClosePath(int shiftId)
{
    return QStringLiteral("api/hospital/cashier/shifts/%1/close/").arg(shiftId);
}

FrontDeskRepository::FrontDeskRepository(AppScope &scope)
    : FrontDeskRepository(apiClientProvider(), syncQueueProvider(),
                          {[&scope] { return scope.get<CacheBoxAccess>().cacheBox(); },
                           [] { return discoverQueueHub(); }, queuehub::httpPort})
{
}

FrontDeskRepository::FrontDeskRepository(ApiClient &client, SyncQueueManager &syncQueue, Seams seams)
    : m_client(client), m_syncQueue(syncQueue), m_seams(std::move(seams)),
      m_liveQueueCopy(m_seams.cacheBox, QString::fromLatin1(liveQueueCacheKey))
{
}

FrontDeskRepository::~FrontDeskRepository()
{
    // A queue still waiting for its write is not lost with the repository;
    // the writer ends before the context of its reports goes.
    m_cacheWriter.reset();
}

bool FrontDeskRepository::isDeviceOnline() const
{
    const auto *connectivity = PluginRegistry::instance().get<NetworkConnectivity>();
    // Unknown counts as online, both here and for an empty list below: the request is tried and
    // its own failure decides. Only a definite "not connected" sends the queue read to the hub.
    if (!connectivity)
        return true;
    const QList<ConnectivityResult> kinds = connectivity->checkConnectivity();
    return kinds.isEmpty() || NetworkConnectivity::isConnected(kinds);
}

QCoro::Task<LiveQueueResult> FrontDeskRepository::fetchLiveQueue(std::optional<int> doctorId)
{
    bool replyUnreadable = false;
    if (isDeviceOnline()) {
        std::optional<LiveQueueResult> fresh;
        // Tells a request that got no reply from a reply that arrived but could not be read; only
        // the second is reported as unreadable.
        bool answered = false;
        try {
            // Read straight from the reply's text: 2,000 rows fit in one frame.
            ApiRequest request{.path = QStringLiteral("api/queue/live/"),
                               .query = doctorQuery(doctorId),
                               .replyForm = ReplyForm::text,
                               .maxReplyBytes = liveQueueReplyLimit,
                               .deadline = liveQueueDeadline};
            ApiResponse reply = co_await m_client.send(std::move(request));
            answered = true;
            // A reply without a readable queue leaves `fresh` empty, and the stored copy is used.
            if (auto read = co_await readLiveQueueReplyAway(std::move(reply.text))) {
                fresh = std::move(read->result);
                // A filtered reply is one doctor's queue, not the desk's.
                if (!doctorId)
                    cacheLiveQueueLater(std::move(read->data));
            }
        } catch (const ApiError &failure) {
            // Past its size limit a reply comes without its body.
            replyUnreadable = failure.kind() == ApiError::Kind::badResponse && !failure.reply();
            // `fresh` may already be set when a later step of the block throws; dropping it leads
            // on to the stored copy.
            fresh.reset();
        } catch (const std::exception &) {
            replyUnreadable = answered;
            fresh.reset();
        }
        if (fresh)
            co_return std::move(*fresh);
    } else if (const auto hubAddress = co_await m_seams.discoverHub()) {
        // A hub that is found but gives no queue is no failure either: the stored copy comes next.
        if (auto fromHub = co_await readHubLiveQueue(*hubAddress, m_seams.hubPort))
            co_return std::move(*fromHub);
    }
    std::optional<LiveQueueResult> copy = readCachedLiveQueue();
    // With nothing stored the answer is an empty queue. The total of 0 lets the notifier accept
    // it, and the cache source keeps its retry timer running until the service answers.
    if (!copy) {
        copy.emplace();
        copy->total = 0;
        copy->source = LiveQueueSource::cache;
    }
    copy->replyUnreadable = replyUnreadable;
    co_return std::move(*copy);
}

std::optional<LiveQueueResult> FrontDeskRepository::readCachedLiveQueue()
{
    // A queue not yet stored is the newest copy.
    if (const QByteArray *unwritten = unwrittenLiveQueue()) {
        // Parsing is told not to throw: broken text gives a discarded value, which is no object,
        // and the stored copy is tried instead.
        const Json cached = Json::parse(unwritten->begin(), unwritten->end(), nullptr, false);
        if (cached.is_object())
            return readLiveQueueResult(cached, LiveQueueSource::cache);
    }
    const auto cached = readLiveQueueCache();
    if (!cached || !cached->is_object())
        return std::nullopt;
    return readLiveQueueResult(*cached, LiveQueueSource::cache);
}

std::optional<Json> FrontDeskRepository::readLiveQueueCache() const
{
    // The seam may be unset or return no box; both mean there is no cache.
    Box *box = m_seams.cacheBox ? m_seams.cacheBox() : nullptr;
    if (!box)
        return std::nullopt;
    return box->get(QString::fromLatin1(liveQueueCacheKey));
}

const QByteArray *FrontDeskRepository::unwrittenLiveQueue() const
{
    Box *box = m_seams.cacheBox ? m_seams.cacheBox() : nullptr;
    // The bytes count only for the box, and the clear count, they were meant for. If they were
    // taken at count 3 and the box has been cleared since, it reads 4, and the old queue does not
    // come back. The returned pointer holds until m_unwritten is next replaced or reset.
    if (!m_unwritten || box != m_unwritten->box || box->clearCount() != m_unwritten->clears)
        return nullptr;
    return &m_unwritten->data;
}

void FrontDeskRepository::cacheLiveQueueLater(QByteArray data)
{
    // The reply's own bytes, stored by a thread of their own through a
    // connection of their own: the write (and its flush to disk) stays off
    // the thread that updates the screen. Replies that come faster than the
    // disk takes them are written once, the last.
    Box *box = m_seams.cacheBox ? m_seams.cacheBox() : nullptr;
    if (!box)
        return;
    // A writer belongs to one box. When the box changes, the old writer is ended before a new one
    // is made for the new box.
    if (box != m_writerBox || !m_cacheWriter) {
        m_cacheWriter.reset();
        m_writerBox = box;
        try {
            m_cacheWriter = std::make_unique<BoxBackgroundWriter>(*box);
        } catch (const BoxError &) {
            return;  // the older copy stays
        }
    }
    const quint64 ticket = ++m_cacheTickets;
    // Taken now and passed along with the bytes, so that a clear between this call and the write
    // can be recognised.
    const quint64 clears = box->clearCount();
    // Set before the bytes are moved into the writer on the next line. From here until the report
    // comes, reads get the queue from memory.
    m_unwritten = UnwrittenQueue{data, box, clears, ticket};
    m_cacheWriter->put(QString::fromLatin1(liveQueueCacheKey), std::move(data), clears, &m_cacheWrites,
                       [this, ticket](bool stored) {
                           // Reports can come after a newer queue was handed over: the report for
                           // ticket 4 must not drop the bytes kept for ticket 5.
                           if (m_unwritten && m_unwritten->ticket == ticket)
                               m_unwritten.reset();
                           if (stored)
                               m_liveQueueCopy.stored();
                       });
}

void FrontDeskRepository::waitForCacheWrites()
{
    // The order matters: once the writes are done their reports have been posted, and running them
    // then clears m_unwritten.
    if (m_cacheWriter)
        m_cacheWriter->waitForWrites();
    // The writer's reports are queued events: run them here.
    QCoreApplication::sendPostedEvents(&m_cacheWrites);
}

void FrontDeskRepository::writeCache(const char *key, const Json &value) const
{
    // Unlike the live queue, this writes at once on the calling thread; it serves the short
    // doctors list.
    Box *box = m_seams.cacheBox ? m_seams.cacheBox() : nullptr;
    if (!box)
        return;
    try {
        box->put(QString::fromLatin1(key), value);
    } catch (const BoxError &) {
        // The older copy stays; the fresh reply is still shown.
    }
}

QCoro::Task<std::optional<QList<Json>>> FrontDeskRepository::fetchQueueTasks()
{
    try {
        const ApiResponse reply = co_await m_client.get(QStringLiteral("api/queue/tasks/"));
        // An empty optional means the load failed and the tasks shown stay. A reply without data
        // is an empty list, which clears them.
        if (isFailureEnvelope(reply.body))
            co_return std::nullopt;
        const Json *data = firstPresent(reply.body, {"data"});
        if (!data)
            co_return QList<Json>();
        co_return listOfObjects(*data);
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<Json>> FrontDeskRepository::fetchReceptionDashboard(std::optional<int> doctorId)
{
    try {
        const ApiResponse reply =
            co_await m_client.get(QStringLiteral("api/reception/dashboard/"), doctorQuery(doctorId));
        if (isFailureEnvelope(reply.body))
            co_return std::nullopt;
        const Json *data = firstPresent(reply.body, {"data"});
        if (!data)
            co_return Json::object();
        // Data of another type, such as a list, falls through to the failure result, so the
        // dashboard shown is kept.
        if (data->is_object())
            co_return *data;
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

QCoro::Task<QList<Json>> FrontDeskRepository::fetchDoctorsCatalog()
{
    try {
        const ApiResponse reply = co_await m_client.get(QStringLiteral("api/catalog/doctors/"));
        if (isSuccessEnvelope(reply.body))
            if (const Json *list = pickedDataList(reply.body))
                if (auto doctors = listOfObjects(*list)) {
                    // Stored only after the list was read as objects, so a malformed reply does
                    // not replace a good copy.
                    writeCache(doctorsCacheKey, *list);
                    co_return std::move(*doctors);
                }
    } catch (const std::exception &) {
    }
    // Reached on a failed request, a refused one or an unreadable list. With no box or nothing
    // stored, the fallback is an empty array; only a stored value that cannot be read as a list of
    // objects throws.
    Box *box = m_seams.cacheBox ? m_seams.cacheBox() : nullptr;
    const Json cached = box ? box->get(QString::fromLatin1(doctorsCacheKey)).value_or(Json::array()) : Json::array();
    auto doctors = listOfObjects(cached);
    if (!doctors)
        throw std::invalid_argument("the cached doctors list cannot be read");
    co_return std::move(*doctors);
}

QCoro::Task<std::optional<QList<Json>>> FrontDeskRepository::fetchPatientSearch(QString text)
{
    try {
        QueryParameters query;
        // QueryParameters takes the text as it is, with its blanks and signs.
        query.emplace_back(QStringLiteral("q"), text);
        const ApiResponse reply = co_await m_client.get(QStringLiteral("api/patients/search/"), std::move(query));
        // A body without a success envelope still counts when the status is 200 and it does not
        // report a failure. An empty body never counts.
        const bool counts = !reply.body.is_null() && !isFailureEnvelope(reply.body)
            && (isSuccessEnvelope(reply.body) || reply.status == 200);
        if (!counts)
            co_return std::nullopt;
        const Json *list = pickedDataList(reply.body);
        if (!list)
            co_return QList<Json>();
        co_return listOfObjects(*list);
    } catch (const std::exception &) {
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<std::optional<Json>>> FrontDeskRepository::fetchCurrentCashierShift()
{
    using Answer = std::optional<std::optional<Json>>;
    // There are three outcomes: an empty outer optional means unknown, an outer one holding an
    // empty inner one means no shift is open, and a filled inner one is the open shift. Mixing up
    // the first two would clear the cashier's shift on a network failure.
    try {
        const ApiResponse reply = co_await m_client.get(QStringLiteral("api/hospital/cashier/shifts/"));
        if (isSuccessEnvelope(reply.body)) {
            const Json *data = firstPresent(reply.body, {"data"});
            if (!data || data->is_null())
                co_return Answer(std::optional<Json>());
            if (data->is_object())
                co_return Answer(std::optional<Json>(*data));
        }
    } catch (const std::exception &) {
    }
    co_return Answer();
}

QCoro::Task<void> FrontDeskRepository::postQueueTaskResolve(int taskId, Json body)
{
    rejectFailureEnvelope(co_await m_client.post(queueTaskResolvePath(taskId), std::move(body)));
}

QCoro::Task<Json> FrontDeskRepository::postOpenCashierShift(double startingCash)
{
    Json body = Json::object();
    body["starting_cash"] = startingCash;
    // A new id is made for each call, so two presses are two distinct requests to the service.
    body["offline_id"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    co_return shiftOfReply(co_await m_client.post(QStringLiteral("api/hospital/cashier/shifts/"), std::move(body)));
}

QCoro::Task<Json> FrontDeskRepository::postCloseCashierShift(int shiftId, double countedCash)
{
    Json body = Json::object();
    body["counted_cash"] = countedCash;
    // The note is fixed text saying that the till is being closed.
    body["notes"] = "إقفال الصندوق";
    co_return shiftOfReply(co_await m_client.post(cashierShiftClosePath(shiftId), std::move(body)));
}

QCoro::Task<std::optional<ApiResponse>> FrontDeskRepository::postOrQueue(QString path, Json body)
{
    // Behind a write to the same appointment still in the queue, this one
    // waits in the queue too: sent at once, it would reach the service first.
    bool sendNow = isDeviceOnline();
    if (sendNow) {
        // Asked only when online, as an offline write goes to the queue in any case.
        const bool held = co_await m_syncQueue.holdsWritesFor(path);
        sendNow = !held;
    }
    if (sendNow) {
        try {
            // Path and body are passed as copies, since both are needed again for the queue if the
            // connection fails.
            ApiResponse reply = co_await m_client.post(path, body);
            rejectFailureEnvelope(reply);
            co_return reply;
        } catch (const ApiError &failure) {
            // A write that may have reached the service is never sent twice.
            if (!reachesNoService(failure))
                throw;
        }
    }
    co_await m_syncQueue.enqueueSyncTask(std::move(path), std::move(body));
    // An empty result tells the caller that the write is queued and has no reply yet. If queueing
    // itself throws, the caller sees that as a failed write.
    co_return std::nullopt;
}

QCoro::Task<void> FrontDeskRepository::postAppointmentStatus(int appointmentId, QString status)
{
    Json body = Json::object();
    body["status"] = status.toStdString();
    // The reply is not used: sent and queued look the same to the notifier, and only a throw is a
    // failure.
    co_await postOrQueue(appointmentStatusPath(appointmentId), std::move(body));
}

QCoro::Task<Json> FrontDeskRepository::postCheckIn(int appointmentId)
{
    Json body = Json::object();
    body["appointment_id"] = appointmentId;
    body["is_paid"] = false;
    const auto reply = co_await postOrQueue(checkInPath(appointmentId), std::move(body));
    // The marker stands in for the missing reply and lets a caller tell a queued check-in from one
    // the service took.
    if (!reply)
        co_return Json{{"status", "queued_offline"}};
    // A reply without a body is a successful check-in with nothing to report; any other body that
    // is no object is thrown as a bad response.
    if (reply->body.is_null())
        co_return Json::object();
    if (!reply->body.is_object())
        throw ApiError(ApiError::Kind::badResponse, QStringLiteral("the check-in reply is not an object"), *reply);
    co_return reply->body;
}

QCoro::Task<void> FrontDeskRepository::postFastCheckIn(int appointmentId)
{
    // Uses the same path as postCheckIn, so both concern the same queued writes, but it sends none
    // of that method's fields. It does not go through postOrQueue, and a failure envelope is
    // thrown.
    rejectFailureEnvelope(co_await postAfterQueuedWrites(m_client, m_syncQueue, checkInPath(appointmentId)));
}

QCoro::Task<void> FrontDeskRepository::postVipFastTrack(int appointmentId)
{
    // Shares the status path with postAppointmentStatus, so status changes queued for this
    // appointment are the ones that matter here.
    rejectFailureEnvelope(co_await postAfterQueuedWrites(m_client, m_syncQueue, appointmentStatusPath(appointmentId)));
}

FrontDeskRepository &frontDeskRepositoryProvider()
{
    // The scope owns the repository. The notifier keeps this reference for its whole life, so the
    // repository has to outlast it.
    return AppScope::instance().get<FrontDeskRepository>();
}
