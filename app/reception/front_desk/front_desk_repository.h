// The front desk's only road to the backend: the queue reads (live queue,
// pending tasks, dashboard, doctors, patient lookup, the open cashier shift)
// and the queue writes (status change, check-in, fast check-in, VIP
// fast-track, task resolution). The live queue comes from the backend, from
// another desk's LAN hub when this machine reports no connection, or from the
// copy of the last unfiltered backend reply kept in the cache box.
//
// The reads never raise, except a cached queue or doctors list that cannot be
// read back. A read that the caller must tell apart from an empty answer (the
// tasks, the dashboard, the lookup, the shift) gives none when it failed, so
// the front desk keeps what it shows. The writes raise every failure.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/api_error.h"
#include "net/json_read.h"
#include "reception/hub/live_queue_cache.h"
#include "reception/hub/queue_entry.h"

class AppScope;
class ApiClient;
class Box;
class BoxBackgroundWriter;
class SyncQueueManager;

QString checkInPath(int appointmentId);
QString queueTaskResolvePath(int taskId);
QString cashierShiftClosePath(int shiftId);

class FrontDeskRepository
{
public:
    // The address of another desk's hub, or none (at most 3 s).
    using HubDiscovery = std::function<QCoro::Task<std::optional<QString>>()>;
    // The open cache box `orvane_cache_box`; nullptr before start-up opened it.
    using CacheBoxSource = std::function<Box *()>;

    struct Seams {
        CacheBoxSource cacheBox;
        HubDiscovery discoverHub;
        quint16 hubPort;
    };

    // The provider's instance: the shared client, the offline queue, the
    // start-up's cache box and the real broadcast discovery.
    explicit FrontDeskRepository(AppScope &scope);
    FrontDeskRepository(ApiClient &client, SyncQueueManager &syncQueue, Seams seams);
    ~FrontDeskRepository();

    // False only when the system reports no connection at all.
    bool isDeviceOnline() const;

    QCoro::Task<LiveQueueResult> fetchLiveQueue(std::optional<int> doctorId);
    QCoro::Task<std::optional<QList<Json>>> fetchQueueTasks();
    QCoro::Task<std::optional<Json>> fetchReceptionDashboard(std::optional<int> doctorId);
    QCoro::Task<QList<Json>> fetchDoctorsCatalog();
    QCoro::Task<std::optional<QList<Json>>> fetchPatientSearch(QString text);
    // What a "success" reply says of the open shift: its `data` object, or
    // none when `data` is null or absent (no shift is open). None at all for
    // any other reply or a failure: nothing is known then.
    QCoro::Task<std::optional<std::optional<Json>>> fetchCurrentCashierShift();

    QCoro::Task<void> postQueueTaskResolve(int taskId, Json body);
    // The cashier's shift writes give the reply's `data` object (an empty map
    // without one) and raise on a failure, on a body that reports one and on
    // a `data` that is not an object. Every open carries a fresh `offline_id`.
    QCoro::Task<Json> postOpenCashierShift(double startingCash);
    QCoro::Task<Json> postCloseCashierShift(int shiftId, double countedCash);
    // Queued in the offline write queue without a connection, when the
    // service cannot be reached (connection error, connect time-out), or
    // behind earlier writes to the same appointment still in the queue.
    QCoro::Task<void> postAppointmentStatus(int appointmentId, QString status);
    // The reply body as an object; {"status": "queued_offline"} when queued.
    QCoro::Task<Json> postCheckIn(int appointmentId);
    // Both sent with no body at all and never queued: after the queued
    // writes to the same appointment, and failing while those cannot go.
    QCoro::Task<void> postFastCheckIn(int appointmentId);
    QCoro::Task<void> postVipFastTrack(int appointmentId);

    // `live_queue_cache` as stored; none when nothing is cached.
    std::optional<Json> readLiveQueueCache() const;
    // The same, read from the box once per change: what the LAN hub serves
    // (a queue whose write is still running is served once it is stored).
    LiveQueueCacheView liveQueueCacheView() { return m_liveQueueCopy.view(); }
    // Blocks until the live-queue writes asked for so far are stored; only
    // for callers that must read the box itself next (tests, benchmarks).
    void waitForCacheWrites();

private:
    // The write goes to the backend, or to the offline queue without a
    // connection, when the service cannot be reached or behind the queued
    // writes to the same record; none when queued.
    QCoro::Task<std::optional<ApiResponse>> postOrQueue(QString path, Json body);
    std::optional<LiveQueueResult> readCachedLiveQueue();
    void writeCache(const char *key, const Json &value) const;
    // Stores the unfiltered queue's `data` as received, on the cache
    // writer's thread: the caller never waits for it.
    void cacheLiveQueueLater(QByteArray data);
    // The queue handed to the writer and not yet stored, while the box it
    // goes to has not been emptied since.
    const QByteArray *unwrittenLiveQueue() const;

    ApiClient &m_client;
    SyncQueueManager &m_syncQueue;
    Seams m_seams;
    LiveQueueCacheCopy m_liveQueueCopy;
    struct UnwrittenQueue {
        QByteArray data;
        const Box *box = nullptr;
        quint64 clears = 0;  // the box's clearCount when it was handed over
        quint64 ticket = 0;
    };
    std::optional<UnwrittenQueue> m_unwritten;
    quint64 m_cacheTickets = 0;
    // Context of the writer's reports.
    QObject m_cacheWrites;
    // The writer of the box last written to (the destructor lets it finish).
    const Box *m_writerBox = nullptr;
    std::unique_ptr<BoxBackgroundWriter> m_cacheWriter;
};

// The process-wide repository, created on first use.
FrontDeskRepository &frontDeskRepositoryProvider();
