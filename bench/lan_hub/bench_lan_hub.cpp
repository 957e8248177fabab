// The LAN queue hub as the program runs it: on the thread that runs the UI,
// started by the front desk's first load and fed by the desk's own cache
// reader over a real cache box, with its limits in force. Polling desks, on
// threads of their own so that one thread of clients does not set the pace,
// each open a connection, GET /api/queue/live, read the whole reply and
// close, again and again. The floor is a raw QTcpServer on the same thread
// writing the hub's own reply bytes, prepared once, to every request. Rounds
// alternate between the two. A last round of the hub has the desk reload a
// changed queue every second, and the cost of rebuilding the served body
// after a change is timed apart. Prints requests per second, p50 and p99 of
// each round, the UI thread's processor time per request, the load average
// and the resident memory; its last line is the hub's throughput against the
// floor's, round by round.
//   bench_lan_hub [desks=20] [seconds=5] [rounds=3] [client threads=2]
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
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

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

double median(std::vector<double> values)
{
    return percentile(std::move(values), 0.5);
}

// A reply whose body is as long as its Content-Length says.
bool isWholeReply(const QByteArray &reply)
{
    const qsizetype headEnd = reply.indexOf("\r\n\r\n");
    const qsizetype at = reply.indexOf("Content-Length: ");
    if (headEnd < 0 || at < 0 || at > headEnd)
        return false;
    const qsizetype lineEnd = reply.indexOf("\r\n", at);
    const qsizetype length = reply.mid(at + 16, lineEnd - at - 16).toLongLong();
    return length > 0 && reply.size() - headEnd - 4 == length;
}

// The floor: answers every request on a connection of its own with the same
// prepared bytes, then closes, doing nothing else (no limits, no parsing
// beyond the end of the head).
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
            if (input->contains("\r\n\r\n")) {
                input->clear();
                socket->write(m_message);
            }
        });
        connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
            if (socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

    QTcpServer m_listener;
    QByteArray m_message;
};

// One polling desk: a new connection per request, as a desk's reader makes.
class PollingDesk : public QObject
{
public:
    PollingDesk(quint16 port, const QByteArray &expected, std::vector<double> &latencies, int &failures,
                const bool &running)
        : m_port(port), m_expected(expected), m_latencies(latencies), m_failures(failures), m_running(running)
    {
    }

    ~PollingDesk() override
    {
        // A request still open at the end is abandoned, not counted.
        if (m_socket)
            m_socket->disconnect(this);
    }

    void next()
    {
        if (!m_running)
            return;
        m_reply.clear();
        m_socket = std::make_unique<QTcpSocket>();
        connect(m_socket.get(), &QTcpSocket::connected, this, [this] {
            m_socket->write(
                signEachRequest("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
        });
        connect(m_socket.get(), &QTcpSocket::readyRead, this, [this] {
            m_reply += m_socket->readAll();
            if (!m_expected.isEmpty() && m_reply.endsWith(m_expected))
                finish();
        });
        connect(m_socket.get(), &QTcpSocket::disconnected, this, [this] { finish(); });
        connect(m_socket.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                finish();
        });
        m_clock.start();
        m_socket->connectToHost(QHostAddress::LocalHost, m_port);
    }

private:
    void finish()
    {
        if (!m_socket)
            return;
        // Once: a closing socket may report its end twice.
        QTcpSocket *socket = m_socket.release();
        socket->disconnect(this);
        if (socket->isOpen())
            m_reply += socket->readAll();
        if (m_reply.startsWith("HTTP/1.1 200")
            && (m_expected.isEmpty() ? isWholeReply(m_reply) : m_reply.endsWith(m_expected)))
            m_latencies.push_back(double(m_clock.nsecsElapsed()) / 1e6);
        else
            ++m_failures;
        socket->abort();
        socket->deleteLater();
        QTimer::singleShot(0, this, [this] { next(); });
    }

    quint16 m_port;
    QByteArray m_expected;
    std::vector<double> &m_latencies;
    int &m_failures;
    const bool &m_running;
    std::unique_ptr<QTcpSocket> m_socket;
    QByteArray m_reply;
    QElapsedTimer m_clock;
};

struct Round {
    std::vector<double> latencies;
    int failures = 0;
    double seconds = 0;
    double uiProcessorMs = 0;  // of the thread serving

    double perSecond() const { return double(latencies.size()) / seconds; }
};

// Runs on the desks' thread.
Round poll(quint16 port, const QByteArray &expected, int clients, int milliseconds)
{
    Round round;
    bool running = true;
    std::vector<std::unique_ptr<PollingDesk>> desks;
    for (int i = 0; i < clients; ++i)
        desks.push_back(std::make_unique<PollingDesk>(port, expected, round.latencies, round.failures, running));
    for (auto &desk : desks)
        desk->next();
    // Requests still open when the time is up get half a second to end.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, [&] { running = false; });
    QTimer::singleShot(milliseconds + 500, &loop, &QEventLoop::quit);
    loop.exec();
    round.seconds = double(milliseconds) / 1000.0;
    return round;
}

// Loads the server on `port` from the desks' threads while this thread (the
// UI thread) keeps serving; the clients are shared out among the threads.
Round load(const std::vector<std::unique_ptr<QObject>> &desksContexts, quint16 port, const QByteArray &expected,
           int clients, int milliseconds)
{
    std::vector<Round> parts(desksContexts.size());
    int running = int(parts.size());
    QEventLoop serving;
    const double processorBefore = threadProcessorMs();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const int share = clients / int(parts.size()) + (int(i) < clients % int(parts.size()) ? 1 : 0);
        QMetaObject::invokeMethod(desksContexts[i].get(), [&, i, share] {
            parts[i] = poll(port, expected, share, milliseconds);
            QMetaObject::invokeMethod(&serving, [&] {
                if (--running == 0)
                    serving.quit();
            });
        });
    }
    serving.exec();
    Round round;
    round.uiProcessorMs = threadProcessorMs() - processorBefore;
    round.seconds = double(milliseconds) / 1000.0;
    for (const Round &part : parts) {
        round.latencies.insert(round.latencies.end(), part.latencies.begin(), part.latencies.end());
        round.failures += part.failures;
    }
    return round;
}

void printRound(const char *name, const Round &round)
{
    std::printf(
        "  %-12s %7.0f requests/s  p50 %5.2f ms  p99 %5.2f ms  max %6.2f ms  %3d failed  UI thread %4.0f us/request\n",
        name, round.perSecond(), percentile(round.latencies, 0.5), percentile(round.latencies, 0.99),
        percentile(round.latencies, 1.0), round.failures,
        round.latencies.empty() ? 0.0 : 1000.0 * round.uiProcessorMs / double(round.latencies.size()));
}

}  // namespace

int main(int argc, char **argv)
{
    applyHeapPolicy();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = args.size() > 1 ? args[1].toInt() : 20;
    const int seconds = args.size() > 2 ? args[2].toInt() : 5;
    const int rounds = args.size() > 3 ? args[3].toInt() : 3;
    const int clientThreads = std::max(1, args.size() > 4 ? args[4].toInt() : 2);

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

    // The hub's whole reply, for the floor to write the same bytes.
    QByteArray message;
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, hub.httpPort());
        QEventLoop wait;
        QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
            socket.write(signEachRequest("GET /api/queue/live HTTP/1.1\r\nConnection: close\r\n\r\n"));
        });
        QObject::connect(&socket, &QTcpSocket::disconnected, &wait, &QEventLoop::quit);
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        wait.exec();
        message = socket.readAll();
    }
    const QByteArray body = message.mid(message.indexOf("\r\n\r\n") + 4);
    if (!message.startsWith("HTTP/1.1 200") || body.isEmpty()) {
        std::fprintf(stderr, "the hub did not serve its queue\n");
        return 1;
    }
    RawServer raw(message);
    if (!raw.listen())
        return 1;

    std::vector<std::unique_ptr<QThread>> desksThreads;
    std::vector<std::unique_ptr<QObject>> desksContexts;
    for (int i = 0; i < clientThreads; ++i) {
        desksThreads.push_back(std::make_unique<QThread>());
        desksContexts.push_back(std::make_unique<QObject>());
        desksContexts.back()->moveToThread(desksThreads.back().get());
        desksThreads.back()->start();
    }

    std::printf("LAN queue hub on the UI thread, fed by the front desk's cache reader over a real box, against a raw "
                "QTcpServer writing the hub's own %lld-byte reply\n",
                qlonglong(message.size()));
    std::printf("  %d polling desks (a new connection per request) on %d client thread(s), %d rounds of %d s each\n",
                clients, clientThreads, rounds, seconds);
    std::printf("  load average at start: %s\n", procLine("/proc/loadavg", "").constData());

    // A short warm-up of both, so that the memory compared is that of a running hub.
    load(desksContexts, hub.httpPort(), body, clients, 1000);
    load(desksContexts, raw.port(), body, clients, 1000);
    const long before = residentKilobytes();
    std::vector<double> hubRates, rawRates, hubP99, rawP99, hubP50, rawP50;
    int failures = 0;
    for (int i = 0; i < rounds; ++i) {
        const Round ours = load(desksContexts, hub.httpPort(), body, clients, seconds * 1000);
        const Round floor = load(desksContexts, raw.port(), body, clients, seconds * 1000);
        printRound("hub", ours);
        printRound("raw floor", floor);
        hubRates.push_back(ours.perSecond());
        rawRates.push_back(floor.perSecond());
        hubP50.push_back(percentile(ours.latencies, 0.5));
        rawP50.push_back(percentile(floor.latencies, 0.5));
        hubP99.push_back(percentile(ours.latencies, 0.99));
        rawP99.push_back(percentile(floor.latencies, 0.99));
        failures += ours.failures + floor.failures;
    }

    // The desk reloads a changed queue every second while the desks poll.
    int variant = 0;
    QTimer reloads;
    QObject::connect(&reloads, &QTimer::timeout, &reloads, [&] {
        backend.on("GET", QStringLiteral("/api/queue/live/"), ScriptedReply::json(200, busyDayReply(++variant)));
        desk->refreshFrontDesk();
    });
    reloads.start(1000);
    const Round changing = load(desksContexts, hub.httpPort(), QByteArray(), clients, seconds * 1000);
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
    std::printf("  medians: hub %.0f requests/s, p50 %.2f ms, p99 %.2f ms; raw floor %.0f requests/s, p50 %.2f ms, p99 "
                "%.2f ms; hub/floor %.2f\n",
                median(hubRates), median(hubP50), median(hubP99), median(rawRates), median(rawP50), median(rawP99),
                median(hubRates) / median(rawRates));
    std::printf("  load average at end: %s\n", procLine("/proc/loadavg", "").constData());
    std::printf("  resident memory: %ld kB after warm-up, %ld kB at the end (%+ld kB)\n", before, after,
                after - before);

    for (auto &thread : desksThreads) {
        thread->quit();
        thread->wait();
    }
    printFloorLine("Hub throughput against the raw floor (higher is better)", "requests/s", rawRates, hubRates);
    return failures == 0 ? 0 : 2;
}
