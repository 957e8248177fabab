// Figures of loopback calls through the client and the GStreamer engine,
// test sources at 640x480 on both sides: configuration to connected and to
// the first remote frame, each call beside its floor in the same run (two
// bare webrtcbin peers in this process with the same sources and codecs and
// no signalling, bare_webrtc_pair.h), the process's CPU while one call runs,
// and resident memory after 20 calls set up and hung up, next to its floor
// after the first call. Then two clients of the program meeting in a room of
// the demo service's signalling, in each join order and both at once: the
// later join to connected on both sides and to the first remote frame on both
// sides (median of 10). The last lines are the call against its floor, call
// by call.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <algorithm>
#include <sys/resource.h>

#include "answering_peer.h"
#include "bare_webrtc_pair.h"
#include "bench_figures.h"
#include "core/app_scope.h"
#include "demo_signaling.h"
#include "fake_backend.h"
#include "heap_policy.h"
#include "net/session_token_holder.h"
#include "plugin_registry.h"
#include "portal/telemedicine/call_signaling_client.h"

namespace {
double residentMb()
{
    QFile status("/proc/self/status");
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}
double median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

struct Call {
    CountingMedia clientMedia;
    CountingMedia peerMedia;
    std::unique_ptr<AnsweringPeer> other;
    std::unique_ptr<CallSignalingClient> client;
    qint64 connectedMs = -1;
    qint64 firstFrameMs = -1;

    bool run(GstWebRtc &engine, int holdMs)
    {
        engine.setMediaFactory(clientMedia.factory());
        other = std::make_unique<AnsweringPeer>(peerMedia.factory(), false);
        client = std::make_unique<CallSignalingClient>("bench");
        bool connected = false;
        QObject::connect(client.get(), &CallSignalingClient::statusReported,
                         [&](const QString &s) { connected = connected || s == "RTCPeerConnectionStateConnected"; });
        client->connectSignaling(other->baseUrl());
        if (!QTest::qWaitFor([&] { return bool(other->socket); }, 5000)) {
            qWarning("no signalling connection");
            return false;
        }
        QElapsedTimer clock;
        clock.start();
        other->configure();
        if (!QTest::qWaitFor([&] { return connected; }, 10000)) {
            qWarning("not connected");
            return false;
        }
        connectedMs = clock.elapsed();
        if (!QTest::qWaitFor([&] { return clientMedia.remote.frames > 0; }, 10000)) {
            qWarning("no remote frame: the answering side sent %d preview frames", peerMedia.local.frames.load());
            return false;
        }
        firstFrameMs = clock.elapsed();
        QTest::qWait(holdMs);
        client->hangUpCall();
        client.reset();
        other.reset();
        return true;
    }
};
// Two clients in one room; `firstAlone`: the first offers to the empty room
// before the second joins; else both join at once.
struct Meeting {
    qint64 connectedMs = -1;
    qint64 firstFrameMs = -1;
    // The first client gave its connection up: the later offer stood.
    bool firstYielded = false;

    bool run(GstWebRtc &engine, const QString &base, bool firstAlone)
    {
        engine.setMediaFactory(namedCountingMedia());
        CallSignalingClient first("bench"), second("bench");
        bool firstConnected = false, secondConnected = false;
        QObject::connect(&first, &CallSignalingClient::statusReported,
                         [&](const QString &s) { firstConnected = s == "RTCPeerConnectionStateConnected"; });
        QObject::connect(&second, &CallSignalingClient::statusReported,
                         [&](const QString &s) { secondConnected = s == "RTCPeerConnectionStateConnected"; });
        QObject::connect(&first, &CallSignalingClient::peerConnectionReplaced, [&] { firstYielded = true; });
        first.connectSignaling(base);
        if (firstAlone) {
            // Without a local stream the call below never connects, and its
            // own wait reports that.
            (void)QTest::qWaitFor([&] { return first.hasLocalStream(); }, 10000);
            QTest::qWait(300);
        }
        QElapsedTimer clock;
        clock.start();
        second.connectSignaling(base);
        if (!QTest::qWaitFor([&] { return firstConnected && secondConnected; }, 15000))
            return false;
        connectedMs = clock.elapsed();
        if (!QTest::qWaitFor(
                [&] {
                    return framesAt(first.peerConnection(), "remote") > 0
                        && framesAt(second.peerConnection(), "remote") > 0;
                },
                10000))
            return false;
        firstFrameMs = clock.elapsed();
        first.hangUpCall();
        second.hangUpCall();
        QTest::qWait(100);
        return true;
    }
};
}  // namespace

int main(int argc, char **argv)
{
    applyHeapPolicy();
    QCoreApplication app(argc, argv);
    auto owned = std::make_unique<GstWebRtc>();
    if (!owned->isAvailable()) {
        qWarning("GStreamer's webrtcbin is not installed");
        return 1;
    }
    GstWebRtc &engine = *owned;
    engine.setLocalAddresses({"127.0.0.1"});
    PluginRegistry::instance().add(QString::fromLatin1(WebRtc::registrarName), std::move(owned));
    AppScope::instance().get<SessionTokenHolder>().setToken(QStringLiteral("bench"));

    QList<qint64> connected, firstFrame;
    std::vector<double> floorConnected, floorFrame, callConnected, callFrame;
    double afterFirst = 0;
    double afterTen = 0;
    int failed = 0;
    for (int i = 0; i < 20; ++i) {
        // The floor of the first ten calls, each run just before its call.
        if (i >= 1 && i <= 10) {
            BareWebRtcPair pair;
            const BareWebRtcPair::Times bare = pair.run();
            floorConnected.push_back(double(bare.connectedMs));
            floorFrame.push_back(double(bare.firstFrameMs));
        }
        Call call;
        if (!call.run(engine, i == 0 ? 0 : 100)) {
            qWarning("call %d did not carry video", i);
            ++failed;
            continue;
        }
        if (i >= 1 && i <= 10) {
            connected << call.connectedMs;
            firstFrame << call.firstFrameMs;
            callConnected.push_back(double(call.connectedMs));
            callFrame.push_back(double(call.firstFrameMs));
        }
        if (i == 0)
            afterFirst = residentMb();
        if (i == 9)
            afterTen = residentMb();
    }
    const double afterTwenty = residentMb();
    qInfo("%d of 20 calls without remote video", failed);
    qInfo("configuration to connected: median %.0f ms of 10 (target under 1000); floor, two bare peers: median %.0f ms",
          median(connected), spreadOf(floorConnected).median);
    qInfo("configuration to first remote frame: median %.0f ms of 10 (target under 1000); floor: median %.0f ms",
          median(firstFrame), spreadOf(floorFrame).median);
    // The floor is the process once one call has loaded every plugin and
    // started its threads; a call that keeps anything shows as a steady
    // rise above it, the second ten calls as much as the first.
    qInfo("resident memory: floor (after 1 call) %.1f MB, after 10 calls %.1f MB, after 20 calls %.1f MB", afterFirst,
          afterTen, afterTwenty);
    qInfo("growth over 20 calls %.1f MB (target under 5), of it calls 11 to 20 %.1f MB", afterTwenty - afterFirst,
          afterTwenty - afterTen);

    Call running;
    const double cpuStart = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    if (!running.run(engine, 5000))
        return 1;
    qInfo("CPU of one call (both peers in this process, 640x480 test sources): %.0f %% of one core",
          100.0 * (cpuSeconds() - cpuStart) / (wall.elapsed() / 1000.0));

    FakeBackend backend;
    if (!backend.start())
        return 1;
    DemoSignaling signaling(backend, [](const QByteArray &token) { return token == "bench"; });
    const QString base = backend.baseUrl().toString();
    // One after the other, the random session ids decide whose offer
    // stands: the earlier client's (sent again) or the later one's (the
    // earlier client's connection yields). Calls go on until each has ten.
    QList<qint64> standsConnected[2], standsFrame[2];
    int meetFailed = 0;
    for (int i = 0; i < 60 && (standsConnected[0].size() < 10 || standsConnected[1].size() < 10); ++i) {
        Meeting meeting;
        if (!meeting.run(engine, base, true)) {
            ++meetFailed;
            continue;
        }
        const int bucket = meeting.firstYielded ? 1 : 0;
        if (standsConnected[bucket].size() < 10) {
            standsConnected[bucket] << meeting.connectedMs;
            standsFrame[bucket] << meeting.firstFrameMs;
        }
    }
    const char *orders[] = {"the earlier client's offer stands", "the later client's offer stands"};
    for (int bucket : {0, 1})
        qInfo("one after the other, %s: join to connected median %.0f ms, to the first remote frame on both "
              "sides %.0f ms (%lld calls)",
              orders[bucket], median(standsConnected[bucket]), median(standsFrame[bucket]),
              qint64(standsConnected[bucket].size()));
    QList<qint64> crossConnected, crossFrame;
    for (int i = 0; i < 10; ++i) {
        Meeting meeting;
        if (!meeting.run(engine, base, false)) {
            ++meetFailed;
            continue;
        }
        crossConnected << meeting.connectedMs;
        crossFrame << meeting.firstFrameMs;
    }
    qInfo("both at once (offers cross): join to connected median %.0f ms, to the first remote frame on both sides "
          "%.0f ms (%lld calls)",
          median(crossConnected), median(crossFrame), qint64(crossConnected.size()));
    qInfo("%d meetings without video both ways", meetFailed);
    std::fflush(stderr);
    printFloorLine("Call, connected against two bare peers", "ms", floorConnected, callConnected);
    printFloorLine("Call, first remote frame against two bare peers", "ms", floorFrame, callFrame);
    return 0;
}
