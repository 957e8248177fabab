// The LAN queue hub as the program runs it: on the thread that runs the UI,
// started by the front desk's first load and fed by the desk's own cache
// reader over a real cache box, with its limits in force. The desks are a
// program of their own (bench_lan_hub_desks: one thread per desk, each with a
// kept-alive connection sending signed GETs of /api/queue/live one after the
// other), so that the server measured is not slowed by its own clients. The
// floor is a raw QTcpServer on the same thread writing the hub's own reply
// bytes, prepared once, to every request head. For each number of desks the
// rounds alternate between the two. A last round of the hub has the desk
// reload a changed queue every second, and the cost of rebuilding the served
// body after a change is timed apart. Prints requests per second, p50, p99
// and max of each round, the UI thread's processor time per request, the load
// average and the resident memory; its last line is the hub's throughput
// against the floor's at the largest number of desks, round by round.
//   bench_lan_hub [desks=20,100,200] [seconds=3] [rounds=3]
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "bench_figures.h"
#include "core/app_scope.h"
#include "fake_backend.h"
#include "fake_plugins.h"
#include "heap_policy.h"
#include "hub_read_signature.h"
#include "net/api_client.h"
#include "net/cache_box_access.h"
#include "net/sync_queue_manager.h"
#include "reception/front_desk/front_desk_notifier.h"
#include "reception/front_desk/front_desk_repository.h"
#include "reception/hub/lan_queue_hub.h"
#include "reception/hub/live_queue_cache.h"
#include "task_outcome.h"

namespace {

// A busy day: 8 in a chair, 32 waiting, each with a full patient card;
// `variant` changes the time of every row.
QByteArray busyDayReply(int variant = 0)
{
    Json current = Json::array();
    Json waiting = Json::array();
    for (int i = 0; i < 40; ++i) {
        Json row = {{"appointment_id", 1000 + i},
                    {"queue_number", i + 1},
                    {"status", i < 8 ? "with_doctor" : (i % 3 ? "waiting" : "scheduled")},
                    {"doctor_name", "د. هدى الشامي"},
                    {"time_slot", variant % 2 ? "11:45" : "10:30"},
                    {"is_vip", i % 7 == 0},
                    {"patient",
                     {{"id", 5000 + i},
                      {"full_name", "أحمد علي صالح"},
                      {"phone", "+967711000111"},
                      {"national_id", "01-998877"},
                      {"address", "شارع حدة"},
                      {"age", 30 + i % 40}}}};
        (i < 8 ? current : waiting).push_back(std::move(row));
    }
    return compactJson({{"status", "success"}, {"data", {{"current", current}, {"waiting", waiting}, {"total", 40}}}});
}

QByteArray procLine(const char *file, const QByteArray &prefix)
{
    QFile status(QString::fromLatin1(file));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed();
    return {};
}

long residentKilobytes()
{
    return procLine("/proc/self/status", "VmRSS:").split(' ').first().toLong();
}

double threadProcessorMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The floor: answers every request head on a connection with the same
// prepared bytes, doing nothing else (no limits, no parsing beyond the end of
// each head).
class RawServer : public QObject
{
public:
    explicit RawServer(QByteArray message) : m_message(std::move(message))
    {
        m_listener.setListenBacklogSize(1024);
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_listener.nextPendingConnection())
                serve(socket);
        });
    }
    bool listen() { return m_listener.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_listener.serverPort(); }

private:
    void serve(QTcpSocket *socket)
    {
        auto input = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, input] {
            *input += socket->readAll();
            for (qsizetype end; (end = input->indexOf("\r\n\r\n")) >= 0;) {
                input->remove(0, end + 4);
                socket->write(m_message);
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_listener;
    QByteArray m_message;
};

struct Round {
    double requests = 0;
    int failures = 0;
    double p50 = 0, p99 = 0, max = 0;
    double seconds = 0;
    double uiProcessorMs = 0;  // of the thread serving

    double perSecond() const { return requests / seconds; }
    double processorUsPerRequest() const { return requests > 0 ? 1000.0 * uiProcessorMs / requests : 0; }
};

// Runs the desks against `port` while this thread (the UI thread) keeps
// serving.
Round load(quint16 port, int desks, int milliseconds)
{
    QProcess generator;
    generator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop serving;
    QObject::connect(&generator, &QProcess::finished, &serving, &QEventLoop::quit);
    QObject::connect(&generator, &QProcess::errorOccurred, &serving, &QEventLoop::quit);
    const double processorBefore = threadProcessorMs();
    generator.start(QStringLiteral(BENCH_LAN_HUB_DESKS),
                    {QString::number(port), QString::number(desks), QString::number(milliseconds)});
    serving.exec();
    Round round;
    round.uiProcessorMs = threadProcessorMs() - processorBefore;
    round.seconds = double(milliseconds) / 1000.0;
    // requests <n> failures <n> p50 <ms> p99 <ms> max <ms>
    const QList<QByteArray> words = generator.readAllStandardOutput().simplified().split(' ');
    if (words.size() != 10) {
        round.failures = 1;
        return round;
    }
    round.requests = words[1].toDouble();
    round.failures = words[3].toInt();
    round.p50 = words[5].toDouble();
    round.p99 = words[7].toDouble();
    round.max = words[9].toDouble();
    return round;
}

void printRound(const char *name, const Round &round)
{
    std::printf(
        "  %-12s %7.0f requests/s  p50 %5.2f ms  p99 %5.2f ms  max %6.2f ms  %3d failed  UI thread %4.0f us/request\n",
        name, round.perSecond(), round.p50, round.p99, round.max, round.failures, round.processorUsPerRequest());
}

void printSpread(const char *name, const std::vector<double> &values, const char *unit)
{
    const Spread spread = spreadOf(values);
    std::printf("    %-28s min %8.2f  median %8.2f  max %8.2f %s\n", name, spread.min, spread.median, spread.max, unit);
}

}  // namespace

int main(int argc, char **argv)
{
    applyHeapPolicy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    std::vector<int> deskCounts;
    for (const QString &count : (args.size() > 1 ? args[1] : QStringLiteral("20,100,200")).split(u','))
        deskCounts.push_back(std::max(1, count.toInt()));
    const int seconds = args.size() > 2 ? args[2].toInt() : 3;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;

    // The front desk as the program builds it, its first load served by the
    // fake backend: the load starts the hub and writes the cache box.
    installFakePlugins();
    FakeBackend backend;
    if (!backend.start())
        return 1;
    backend.on("GET", QStringLiteral("/api/queue/live/"), ScriptedReply::json(200, busyDayReply()));
    backend.on("GET", QStringLiteral("/api/reception/dashboard/"),
               ScriptedReply::json(200, R"({"status":"success","data":{"waiting":32,"in_chair":8}})"));
    backend.on("GET", QStringLiteral("/api/queue/tasks/"), ScriptedReply::json(200, R"({"data":[]})"));
    backend.on("GET", QStringLiteral("/api/catalog/doctors/"),
               ScriptedReply::json(200, R"({"status":"success","data":[]})"));
    backend.on("GET", QStringLiteral("/api/hospital/cashier/shifts/"),
               ScriptedReply::json(200, R"({"status":"success","data":{"id":3,"cashier_name":"Sara"}})"));
    QTemporaryDir folder;
    BoxStore boxes(folder.path());
    Box &cache = boxes.openBox(QStringLiteral("orvane_cache_box"));
    Box &queueBox = boxes.openBox(QStringLiteral("sync_queue_box"));
    AppScope &scope = AppScope::instance();
    scope.get<CacheBoxAccess>().setCacheBox(&cache);
    scope.install(std::make_shared<ApiClient>(ApiClientConfig{backend.baseUrl().toString(), {}, {}}));
    scope.install(std::make_shared<SyncQueueManager>(apiClientProvider(),
                                                     [&queueBox]() -> QCoro::Task<Box *> { co_return &queueBox; }));
    scope.install(std::make_shared<LanQueueHub>(QueueHubEndpoints{QHostAddress(QHostAddress::LocalHost), 0, 0}));
    auto desk = frontDeskProvider();
    // Whatever happens below, the desk and the scope go before the
    // application does: a scope torn down after it calls into a dead Qt.
    struct TearDown {
        std::shared_ptr<FrontDeskNotifier> &desk;
        AppScope &scope;
        ~TearDown()
        {
            desk.reset();
            scope.clear();
        }
    } tearDown{desk, scope};
    settle(desk->initFrontDeskTask());
    // The cache is written by its own thread: wait for it, then run its report.
    frontDeskRepositoryProvider().waitForCacheWrites();
    LanQueueHub &hub = scope.get<LanQueueHub>();
    if (!hub.isRunning() || !cache.containsKey(QStringLiteral("live_queue_cache"))) {
        std::fprintf(stderr, "the front desk did not start its hub or cache its queue\n");
        return 1;
    }

    // The hub's whole reply to a kept-alive read, for the floor to write the
    // same bytes.
    QByteArray message;
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, hub.httpPort());
        QEventLoop wait;
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
            socket.write("GET /api/queue/live HTTP/1.1\r\nHost: hub\r\n" + signedHubReadHeaders() + "\r\n");
        });
        QObject::connect(&socket, &QTcpSocket::readyRead, &wait, [&] {
            message += socket.readAll();
            const qsizetype headEnd = message.indexOf("\r\n\r\n");
            const qsizetype at = message.indexOf("Content-Length: ");
            if (headEnd > at && at > 0
                && message.size() - headEnd - 4
                    >= message.mid(at + 16, message.indexOf("\r\n", at) - at - 16).toLongLong())
                wait.quit();
        });
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        wait.exec();
    }
    const QByteArray body = message.mid(message.indexOf("\r\n\r\n") + 4);
    if (!message.startsWith("HTTP/1.1 200") || body.isEmpty() || message.contains("Connection: close")) {
        std::fprintf(stderr, "the hub did not serve its queue\n");
        return 1;
    }
    RawServer raw(message);
    if (!raw.listen())
        return 1;

    std::printf("LAN queue hub on the UI thread, fed by the front desk's cache reader over a real box, against a raw "
                "QTcpServer writing the hub's own %lld-byte reply\n",
                qlonglong(message.size()));
    std::printf("  desks in a program of their own, one thread and one kept-alive connection each, signed GETs; "
                "%d rounds of %d s each per number of desks\n",
                rounds, seconds);
    std::printf("  load average at start: %s\n", procLine("/proc/loadavg", "").constData());

    // A short warm-up of both, so that the memory compared is that of a running hub.
    load(hub.httpPort(), deskCounts.back(), 1000);
    load(raw.port(), deskCounts.back(), 1000);
    const long before = residentKilobytes();
    std::vector<double> hubRates, rawRates;
    int failures = 0;
    for (const int desks : deskCounts) {
        std::printf(" %d desks\n", desks);
        std::vector<double> ratios, hubP99, rawP99, hubCost, rawCost;
        hubRates.clear();
        rawRates.clear();
        for (int i = 0; i < rounds; ++i) {
            const Round ours = load(hub.httpPort(), desks, seconds * 1000);
            const Round floor = load(raw.port(), desks, seconds * 1000);
            printRound("hub", ours);
            printRound("raw floor", floor);
            hubRates.push_back(ours.perSecond());
            rawRates.push_back(floor.perSecond());
            ratios.push_back(floor.perSecond() > 0 ? ours.perSecond() / floor.perSecond() : 0);
            hubP99.push_back(ours.p99);
            rawP99.push_back(floor.p99);
            hubCost.push_back(ours.processorUsPerRequest());
            rawCost.push_back(floor.processorUsPerRequest());
            failures += ours.failures + floor.failures;
        }
        printSpread("hub/floor requests/s", ratios, "x");
        printSpread("hub p99", hubP99, "ms");
        printSpread("floor p99", rawP99, "ms");
        printSpread("hub UI thread per request", hubCost, "us");
        printSpread("floor UI thread per request", rawCost, "us");
    }

    // The desk reloads a changed queue every second while the desks poll.
    int variant = 0;
    QTimer reloads;
    QObject::connect(&reloads, &QTimer::timeout, &reloads, [&] {
        backend.on("GET", QStringLiteral("/api/queue/live/"), ScriptedReply::json(200, busyDayReply(++variant)));
        desk->refreshFrontDesk();
    });
    reloads.start(1000);
    const Round changing = load(hub.httpPort(), deskCounts.back(), seconds * 1000);
    reloads.stop();
    printRound("hub, queue changing every second", changing);
    failures += changing.failures;
    const long after = residentKilobytes();

    // The served body rebuilt after a change: the box read, the anonymised
    // copy and its text, as the first request after a change pays them.
    std::vector<double> rebuilds;
    {
        LiveQueueCacheCopy copy([&cache] { return &cache; }, QStringLiteral("live_queue_cache"));
        for (int i = 0; i < 50; ++i) {
            copy.stored();
            QElapsedTimer clock;
            clock.start();
            const LiveQueueCacheView view = copy.view();
            const QByteArray rebuilt = QByteArray::fromStdString(buildHubLiveQueueBody(view.value.get()).dump());
            rebuilds.push_back(double(clock.nsecsElapsed()) / 1e6);
            if (rebuilt.isEmpty())
                ++failures;
        }
    }
    const Spread rebuild = spreadOf(rebuilds);
    std::printf("  served body rebuilt after a change: min %.3f ms, median %.3f ms, max %.3f ms\n", rebuild.min,
                rebuild.median, rebuild.max);
    std::printf("  load average at end: %s\n", procLine("/proc/loadavg", "").constData());
    std::printf("  resident memory: %ld kB after warm-up, %ld kB at the end (%+ld kB)\n", before, after,
                after - before);

    printFloorLine("Hub throughput against the raw floor at the most desks (higher is better)", "requests/s", rawRates,
                   hubRates);
    return failures == 0 ? 0 : 2;
}
