#include "sync_queue_manager.h"

#include "net/startup_storage.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <algorithm>

#include <QCoro/QCoroSignal>

#include "core/app_scope.h"
#include "net/api_client.h"
#include "net/json_read.h"
#include "net/reply_envelope.h"
#include "net/url_paths.h"
#include "network_connectivity.h"
#include "plugin_registry.h"

namespace {
const QString boxName = QStringLiteral("sync_queue_box");
// A medium or low task is deleted once it has failed more often than this.
constexpr int maxRetriesBelowHigh = 10;

// The queue's only diagnostics: to the debug output, never to the user.
void fatalErrorLine(const QString &text)
{
    qDebug().noquote() << QStringLiteral("SyncQueueManager Fatal Error: ") + text;
}

// The path of a url, without its query.
QString pathOf(const QString &url)
{
    return url.section(u'?', 0, 0);
}

// Names the reply by its status and the task by its path only: a reply's
// body, like the task's payload, holds patient data.
void droppingLine(const SyncTask &task, std::optional<int> status = std::nullopt)
{
    const QString reason = status ? QStringLiteral("%1 %2").arg(*status).arg(pathOf(task.url)) : pathOf(task.url);
    qDebug().noquote() << QStringLiteral("SyncQueueManager: Dropping task ") + task.id
            + QStringLiteral(" due to 4xx Fatal Error: ") + reason;
}

bool reportsNoConnection(const QList<ConnectivityResult> &kinds)
{
    return kinds.contains(ConnectivityResult::none);
}

NetworkConnectivity *connectivity()
{
    return PluginRegistry::instance().get<NetworkConnectivity>();
}

// A stored url is sent relative to the base URL only: a scheme, a host, a
// leading "/" or a dot segment would send the write (with the bearer token)
// elsewhere.
bool isRelativePath(const QString &url)
{
    const QUrl parsed(url);
    return parsed.isValid() && parsed.scheme().isEmpty() && parsed.host().isEmpty() && !url.startsWith(u'/')
        && !url.startsWith(u'\\') && !hasDotSegment(url);
}

// The record a write is addressed to: the first id in its path (a check-in
// and a status change of appointment 12 both write appointment 12), or for a
// path without an id the path itself, without its query. Two records that
// share a number only wait for each other; that costs a pause, never order.
QString recordOf(const QString &url)
{
    const QString path = pathOf(url);
    static const QRegularExpression id(QStringLiteral("(?:^|/)(\\d+)(?:/|$)"));
    if (const QRegularExpressionMatch found = id.match(path); found.hasMatch())
        return found.captured(1);
    return path;
}

// The tasks stored in `box`, in its order. A value that is no task is left
// as it is (a later build may read it), named in the diagnostics when
// `report`: the others go out.
std::vector<std::pair<QString, SyncTask>> storedTasks(const Box &box, bool report)
{
    std::vector<std::pair<QString, SyncTask>> tasks;
    for (const auto &[key, value] : box.readAll()) {
        try {
            tasks.emplace_back(key, SyncTask::fromStored(value));
        } catch (const SyncTaskFormatError &error) {
            if (report)
                fatalErrorLine(
                    QStringLiteral("stored task %1 cannot be read (%2)").arg(key, QString::fromUtf8(error.what())));
        }
    }
    return tasks;
}

// The payload's entries become text fields, then each listed file that still
// exists becomes a part under its field name.
MultipartForm multipartBody(const SyncTask &task)
{
    MultipartForm form;
    for (const auto &[key, value] : task.payload.items())
        form.addField(QString::fromStdString(key), jsonText(value));
    for (const auto &[field, path] : *task.filePaths)
        if (QFileInfo(path).isFile())
            form.addFile(field, path);
    return form;
}

void deleteUploadedFiles(const SyncTask::FilePaths &files)
{
    for (const auto &entry : files)
        QFile::remove(entry.second);
}
}

SyncQueueManager::SyncQueueManager(AppScope &scope)
    : SyncQueueManager(apiClientProvider(), [&scope]() -> QCoro::Task<Box *> {
          // The store is rooted by start-up; before that it throws, and the
          // waiting enqueues fail to their callers.
          co_return &openBoxIn(scope.get<StartupStorage>().store());
      })
{
}

Box &SyncQueueManager::openBoxIn(BoxStore &store)
{
    return store.openBox(boxName, Box::Journal::rollback);
}

SyncQueueManager::SyncQueueManager(ApiClient &client, BoxOpener openBox, RetryPause pause)
    : m_client(client), m_openBox(std::move(openBox)), m_pause(pause), m_nextPause(pause.first),
      m_nextReopen(pause.reopen)
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &SyncQueueManager::startPass);
    // A failed open (one I/O error is enough) is not final: the box is opened
    // again after a pause, and at the next enqueue.
    m_reopenTimer.setSingleShot(true);
    connect(&m_reopenTimer, &QTimer::timeout, this, [this] {
        if (m_boxState == BoxState::failed) {
            [[maybe_unused]] auto retry = initSyncQueue();
        }
    });
    [[maybe_unused]] auto init = initSyncQueue();
}

void SyncQueueManager::TaskIndex::clear()
{
    valid = false;
    recordOfTask.clear();
    tasksOfRecord.clear();
}

void SyncQueueManager::TaskIndex::add(const QString &key, const QString &record)
{
    if (recordOfTask.contains(key))
        return;
    recordOfTask.insert(key, record);
    ++tasksOfRecord[record];
}

void SyncQueueManager::TaskIndex::remove(const QString &key)
{
    const auto task = recordOfTask.constFind(key);
    if (task == recordOfTask.cend())
        return;
    if (const auto record = tasksOfRecord.find(*task); record != tasksOfRecord.end() && --*record <= 0)
        tasksOfRecord.erase(record);
    recordOfTask.erase(task);
}

void SyncQueueManager::readIndex(const Box &box)
{
    m_index.valid = false;
    // Taken before the read: a write that lands after it changes the mark,
    // so the next check reads the box again.
    const Box::ContentMark mark = box.contentMark();
    fillIndex(mark, storedTasks(box, false));
}

// A value that is no task is never sent, so it holds nothing back.
void SyncQueueManager::fillIndex(const Box::ContentMark &mark, const std::vector<std::pair<QString, SyncTask>> &tasks)
{
    m_index.clear();
    for (const auto &[key, task] : tasks)
        m_index.add(key, recordOf(task.url));
    m_index.mark = mark;
    m_index.valid = true;
}

template <typename Write, typename Update>
void SyncQueueManager::writeIndexed(Box &box, Write &&write, Update &&update)
{
    std::optional<Box::ContentMark> before;
    if (m_index.valid) {
        try {
            if (const Box::ContentMark now = box.contentMark(); now == m_index.mark)
                before = now;
        } catch (const BoxError &) {
        }
    }
    // Until the write is known to be the box's only change: a write that
    // throws may or may not have been stored, and one that another writer
    // preceded leaves records the index never saw.
    m_index.valid = false;
    write();
    if (!before)
        return;
    Box::ContentMark after;
    try {
        after = box.contentMark();
    } catch (const BoxError &) {
        return;
    }
    if (!before->followedOnlyByThisConnection(after))
        return;
    update();
    m_index.mark = after;
    m_index.valid = true;
}

QCoro::Task<void> SyncQueueManager::initSyncQueue()
{
    m_boxState = BoxState::opening;
    // The box opened now may hold other tasks (another box, or the same one
    // after a fault): its records are read anew.
    m_index.clear();
    m_reopenTimer.stop();
    try {
        m_box = co_await m_openBox();
        if (!m_box)
            throw BoxError(BoxError::Kind::open, QStringLiteral("the box %1 was not opened").arg(boxName));
        m_boxState = BoxState::open;
    } catch (const std::exception &error) {
        m_boxError = QString::fromUtf8(error.what());
        m_boxState = BoxState::failed;
    }
    emit boxSettled();
    if (m_boxState != BoxState::open) {
        m_reopenTimer.start(m_nextReopen);
        m_nextReopen = std::min(m_nextReopen * 2, m_pause.longest);
        co_return;
    }
    m_nextReopen = m_pause.reopen;
    if (auto *service = connectivity(); service && !m_watchingConnectivity) {
        m_watchingConnectivity = true;
        connect(service, &NetworkConnectivity::connectivityChanged, this,
                [this](const QList<ConnectivityResult> &kinds) {
                    if (!reportsNoConnection(kinds))
                        startPass();
                });
    }
    // Tasks left from an earlier run go out without waiting for a new one.
    // The records of the stored tasks come from the first read of the box:
    // that pass's, or, when it did not read it (offline), the first
    // holdsWritesFor's, so start-up reads nothing more for them.
    startPass();
}

QCoro::Task<Box *> SyncQueueManager::openedBox()
{
    if (m_boxState == BoxState::failed)
        co_await initSyncQueue();
    else if (m_boxState == BoxState::opening)
        co_await qCoro(this, &SyncQueueManager::boxSettled);
    if (m_boxState != BoxState::open)
        throw BoxError(BoxError::Kind::open, m_boxError);
    // After a failed write SQLite's page cache may no longer match the file
    // (a failing disk drops what a failed fsync could not write): a write
    // made through it could damage the box, so the file is opened anew.
    if (m_reopenBeforeUse) {
        m_box->reopen();
        m_reopenBeforeUse = false;
    }
    removeDisowned(*m_box);
    co_return m_box;
}

void SyncQueueManager::removeDisowned(Box &box)
{
    for (auto id = m_disowned.begin(); id != m_disowned.end(); id = m_disowned.erase(id)) {
        try {
            if (box.containsKey(*id))
                box.remove(*id);
        } catch (const BoxError &) {
            m_reopenBeforeUse = true;
            throw;
        }
    }
}

QCoro::Task<QString> SyncQueueManager::enqueueSyncTask(QString url, Json payload)
{
    if (!payload.is_object())
        throw std::invalid_argument("the payload of a queued write must be a map");
    Box *box = co_await openedBox();
    SyncTask task;
    task.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    task.url = std::move(url);
    task.payload = std::move(payload);
    task.createdAt = QDateTime::currentMSecsSinceEpoch();
    writeIndexed(
        *box, [&] { storeNewTask(*box, task); }, [&] { m_index.add(task.id, recordOf(task.url)); });
    startPass();
    co_return task.id;
}

void SyncQueueManager::storeNewTask(Box &box, const SyncTask &task)
{
    for (int attempt = 1;; ++attempt) {
        try {
            box.put(task.id, task.toStored());
            return;
        } catch (const BoxError &) {
            // A commit that fails after its commit point (the cut of the
            // journal) has stored the write all the same, so the answer
            // comes from what the file holds, read through the box opened
            // anew. Absent, the write is made once more on it.
            if (storedOnceOpenedAgain(box, task.id))
                return;
            if (attempt == 2)
                throw;
        }
    }
}

bool SyncQueueManager::storedOnceOpenedAgain(Box &box, const QString &key)
{
    try {
        box.reopen();
        m_reopenBeforeUse = false;
        return box.containsKey(key);
    } catch (const BoxError &) {
        // The box cannot be read: the write is reported as failed, so it
        // must never be replayed (the user may make it again, and the
        // service would get it twice under two ids). What usually keeps the
        // box from being read now is a journal that could not be rolled
        // back, and the next open rolls it back, write and all; should the
        // task be found stored all the same, it is removed first.
        m_reopenBeforeUse = true;
        m_disowned.insert(key);
        throw;
    }
}

void SyncQueueManager::startPass()
{
    [[maybe_unused]] auto pass = processSyncQueue();
}

QCoro::Task<void> SyncQueueManager::processSyncQueue()
{
    if (m_isProcessing) {
        // The running pass may have read the box before what asked for this
        // one (an enqueue, a reconnection): one more pass follows it.
        m_passRequested = true;
        co_return;
    }
    m_isProcessing = true;
    // This pass does what a planned retry would have done.
    m_retryTimer.stop();
    PassEnd end = PassEnd::keptForRetry;
    do {
        m_passRequested = false;
        end = PassEnd::keptForRetry;
        try {
            end = co_await runPass();
        } catch (const BoxError &error) {
            // A box that failed to open is opened afresh anyway.
            m_reopenBeforeUse = m_reopenBeforeUse || m_boxState == BoxState::open;
            fatalErrorLine(QString::fromUtf8(error.what()));
        } catch (const std::exception &error) {
            fatalErrorLine(QString::fromUtf8(error.what()));
        }
    } while (m_passRequested);
    m_isProcessing = false;
    planNextPass(end);
    emit passesEnded();
}

QCoro::Task<SyncQueueManager::PassEnd> SyncQueueManager::runPass()
{
    if (auto *service = connectivity(); service && reportsNoConnection(service->checkConnectivity()))
        co_return PassEnd::nothingToDo;
    Box *box = co_await openedBox();
    if (box->isEmpty())
        co_return PassEnd::allSent;

    // The pass reads every task anyway: the index is filled from its read.
    const Box::ContentMark mark = box->contentMark();
    std::vector<std::pair<QString, SyncTask>> tasks = storedTasks(*box, true);
    fillIndex(mark, tasks);
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const auto &a, const auto &b) { return compareSyncTasks(a.second, b.second); });

    bool kept = false;
    // The records that have a write kept for retry: their later writes wait
    // behind it, so one record's writes reach the service in the order they
    // were made (a check-in sent after "completed" would leave it wrong).
    QSet<QString> heldRecords;
    // Not a structured binding: clang before 16 cannot capture one in a lambda.
    for (auto &entry : tasks) {
        const QString &key = entry.first;
        SyncTask &task = entry.second;
        const QString record = recordOf(task.url);
        if (heldRecords.contains(record)) {
            kept = true;
            continue;
        }
        if (co_await sendSyncTask(task) == TaskResult::retry) {
            ++task.retries;
            if (task.retries <= maxRetriesBelowHigh || task.priority == SyncPriority::high) {
                writeIndexed(
                    *box, [&] { box->put(key, task.toStored()); }, [] {});
                heldRecords.insert(record);
                kept = true;
                continue;
            }
        }
        writeIndexed(
            *box, [&] { box->remove(key); }, [&] { m_index.remove(key); });
    }
    co_return kept ? PassEnd::keptForRetry : PassEnd::allSent;
}

void SyncQueueManager::planNextPass(PassEnd end)
{
    switch (end) {
    case PassEnd::nothingToDo:
        return;  // offline: the change to a connected state starts the next pass
    case PassEnd::allSent:
        m_nextPause = m_pause.first;
        return;
    case PassEnd::keptForRetry:
        m_retryTimer.start(m_nextPause);
        m_nextPause = std::min(m_nextPause * 2, m_pause.longest);
        return;
    }
}

QCoro::Task<TaskResult> SyncQueueManager::sendSyncTask(SyncTask &task)
{
    if (!isRelativePath(task.url)) {
        droppingLine(task);
        co_return TaskResult::fatalError;
    }
    const bool withFiles = task.filePaths && !task.filePaths->empty();
    try {
        ApiRequest request;
        request.method = task.method.toUpper().toUtf8();
        request.path = task.url;
        if (withFiles)
            request.body = multipartBody(task);
        else
            request.body = task.payload;
        request.headers = {{"X-Offline-Sync-Task", "true"}, {"X-Sync-ID", task.id.toUtf8()}};
        const ApiResponse reply = co_await m_client.send(std::move(request));
        if (isFailureEnvelope(reply.body)) {
            task.lastError = serverTextOf(reply.body, {"message"});
            droppingLine(task, reply.status);
            co_return TaskResult::fatalError;
        }
        if (withFiles)
            deleteUploadedFiles(*task.filePaths);
        co_return TaskResult::success;
    } catch (const ApiError &error) {
        task.lastError = error.message().isEmpty() ? std::nullopt : std::optional<QString>(error.message());
        const int status = error.status();
        // 401 already went through the token refresh, 408 and 429 ask to
        // come back later: only the other client errors are final.
        if (error.reply() && status >= 400 && status <= 499 && status != 401 && status != 408 && status != 429) {
            droppingLine(task, status);
            co_return TaskResult::fatalError;
        }
        co_return TaskResult::retry;
    } catch (const std::exception &error) {
        task.lastError = QString::fromUtf8(error.what());
        co_return TaskResult::retry;
    }
}

QCoro::Task<bool> SyncQueueManager::holdsWritesFor(QString url)
{
    try {
        Box *box = co_await openedBox();
        if (!m_index.valid || box->contentMark() != m_index.mark)
            readIndex(*box);
    } catch (const BoxError &) {
        // A fault of the local disk never keeps a write from the service:
        // it goes as it would with nothing queued.
        co_return false;
    }
    co_return m_index.tasksOfRecord.contains(recordOf(url));
}

QCoro::Task<bool> SyncQueueManager::sendWritesFor(QString url)
{
    const bool held = co_await holdsWritesFor(url);
    if (!held)
        co_return true;
    startPass();
    if (m_isProcessing)
        co_await qCoro(this, &SyncQueueManager::passesEnded);
    const bool stillHeld = co_await holdsWritesFor(url);
    co_return !stillHeld;
}

std::optional<std::chrono::milliseconds> SyncQueueManager::plannedRetryPause() const
{
    if (!m_retryTimer.isActive())
        return std::nullopt;
    return m_retryTimer.intervalAsDuration();
}

SyncQueueManager &syncQueueProvider()
{
    return AppScope::instance().get<SyncQueueManager>();
}

QCoro::Task<ApiResponse> postAfterQueuedWrites(ApiClient &client, SyncQueueManager &queue, QString path,
                                               RequestBody body)
{
    const bool sent = co_await queue.sendWritesFor(path);
    if (!sent)
        throw ApiError(ApiError::Kind::connectionError,
                       QStringLiteral("earlier writes to this record are still waiting to be sent"));
    co_return co_await client.post(std::move(path), std::move(body));
}
