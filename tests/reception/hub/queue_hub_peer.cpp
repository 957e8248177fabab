// One side of the two-desk test, in a process of its own:
//   queue_hub_peer hub <cache.json>   runs a hub on its real ports serving
//                                     that cached live queue, says "ready",
//                                     and ends by itself after a minute;
//   queue_hub_peer desk [--take-own]  discovers a hub, reads its queue and
//                                     prints what it found as one JSON line;
//                                     --take-own also takes this machine's
//                                     own hub, to show that it answers;
//   queue_hub_peer serve <cache.json> <open-file limit> <files left free>
//                  <request time-out ms>
//                                     runs a hub on loopback with an
//                                     ephemeral port under that open-file
//                                     limit, then takes all files but the
//                                     given number (0: takes none), says
//                                     "port <n>" and ends with its input or
//                                     after a minute; for the hostile-peer
//                                     trials.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <qcoro/qcorotask.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "reception/hub/lan_queue_hub.h"
#include "reception/hub/queue_hub_client.h"

namespace {

// The cached live queue of a file, as the hub reads it (one revision).
std::optional<LiveQueueCacheView> readCacheFile(const QString &cachePath)
{
    QFile file(cachePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return LiveQueueCacheView{1, std::make_shared<const Json>(Json::parse(file.readAll().toStdString()))};
}

int runHub(const QString &cachePath)
{
    const auto cache = readCacheFile(cachePath);
    if (!cache)
        return 2;
    LanQueueHub hub;
    hub.setLiveQueueCacheReader([cache] { return *cache; });
    hub.startQueueHub();
    if (!hub.isRunning() || hub.discoveryPort() == 0)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return qApp->exec();
}

int runServe(const QStringList &args)
{
    const auto cache = readCacheFile(args[2]);
    const rlim_t fileLimit = args[3].toULong();
    const int filesLeft = args[4].toInt();
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min(fileLimit, files.rlim_max);
    if (!cache || setrlimit(RLIMIT_NOFILE, &files) != 0)
        return 2;
    HubServerLimits limits;
    limits.requestTimeout = std::chrono::milliseconds(args[5].toInt());
    LanQueueHub hub(QueueHubEndpoints{QHostAddress(QHostAddress::LocalHost), 0, 0}, limits);
    hub.setLiveQueueCacheReader([cache] { return *cache; });
    hub.startQueueHub();
    if (!hub.isRunning())
        return 3;
    // The input's end (the test gone) ends the hub.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [] {
        char byte;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            qApp->quit();
    });
    // The rest of the program holding nearly every file.
    std::vector<int> taken;
    if (filesLeft > 0) {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY)) >= 0;)
            taken.push_back(fd);
        for (int i = 0; i < filesLeft && !taken.empty(); ++i) {
            ::close(taken.back());
            taken.pop_back();
        }
    }
    std::printf("port %u\n", unsigned(hub.httpPort()));
    std::fflush(stdout);
    QTimer::singleShot(60000, qApp, &QCoreApplication::quit);
    return qApp->exec();
}

Json namesOf(const QList<LiveQueueEntry> &entries)
{
    Json cards = Json::array();
    for (const LiveQueueEntry &entry : entries)
        cards.push_back({entry.patientCard.fullName.toStdString(), entry.patientCard.phone.toStdString()});
    return cards;
}

int runDesk(bool takeOwn)
{
    HubDiscoveryOptions options;
    if (takeOwn)
        options.ownAddresses.clear();
    QElapsedTimer clock;
    clock.start();
    const std::optional<QString> hub = QCoro::waitFor(discoverQueueHub(options));
    Json found = {{"hub", hub ? Json(hub->toStdString()) : Json()}, {"discovery_ms", clock.elapsed()}};
    if (hub) {
        if (const auto queue = QCoro::waitFor(readHubLiveQueue(*hub)))
            found["queue"] = {{"current", namesOf(queue->current)},
                              {"waiting", namesOf(queue->waiting)},
                              {"total", queue->total},
                              {"from_hub", queue->fromHub()}};
    }
    std::printf("%s\n", found.dump().c_str());
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "hub")
        return runHub(args[2]);
    if (args.size() == 6 && args[1] == "serve")
        return runServe(args);
    if (args.size() >= 2 && args.size() <= 3 && args[1] == "desk")
        return runDesk(args.size() == 3 && args[2] == "--take-own");
    std::fprintf(stderr,
                 "usage: queue_hub_peer hub <cache.json> | desk [--take-own]"
                 " | serve <cache.json> <file limit> <files left> <request time-out ms>\n");
    return 2;
}
