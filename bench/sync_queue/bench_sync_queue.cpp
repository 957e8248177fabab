// Measures the offline write queue: the latency of enqueueSyncTask (the
// durable box write included) and the time one pass needs to replay 10,000
// stored tasks to the fake backend on loopback. Each is printed next to its
// floor, measured in the same run: the durable box write of the same task
// alone, each right after an enqueue (interleaved), and the same number of
// POSTs sent one after another through the same client with no queue. Then
// the check every direct write makes, holdsWritesFor, for a record with no
// queued write while 1,000 tasks wait in the queue (a front desk back after
// a long time offline), its floor the same check on an empty queue, the
// rounds interleaved. The last two lines are the enqueue against its box
// write and that check against its floor.
//   bench_sync_queue [enqueues] [stored tasks] [queued tasks for the check]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include <cstdio>

#include <QCoro/QCoroTask>

#include "bench_figures.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "heap_policy.h"
#include "net/api_client.h"
#include "net/sync_queue_manager.h"

namespace {
const QString checkInPath = QStringLiteral("api/check-in-patient-ajax/5/");

SyncTask checkInTask(int appointmentId)
{
    SyncTask task;
    task.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    task.url = checkInPath;
    task.payload = {{"appointment_id", appointmentId}, {"is_paid", false}};
    task.createdAt = appointmentId;
    return task;
}

double percentile(std::vector<double> values, double fraction)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}
}

int main(int argc, char **argv)
{
    applyHeapPolicy();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int enqueues = args.size() > 1 ? args[1].toInt() : 2000;
    const int stored = args.size() > 2 ? args[2].toInt() : 10000;
    const int waiting = args.size() > 3 ? args[3].toInt() : 1000;

    FakePlugins plugins = installFakePlugins();
    QTemporaryDir dir;
    BoxStore store(dir.path());
    Box &box = SyncQueueManager::openBoxIn(store);
    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("POST", "/" + checkInPath, ScriptedReply::json(200, R"({"status":"success"})"));
    ApiClient client(ApiClientConfig{backend.baseUrl().toString(), {}, {}});

    // Offline: each enqueue writes its task and starts a pass that ends at
    // the connectivity check, as at a front desk without a network.
    plugins.connectivity->kinds = {ConnectivityResult::none};
    SyncQueueManager queue(client, [&box]() -> QCoro::Task<Box *> { co_return &box; });
    std::vector<double> latencies;
    std::vector<double> writes;
    latencies.reserve(size_t(enqueues));
    writes.reserve(size_t(enqueues));
    for (int i = 0; i < enqueues; ++i) {
        Json payload = Json::object();
        payload["appointment_id"] = i;
        payload["is_paid"] = false;
        QElapsedTimer timer;
        timer.start();
        QCoro::waitFor(queue.enqueueSyncTask(checkInPath, payload));
        latencies.push_back(double(timer.nsecsElapsed()) / 1e6);

        // Floor: the durable write of the same task, nothing else.
        const SyncTask task = checkInTask(i);
        timer.restart();
        box.put(task.id, task.toStored());
        writes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("enqueue (%d, durable write included): median %.3f ms, p95 %.3f ms, max %.3f ms\n", enqueues,
                percentile(latencies, 0.5), percentile(latencies, 0.95), percentile(latencies, 1.0));
    std::printf("  floor, the box write alone: median %.3f ms, p95 %.3f ms, max %.3f ms\n", percentile(writes, 0.5),
                percentile(writes, 0.95), percentile(writes, 1.0));

    box.clear();
    std::vector<std::pair<QString, Json>> tasks;
    tasks.reserve(size_t(stored));
    for (int i = 0; i < stored; ++i) {
        const SyncTask task = checkInTask(i);
        tasks.emplace_back(task.id, task.toStored());
    }
    box.putAll(tasks);

    plugins.connectivity->kinds = {ConnectivityResult::ethernet};
    QElapsedTimer replay;
    replay.start();
    QCoro::waitFor(queue.processSyncQueue());
    const double seconds = double(replay.nsecsElapsed()) / 1e9;
    std::printf("replay of %d stored tasks: %.2f s (%.0f tasks/s), %lld requests, %d left\n", stored, seconds,
                double(stored) / seconds, qint64(backend.requests().size()), box.size());
    const bool replayed = box.isEmpty();

    // Floor: the same POSTs one after another through the same client.
    backend.clearRequests();
    auto postAll = [&]() -> QCoro::Task<int> {
        int succeeded = 0;
        for (const auto &[id, record] : tasks) {
            try {
                co_await client.post(checkInPath, record.at("payload"));
                ++succeeded;
            } catch (const ApiError &) {
            }
        }
        co_return succeeded;
    };
    QElapsedTimer posts;
    posts.start();
    const int posted = QCoro::waitFor(postAll());
    const double postSeconds = double(posts.nsecsElapsed()) / 1e9;
    std::printf("  floor, %d POSTs in a row through the client, no queue: %.2f s (%.0f requests/s), %d succeeded\n",
                stored, postSeconds, double(stored) / postSeconds, posted);

    // The check of a direct write, offline so that no pass sends the queued
    // tasks: one queue holds `waiting` tasks (as a restart finds them), the
    // other none.
    plugins.connectivity->kinds = {ConnectivityResult::none};
    QTemporaryDir fullDir;
    QTemporaryDir emptyDir;
    BoxStore fullStore(fullDir.path());
    BoxStore emptyStore(emptyDir.path());
    Box &fullBox = SyncQueueManager::openBoxIn(fullStore);
    std::vector<std::pair<QString, Json>> queued;
    queued.reserve(size_t(waiting));
    for (int i = 0; i < waiting; ++i) {
        SyncTask task = checkInTask(i);
        task.url = QStringLiteral("api/check-in-patient-ajax/%1/").arg(1000 + i);
        queued.emplace_back(task.id, task.toStored());
    }
    fullBox.putAll(queued);
    SyncQueueManager fullQueue(client, [&fullBox]() -> QCoro::Task<Box *> { co_return &fullBox; });
    SyncQueueManager emptyQueue(
        client, [&emptyStore]() -> QCoro::Task<Box *> { co_return &SyncQueueManager::openBoxIn(emptyStore); });
    const QString direct = QStringLiteral("api/appointments/7/status/");
    constexpr int checks = 2000;
    std::vector<double> checkFloor;
    std::vector<double> checkWork;
    int held = 0;
    auto measureChecks = [&]() -> QCoro::Task<void> {
        for (int i = 0; i < checks; ++i) {
            QElapsedTimer timer;
            timer.start();
            held += co_await emptyQueue.holdsWritesFor(direct) ? 1 : 0;
            checkFloor.push_back(double(timer.nsecsElapsed()) / 1e3);
            timer.restart();
            held += co_await fullQueue.holdsWritesFor(direct) ? 1 : 0;
            checkWork.push_back(double(timer.nsecsElapsed()) / 1e3);
        }
    };
    QCoro::waitFor(measureChecks());
    std::printf("holdsWritesFor, %d tasks queued, none for the record: median %.1f us, p95 %.1f us, max %.1f us, "
                "%d held\n",
                waiting, percentile(checkWork, 0.5), percentile(checkWork, 0.95), percentile(checkWork, 1.0), held);
    std::printf("  floor, the same check on an empty queue: median %.1f us, p95 %.1f us, max %.1f us\n",
                percentile(checkFloor, 0.5), percentile(checkFloor, 0.95), percentile(checkFloor, 1.0));
    const bool heldRight = held == 0
        && QCoro::waitFor(fullQueue.holdsWritesFor(
            QStringLiteral("api/appointments/%1/status/").arg(1000 + waiting - 1)));

    printFloorLine("Enqueue against the box write of the same task", "ms", writes, latencies);
    printFloorLine("holdsWritesFor with the tasks queued against an empty queue", "us", checkFloor, checkWork);
    return replayed && heldRight ? 0 : 1;
}
