// A process that enqueues writes into the queue of the given box folder as
// fast as the queue lets it, while the queue's passes send them to the given
// backend; it prints each id once enqueueSyncTask has returned it. The crash
// test kills it at a random moment.
//   sync_queue_crash_child <box folder> <base url> <round>
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTimer>
#include <unistd.h>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include "fake_plugins.h"
#include "net/api_client.h"
#include "net/sync_queue_manager.h"

using namespace std::chrono_literals;

namespace {
QCoro::Task<void> enqueueForever(SyncQueueManager &queue, int round)
{
    for (int seq = 0;; ++seq) {
        Json payload = Json::object();
        payload["round"] = round;
        payload["seq"] = seq;
        const QString id = co_await queue.enqueueSyncTask(QStringLiteral("api/check-in-patient-ajax/5/"), payload);
        const QByteArray line = id.toLatin1() + '\n';
        // One write(2) per line: a kill never leaves half a line unnoticed.
        if (::write(STDOUT_FILENO, line.constData(), size_t(line.size())) != line.size())
            QCoreApplication::exit(1);
        co_await QCoro::sleepFor(std::chrono::milliseconds(QRandomGenerator::global()->bounded(4)));
    }
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    installFakePlugins();
    BoxStore store(args[1]);
    ApiClient client(ApiClientConfig{args[2], {}, {}});
    SyncQueueManager queue(client, [&store]() -> QCoro::Task<Box *> { co_return &SyncQueueManager::openBoxIn(store); });
    [[maybe_unused]] auto enqueuing = enqueueForever(queue, args[3].toInt());
    // Never outlives a test that stopped waiting for it.
    QTimer::singleShot(30s, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
