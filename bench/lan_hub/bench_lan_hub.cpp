// Loads the LAN queue hub on loopback: the hub runs on a thread of its own
// (as on a front desk, where its event loop is not shared with the polling
// desks), and N clients each open a connection, GET /api/queue/live and read
// the whole reply, again and again, for the given time. Prints requests per
// second, latency percentiles, failed requests and the resident memory before
// and after.
//   bench_lan_hub [clients=20] [seconds=10]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "reception/lan_queue_hub.h"

namespace {
// A busy day: 8 in a chair, 32 waiting, each with a full patient card.
Json busyDayCache()
{
    Json current = Json::array();
    Json waiting = Json::array();
    for (int i = 0; i < 40; ++i) {
        Json row = {{"appointment_id", 1000 + i}, {"queue_number", i + 1},
                    {"status", i < 8 ? "with_doctor" : (i % 3 ? "waiting" : "scheduled")},
                    {"doctor_name", "د. هدى الشامي"}, {"time_slot", "10:30"}, {"is_vip", i % 7 == 0},
                    {"patient", {{"id", 5000 + i}, {"full_name", "أحمد علي صالح"}, {"phone", "+967711000111"},
                                 {"national_id", "01-998877"}, {"address", "شارع حدة"}, {"age", 30 + i % 40}}}};
        (i < 8 ? current : waiting).push_back(std::move(row));
    }
    return {{"current", current}, {"waiting", waiting}, {"total", 40}};
}

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(fraction * double(values.size())))];
}

// One polling desk: a new connection per request, as a desk's reader makes.
class PollingDesk : public QObject
{
public:
    PollingDesk(quint16 port, std::vector<double> &latencies, int &failures, const bool &running)
        : m_port(port), m_latencies(latencies), m_failures(failures), m_running(running)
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
            m_socket->write("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        });
        connect(m_socket.get(), &QTcpSocket::readyRead, this, [this] {
            m_reply += m_socket->readAll();
            if (isWhole(m_reply))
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
    // The status line, the headers and as many body bytes as Content-Length says.
    static bool isWhole(const QByteArray &reply)
    {
        const qsizetype headEnd = reply.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return false;
        const QByteArray head = reply.left(headEnd).toLower();
        const qsizetype at = head.indexOf("content-length:");
        if (at < 0)
            return false;
        const qsizetype lineEnd = head.indexOf("\r\n", at);
        const qsizetype length = head.mid(at + 15, lineEnd < 0 ? -1 : lineEnd - at - 15).trimmed().toLongLong();
        return reply.size() - headEnd - 4 >= length;
    }

    void finish()
    {
        if (!m_socket)
            return;
        // Once: a closing socket may report its end twice.
        QTcpSocket *socket = m_socket.release();
        socket->disconnect(this);
        if (socket->isOpen())
            m_reply += socket->readAll();
        const bool complete = m_reply.startsWith("HTTP/1.1 200") && isWhole(m_reply) && m_reply.contains("\"total\":40");
        if (complete)
            m_latencies.push_back(double(m_clock.nsecsElapsed()) / 1e6);
        else
            ++m_failures;
        socket->abort();
        socket->deleteLater();
        QTimer::singleShot(0, this, [this] { next(); });
    }

    quint16 m_port;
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
};

Round load(quint16 port, int clients, int milliseconds)
{
    Round round;
    bool running = true;
    std::vector<std::unique_ptr<PollingDesk>> desks;
    for (int i = 0; i < clients; ++i)
        desks.push_back(std::make_unique<PollingDesk>(port, round.latencies, round.failures, running));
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
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int clients = args.size() > 1 ? args[1].toInt() : 20;
    const int seconds = args.size() > 2 ? args[2].toInt() : 10;

    QThread hubThread;
    auto *hub = new LanQueueHub(QueueHubEndpoints{QHostAddress(QHostAddress::LocalHost), 0, 0});
    const Json cache = busyDayCache();
    hub->setLiveQueueCacheReader([cache] { return std::optional<Json>(cache); });
    hub->moveToThread(&hubThread);
    hubThread.start();
    QMetaObject::invokeMethod(hub, [hub] { hub->startQueueHub(); }, Qt::BlockingQueuedConnection);
    const quint16 port = hub->httpPort();
    if (!port) {
        std::fprintf(stderr, "the hub did not start\n");
        return 1;
    }

    // A short warm-up, so that the memory compared is that of a running hub.
    load(port, clients, 1000);
    const long before = residentKilobytes();
    const Round round = load(port, clients, seconds * 1000);
    const long after = residentKilobytes();

    std::printf("LAN queue hub, %d clients for %d s on loopback (40-row queue, new connection per request)\n",
                clients, seconds);
    std::printf("  requests: %zu ok, %d failed; %.0f requests/s\n", round.latencies.size(), round.failures,
                double(round.latencies.size()) / round.seconds);
    std::printf("  latency ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", percentile(round.latencies, 0.5),
                percentile(round.latencies, 0.9), percentile(round.latencies, 0.99),
                percentile(round.latencies, 1.0));
    std::printf("  resident memory: %ld kB after warm-up, %ld kB at the end (%+ld kB)\n", before, after,
                after - before);

    QMetaObject::invokeMethod(hub, [hub] { delete hub; }, Qt::BlockingQueuedConnection);
    hubThread.quit();
    hubThread.wait();
    return round.failures == 0 ? 0 : 2;
}
