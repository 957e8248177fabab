// The LAN queue hub against hostile peers. Each trial runs a hub of its own
// in a child process under the common limit of 1,024 open files, so that its
// memory, its processor time and its files are its own: bodies of 256 MB,
// more idle connections than files, a process out of files, slow clients,
// and pipelined requests whose replies are never read. After each, a normal
// request must be answered within 1 s, and the hub's memory must never have
// grown by 10 MB.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "hub_read_signature.h"
#include "net/json_read.h"

namespace {

constexpr int fileLimit = 1024;
constexpr qint64 memoryMarginKb = 10 * 1024;

// A busy day: 8 in a chair, 32 waiting, each with a full patient card (a
// reply of about 8 KB).
QByteArray busyDayCache()
{
    Json current = Json::array();
    Json waiting = Json::array();
    for (int i = 0; i < 40; ++i) {
        Json row = {{"appointment_id", 1000 + i},
                    {"queue_number", i + 1},
                    {"status", i < 8 ? "with_doctor" : "waiting"},
                    {"doctor_name", "د. هدى الشامي"},
                    {"time_slot", "10:30"},
                    {"patient", {{"id", 5000 + i}, {"full_name", "أحمد علي صالح"}, {"phone", "+967711000111"}}}};
        (i < 8 ? current : waiting).push_back(std::move(row));
    }
    return compactJson(Json{{"current", current}, {"waiting", waiting}, {"total", 40}});
}

qint64 statusField(qint64 pid, const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// User and system time of a process, in milliseconds.
qint64 processorMs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// One hub in a child process.
class HubProcess
{
public:
    ~HubProcess()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(1000);
    }

    bool start(const QString &cachePath, int filesLeft, int requestTimeoutMs)
    {
        m_process.start(QStringLiteral(QUEUE_HUB_PEER),
                        {"serve", cachePath, QString::number(fileLimit), QString::number(filesLeft),
                         QString::number(requestTimeoutMs)});
        if (!m_process.waitForStarted(5000))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (!m_process.canReadLine() && clock.elapsed() < 10000)
            m_process.waitForReadyRead(100);
        const QByteArray line = m_process.readLine().trimmed();
        if (!line.startsWith("port "))
            return false;
        port = quint16(line.mid(5).toUInt());
        return port != 0;
    }

    qint64 pid() const { return m_process.processId(); }
    int openFiles() const { return int(QDir(QStringLiteral("/proc/%1/fd").arg(pid())).count()) - 2; }
    qint64 residentKb() const { return statusField(pid(), "VmRSS"); }
    qint64 peakResidentKb() const { return statusField(pid(), "VmHWM"); }

    quint16 port = 0;

private:
    QProcess m_process;
};

struct Timed {
    int status = 0;
    qint64 ms = 0;
};

// A front desk's read: one GET on a new connection, to the end of the reply.
Timed normalRequest(quint16 port)
{
    QElapsedTimer clock;
    clock.start();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(3000))
        return {};
    socket.write(signEachRequest("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    QByteArray reply;
    while (clock.elapsed() < 3000 && socket.state() == QAbstractSocket::ConnectedState) {
        socket.waitForReadyRead(100);
        reply += socket.readAll();
    }
    reply += socket.readAll();
    if (!reply.contains("\"total\":40"))
        return {0, clock.elapsed()};
    return {reply.mid(9, 3).toInt(), clock.elapsed()};
}

std::vector<std::unique_ptr<QTcpSocket>> openConnections(quint16 port, int count, qint64 readBufferSize = 0)
{
    std::vector<std::unique_ptr<QTcpSocket>> sockets;
    for (int i = 0; i < count; ++i) {
        sockets.push_back(std::make_unique<QTcpSocket>());
        sockets.back()->setReadBufferSize(readBufferSize);
        sockets.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    return sockets;
}

int countConnected(const std::vector<std::unique_ptr<QTcpSocket>> &sockets)
{
    return int(std::count_if(sockets.begin(), sockets.end(),
                             [](const auto &socket) { return socket->state() == QAbstractSocket::ConnectedState; }));
}

bool noneConnecting(const std::vector<std::unique_ptr<QTcpSocket>> &sockets)
{
    return std::none_of(sockets.begin(), sockets.end(), [](const auto &socket) {
        return socket->state() == QAbstractSocket::ConnectingState
            || socket->state() == QAbstractSocket::HostLookupState;
    });
}

}  // namespace

class TestQueueHubHostile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_cachePath;
    std::unique_ptr<HubProcess> m_hub;
    qint64 m_startKb = 0;

    bool startHub(int filesLeft = 0, int requestTimeoutMs = 5000)
    {
        m_hub = std::make_unique<HubProcess>();
        if (!m_hub->start(m_cachePath, filesLeft, requestTimeoutMs))
            return false;
        // Where it starts: a hub that has served.
        for (int i = 0; i < 20; ++i)
            if (normalRequest(m_hub->port).status != 200)
                return false;
        m_startKb = m_hub->residentKb();
        return m_startKb > 0;
    }

    // What every trial ends with.
    void verifyHubRecovered()
    {
        const Timed normal = normalRequest(m_hub->port);
        QCOMPARE(normal.status, 200);
        QVERIFY2(normal.ms < 1000, qPrintable(QStringLiteral("%1 ms").arg(normal.ms)));
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine: resident memory
        // then says nothing about what the code holds on to.
        return;
#endif
        const qint64 peakKb = m_hub->peakResidentKb();
        const qint64 endKb = m_hub->residentKb();
        QVERIFY2(
            peakKb - m_startKb < memoryMarginKb && endKb - m_startKb < memoryMarginKb,
            qPrintable(QStringLiteral("start %1 kB, peak %2 kB, end %3 kB").arg(m_startKb).arg(peakKb).arg(endKb)));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_work.isValid());
        m_cachePath = m_work.filePath("live_queue_cache.json");
        QFile cache(m_cachePath);
        QVERIFY(cache.open(QIODevice::WriteOnly));
        cache.write(busyDayCache());
        // This side holds more than a thousand connections at once.
        rlimit files{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &files) == 0);
        if (files.rlim_max < 4096)
            QSKIP("the test needs 4,096 open files for its own connections");
        files.rlim_cur = std::max<rlim_t>(files.rlim_cur, 4096);
        QVERIFY(setrlimit(RLIMIT_NOFILE, &files) == 0);
    }

    void cleanup()
    {
        m_hub.reset();
    }

    void refusesLargeBodiesUnread_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("chunk");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("announced 256 MB")
            << QByteArray("POST /api/queue/live/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 268435456\r\n\r\n")
            << QByteArray(64 * 1024, 'x') << QByteArray("HTTP/1.1 413");
        QTest::newRow("chunked without end")
            << QByteArray("POST /api/queue/live/ HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\n")
            << "10000\r\n" + QByteArray(64 * 1024, 'x') + "\r\n"
            << QByteArray("HTTP/1.1 200");
    }

    void refusesLargeBodiesUnread()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, chunk);
        QFETCH(QByteArray, answer);
        QVERIFY(startHub());
        // Two peers each try to send 32 MB of a 256 MB body.
        constexpr qint64 tried = 32 * 1024 * 1024;
        auto senders = openConnections(m_hub->port, 2);
        std::vector<QByteArray> replies(senders.size());
        std::vector<qint64> sent(senders.size(), 0);
        QTimer pump;
        connect(&pump, &QTimer::timeout, this, [&] {
            for (std::size_t i = 0; i < senders.size(); ++i) {
                QTcpSocket &socket = *senders[i];
                replies[i] += socket.readAll();
                if (socket.state() != QAbstractSocket::ConnectedState)
                    continue;
                if (sent[i] == 0)
                    sent[i] += socket.write(signEachRequest(head));
                while (sent[i] < tried && socket.bytesToWrite() < 256 * 1024)
                    sent[i] += socket.write(chunk);
            }
        });
        pump.start(1);
        QTRY_VERIFY_WITH_TIMEOUT(countConnected(senders) == 0 && noneConnecting(senders), 5000);
        pump.stop();
        for (std::size_t i = 0; i < senders.size(); ++i) {
            replies[i] += senders[i]->readAll();
            QVERIFY2(replies[i].startsWith(answer), replies[i].left(80).constData());
            QVERIFY2(sent[i] < tried, "the hub read the whole body");
        }
        verifyHubRecovered();
    }

    // A peer that goes on sending its body and reads the reply only later (a
    // busy machine): the hub stops reading at its budget but does not end the
    // connection with a reset, which makes the peer's next send fail and its
    // socket give up the reply unread.
    void keepsTheReplyForAPeerThatReadsLate_data()
    {
        refusesLargeBodiesUnread_data();
    }

    void keepsTheReplyForAPeerThatReadsLate()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, chunk);
        QFETCH(QByteArray, answer);
        QVERIFY(startHub());
        QTcpSocket peer;
        // Nothing is read into the socket's own buffer before the end.
        peer.setReadBufferSize(1);
        peer.connectToHost(QHostAddress::LocalHost, m_hub->port);
        QVERIFY(peer.waitForConnected(2000));
        peer.write(signEachRequest(head));
        const auto sendFor = [&](int rounds) {
            for (int i = 0; i < rounds && peer.state() == QAbstractSocket::ConnectedState; ++i) {
                peer.write(chunk);
                if (!peer.waitForBytesWritten(100))
                    break;
            }
        };
        // Well past the hub's linger budget, as far as the buffers take it.
        sendFor(4);
        QThread::msleep(300);
        sendFor(2);
        peer.setReadBufferSize(0);
        QByteArray reply;
        QElapsedTimer clock;
        clock.start();
        while (!reply.startsWith(answer) && clock.elapsed() < 3000) {
            reply += peer.readAll();
            if (peer.state() != QAbstractSocket::ConnectedState && peer.bytesAvailable() == 0)
                break;
            peer.waitForReadyRead(100);
        }
        reply += peer.readAll();
        QVERIFY2(reply.startsWith(answer), reply.left(80).constData());
        verifyHubRecovered();
    }

    void outlastsMoreIdleConnectionsThanFiles_data()
    {
        QTest::addColumn<int>("filesLeft");
        QTest::addColumn<int>("mostOpen");
        QTest::addColumn<bool>("newestKept");
        // A quarter of the files: the rest of the program keeps its own.
        QTest::newRow("1,100 idle under 1,024 files") << 0 << fileLimit / 4 << true;
        // While the hub pauses, the kernel's queue overflows and the peers
        // that retry come in out of order: which ones stay is not known.
        QTest::newRow("the process out of files first") << 40 << 40 << false;
    }

    void outlastsMoreIdleConnectionsThanFiles()
    {
        QFETCH(int, filesLeft);
        QFETCH(int, mostOpen);
        QFETCH(bool, newestKept);
        QVERIFY(startHub(filesLeft));
        auto idle = openConnections(m_hub->port, 1100);
        QTRY_VERIFY_WITH_TIMEOUT(noneConnecting(idle), 10000);
        // The hub dropped the oldest ones to stay within its cap.
        QTRY_VERIFY_WITH_TIMEOUT(countConnected(idle) <= mostOpen, 5000);
        QVERIFY(countConnected(idle) > 0);
        if (newestKept)
            QCOMPARE(idle.back()->state(), QAbstractSocket::ConnectedState);

        // Holding them, it waits without spinning.
        const qint64 before = processorMs(m_hub->pid());
        QTest::qWait(1000);
        const qint64 spent = processorMs(m_hub->pid()) - before;
        QVERIFY2(spent < 200, qPrintable(QStringLiteral("%1 ms of processor time in 1 s").arg(spent)));
        verifyHubRecovered();
    }

    void dropsSlowClients()
    {
        constexpr int requestTimeoutMs = 1500;
        QVERIFY(startHub(0, requestTimeoutMs));
        // Each sends one byte of a head that never ends every 200 ms.
        auto slow = openConnections(m_hub->port, 300);
        const QByteArray drip = "GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        qsizetype at = 0;
        QTimer pump;
        connect(&pump, &QTimer::timeout, this, [&] {
            for (const auto &socket : slow)
                if (socket->state() == QAbstractSocket::ConnectedState)
                    socket->write(drip.mid(at % drip.size(), 1));
            ++at;
        });
        pump.start(200);
        QTest::qWait(500);
        const Timed during = normalRequest(m_hub->port);
        QCOMPARE(during.status, 200);
        QVERIFY(during.ms < 1000);
        QTRY_COMPARE_WITH_TIMEOUT(countConnected(slow), 0, requestTimeoutMs + 3000);
        pump.stop();
        verifyHubRecovered();
    }

    void boundsRepliesNobodyReads()
    {
        constexpr int requestTimeoutMs = 1500;
        QVERIFY(startHub(0, requestTimeoutMs));
        // Four peers pipeline 20,000 requests each and stop reading replies.
        const int filesBefore = m_hub->openFiles();
        auto pipelines = openConnections(m_hub->port, 4, 4096);
        QTRY_VERIFY(noneConnecting(pipelines));
        const QByteArray request = signEachRequest("GET /api/queue/live HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray requests;
        for (int i = 0; i < 20000; ++i)
            requests += request;
        for (const auto &socket : pipelines)
            socket->write(requests);
        QTest::qWait(1000);
        const Timed during = normalRequest(m_hub->port);
        QCOMPARE(during.status, 200);
        QVERIFY(during.ms < 1000);
        // Stalled, they are dropped once the request time-out has passed (these
        // peers read nothing, so only the hub's files show it).
        QVERIFY(m_hub->openFiles() >= filesBefore + 4);
        QTRY_VERIFY_WITH_TIMEOUT(m_hub->openFiles() <= filesBefore, requestTimeoutMs + 3000);
        verifyHubRecovered();
    }
};

QTEST_GUILESS_MAIN(TestQueueHubHostile)
#include "tst_queue_hub_hostile.moc"
