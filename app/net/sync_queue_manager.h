// The offline write queue: writes made without a connection are stored in the
// box `sync_queue_box` and replayed through the shared client, one pass at a
// time, after each enqueue, on every change to a connected state, once after
// the box opens and, while tasks are kept for retry, after a growing pause.
// A pass asked for while one runs is not lost: one more pass follows.
// What an enqueue answers is what a later start replays: the box keeps a
// rollback journal, which undoes a failed commit at the next open whatever
// the disk did with its bytes, and after a commit that reports a fault (which
// may have come after its commit point) the box is opened anew and read.
#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "net/api_request.h"
#include "net/box_store.h"
#include "net/sync_task.h"

class ApiClient;
class AppScope;

// The pause before another pass while tasks are kept for retry: the first
// one, doubled after each such pass up to the longest.
struct SyncRetryPause {
    std::chrono::milliseconds first = std::chrono::seconds(30);
    std::chrono::milliseconds longest = std::chrono::minutes(10);
    // The pause before the box is opened again after a failed open (doubled
    // after each failure up to `longest`); an enqueue does not wait for it.
    std::chrono::milliseconds reopen = std::chrono::seconds(2);
};

class SyncQueueManager : public QObject
{
    Q_OBJECT
public:
    // Opens `sync_queue_box`; throws when it cannot be opened.
    using BoxOpener = std::function<QCoro::Task<Box *>()>;
    using RetryPause = SyncRetryPause;

    // The provider's instance: the shared client and the start-up's box store.
    explicit SyncQueueManager(AppScope &scope);
    // Opens `sync_queue_box` in `store` with the journal the queue relies on.
    static Box &openBoxIn(BoxStore &store);
    // Starts opening the box at once (not awaited).
    SyncQueueManager(ApiClient &client, BoxOpener openBox, RetryPause pause = {});

    // Stores a new task and returns its id once the write is durable; starts
    // a pass without waiting for it. An enqueue made while the box is still
    // opening waits for it; one made after a failed open opens it again.
    // When the write fails the box is opened again and read: a task found
    // stored (a fault after the commit point) is queued; one not found is
    // written once more, and when that fails too it throws. It throws as
    // well when the box cannot be read at all; the task is then never sent
    // by this process, and removed once the box opens again. What it
    // answers is what a later start replays.
    QCoro::Task<QString> enqueueSyncTask(QString url, Json payload);
    // One pass over the stored tasks, then one more when another pass was
    // asked for meanwhile. While a pass runs it returns at once and leaves
    // that request for the running one.
    QCoro::Task<void> processSyncQueue();
    // Sends the task once; sets its lastError on a failure.
    QCoro::Task<TaskResult> sendSyncTask(SyncTask &task);

    // Whether stored tasks write the record that `url` writes (those not yet
    // sent, and the one being sent): a write to it sent straight would
    // overtake them. A box that cannot be opened or read holds nothing back:
    // none of its tasks can be sent meanwhile, and a write to the service is
    // not refused for a fault of the local disk. Answered from the records
    // the manager keeps of its tasks; the box is read again only when a
    // write the manager did not make (another connection or process, a
    // failed write) changed it.
    QCoro::Task<bool> holdsWritesFor(QString url);
    // When stored tasks write the record of `url`, runs a pass (or lets the
    // running one end and the one asked for after it) and tells whether the
    // record's writes are all gone; true at once when it had none.
    QCoro::Task<bool> sendWritesFor(QString url);

    bool isProcessing() const { return m_isProcessing; }
    // The pause until the planned retry pass; none when no retry is planned.
    std::optional<std::chrono::milliseconds> plannedRetryPause() const;

signals:
    // The box has been opened, or could not be (enqueues waiting for it go on).
    void boxSettled();
    // A pass ended, and no other was asked for meanwhile.
    void passesEnded();

private:
    enum class BoxState { opening, open, failed };
    enum class PassEnd { nothingToDo, allSent, keptForRetry };

    // The records of the stored tasks as the box held them at `mark`, and
    // kept in step with each of the manager's own writes since.
    struct TaskIndex {
        bool valid = false;
        Box::ContentMark mark;
        QHash<QString, QString> recordOfTask;  // by the task's key
        QHash<QString, int> tasksOfRecord;
        void clear();
        void add(const QString &key, const QString &record);
        void remove(const QString &key);
    };

    QCoro::Task<void> initSyncQueue();
    // The open box, opened anew first after a failed write; throws BoxError.
    QCoro::Task<Box *> openedBox();
    // Removes the disowned tasks from the box; throws BoxError.
    void removeDisowned(Box &box);
    // Throws BoxError when the task is not stored.
    void storeNewTask(Box &box, const SyncTask &task);
    // Opens the box anew and tells whether it holds `key`; when it cannot be
    // read, disowns the task and throws BoxError.
    bool storedOnceOpenedAgain(Box &box, const QString &key);
    // Reads every task of the box into the index; throws BoxError.
    void readIndex(const Box &box);
    void fillIndex(const Box::ContentMark &mark, const std::vector<std::pair<QString, SyncTask>> &tasks);
    // Runs `write`, one write of this manager's to `box`, then `update`, the
    // index's part of it. The index stays valid only when it agreed with the
    // box before the write and nothing but the write changed the box.
    template <typename Write, typename Update>
    void writeIndexed(Box &box, Write &&write, Update &&update);
    void startPass();
    QCoro::Task<PassEnd> runPass();
    void planNextPass(PassEnd end);

    ApiClient &m_client;
    BoxOpener m_openBox;
    Box *m_box = nullptr;
    BoxState m_boxState = BoxState::opening;
    QString m_boxError;
    bool m_isProcessing = false;
    bool m_passRequested = false;
    // A write to the box failed: the box is opened again before it is used
    // next, since SQLite's page cache may no longer match the file.
    bool m_reopenBeforeUse = false;
    // Tasks whose enqueue failed while the box could not be read: never
    // sent, and removed from the box before anything else once it opens.
    QSet<QString> m_disowned;
    bool m_watchingConnectivity = false;
    TaskIndex m_index;
    RetryPause m_pause;
    std::chrono::milliseconds m_nextPause;
    std::chrono::milliseconds m_nextReopen;
    QTimer m_retryTimer;
    QTimer m_reopenTimer;
};

// The process-wide queue, created on first use.
SyncQueueManager &syncQueueProvider();

// Posts `body` (none: no body at all) to `path` through `client` once `queue`
// holds no write to the same record, so that it never overtakes them: the
// queued writes are sent first, and while they cannot be, this one is not
// sent and fails as a connection error. The reply is the caller's to judge.
QCoro::Task<ApiResponse> postAfterQueuedWrites(ApiClient &client, SyncQueueManager &queue, QString path,
                                               RequestBody body = {});
