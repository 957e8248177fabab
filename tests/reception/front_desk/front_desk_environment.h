// What a front desk test stands on: a fresh root scope with the fake
// plugins (connectivity switchable), the fake backend behind the shared
// client, a second fake server standing in for another desk's hub found by a
// fake discovery, an open cache box and an offline queue whose box the test
// reads, all in a folder the box store creates in a temporary one.
#pragma once

#include <QEventLoop>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/cache_box_access.h"
#include "net/sync_queue_manager.h"
#include "net/sync_task.h"
#include "reception/front_desk/front_desk_repository.h"

inline Json json(const char *text)
{
    return Json::parse(text);
}

// QCOMPARE cannot take JSON values (its overloads try to convert them).
#define COMPARE_JSON(actual, expected)                                                                                 \
    do {                                                                                                               \
        const Json actualJson_ = (actual);                                                                             \
        const Json expectedJson_ = (expected);                                                                         \
        if (actualJson_ != expectedJson_)                                                                              \
            QFAIL(qPrintable(                                                                                          \
                QStringLiteral("JSON differs: %1, expected %2")                                                        \
                    .arg(QString::fromStdString(actualJson_.dump()), QString::fromStdString(expectedJson_.dump()))));  \
    } while (false)

// A write's task as one whose value says it completed, so that settle()
// keeps the failure it raised.
inline QCoro::Task<bool> completed(QCoro::Task<void> task)
{
    co_await std::move(task);
    co_return true;
}

// Runs the event loop until `done` holds or the time is up.
inline bool runUntil(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QEventLoop loop;
    QTimer poll;
    QTimer limit;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (done())
        return true;
    poll.start(2);
    limit.start(timeoutMs);
    loop.exec();
    return done();
}

// The base URL of a port nobody listens on: every request is refused.
inline QString refusedBaseUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

struct FrontDeskEnvironment {
    std::unique_ptr<FakeBackend> backend;
    std::unique_ptr<FakeBackend> hub;
    FakePlugins fakes;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<BoxStore> boxes;
    Box *cache = nullptr;
    Box *syncBox = nullptr;
    std::unique_ptr<ApiClient> refusedClient;
    std::shared_ptr<SyncQueueManager> syncQueue;
    // The fake discovery: finds the hub server when set.
    bool hubAnswers = false;
    int discoveries = 0;

    bool start()
    {
        AppScope::instance().clear();
        hubAnswers = false;
        discoveries = 0;
        fakes = installFakePlugins();
        backend = std::make_unique<FakeBackend>();
        hub = std::make_unique<FakeBackend>();
        if (!backend->start() || !hub->start())
            return false;
        folder = std::make_unique<QTemporaryDir>();
        boxes = std::make_unique<BoxStore>(boxFolder());
        cache = &boxes->openBox(QStringLiteral("orvane_cache_box"));
        syncBox = &SyncQueueManager::openBoxIn(*boxes);
        AppScope &scope = AppScope::instance();
        scope.get<CacheBoxAccess>().setCacheBox(cache);
        scope.install(std::make_shared<ApiClient>(ApiClientConfig{backend->baseUrl().toString(), {}, {}}));
        // Replays never reach a service: what a write queued stays in the box.
        refusedClient = std::make_unique<ApiClient>(ApiClientConfig{refusedBaseUrl(), {}, {}});
        Box *queueBox = syncBox;
        syncQueue = std::make_shared<SyncQueueManager>(*refusedClient,
                                                       [queueBox]() -> QCoro::Task<Box *> { co_return queueBox; });
        scope.install(syncQueue);
        scope.install(makeRepository(apiClientProvider()));
        return true;
    }

    std::shared_ptr<FrontDeskRepository> makeRepository(ApiClient &client)
    {
        auto discover = [this]() -> QCoro::Task<std::optional<QString>> {
            ++discoveries;
            if (!hubAnswers)
                co_return std::nullopt;
            co_return QStringLiteral("127.0.0.1");
        };
        Box *box = cache;
        return std::make_shared<FrontDeskRepository>(
            client, *syncQueue, FrontDeskRepository::Seams{[box] { return box; }, discover, hub->port()});
    }

    void stop()
    {
        AppScope::instance().clear();
        syncQueue.reset();
        refusedClient.reset();
        boxes.reset();
        hub.reset();
        backend.reset();
    }

    // The boxes' folder, as the user's Documents folder the first time.
    QString boxFolder() const { return folder->filePath(QStringLiteral("Documents")); }
    FrontDeskRepository &repository() { return AppScope::instance().get<FrontDeskRepository>(); }
    void setOnline(bool online) { fakes.connectivity->setOnline(online); }

    QList<SyncTask> queuedTasks() const
    {
        QList<SyncTask> tasks;
        for (const auto &[key, value] : syncBox->readAll())
            tasks.append(SyncTask::fromStored(value));
        return tasks;
    }

    // Scripted replies of the backend's queue endpoints.
    void onLiveQueue(const char *body, int status = 200, int delayMs = 0)
    {
        backend->on("GET", QStringLiteral("/api/queue/live/"), ScriptedReply::json(status, body, delayMs));
    }
};
