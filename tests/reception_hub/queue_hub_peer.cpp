// One side of the two-desk test, in a process of its own:
//   queue_hub_peer hub <cache.json>   runs a hub on its real ports serving
//                                     that cached live queue, says "ready",
//                                     and ends by itself after a minute;
//   queue_hub_peer desk [--take-own]  discovers a hub, reads its queue and
//                                     prints what it found as one JSON line;
//                                     --take-own also takes this machine's
//                                     own hub, to show that it answers.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <qcoro/qcorotask.h>

#include "reception/lan_queue_hub.h"
#include "reception/queue_hub_client.h"

namespace {

int runHub(const QString &cachePath)
{
    QFile file(cachePath);
    if (!file.open(QIODevice::ReadOnly))
        return 2;
    const Json cache = Json::parse(file.readAll().toStdString());
    LanQueueHub hub;
    hub.setLiveQueueCacheReader([cache] { return std::optional<Json>(cache); });
    hub.startQueueHub();
    if (!hub.isRunning() || hub.discoveryPort() == 0)
        return 3;
    std::printf("ready\n");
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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == "hub")
        return runHub(args[2]);
    if (args.size() >= 2 && args.size() <= 3 && args[1] == "desk")
        return runDesk(args.size() == 3 && args[2] == "--take-own");
    std::fprintf(stderr, "usage: queue_hub_peer hub <cache.json> | desk [--take-own]\n");
    return 2;
}
