// Whole calls with no fake inside the engine, ICE on 127.0.0.1: a local
// websocket server hands the client its configuration and relays its frames
// to a second, answer-only peer of this test; and two clients of this
// program meet in a room of the stand-in's signalling, one after the other
// or both at once.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include "answering_peer.h"
#include "core/app_scope.h"
#include "demo_signaling.h"
#include "fake_backend.h"
#include "net/session_token_holder.h"
#include "plugin_registry.h"
#include "portal/telemedicine/call_signaling_client.h"

class TestCallOverLoopback : public QObject
{
    Q_OBJECT
    CountingMedia m_clientMedia;
    CountingMedia m_peerMedia;
    GstWebRtc *m_engine = nullptr;

private slots:
    void initTestCase()
    {
        auto engine = std::make_unique<GstWebRtc>();
        if (!engine->isAvailable())
            QSKIP("GStreamer's webrtcbin with VP8 and Opus is not installed");
        if (const QString missing = missingTestElement(); !missing.isEmpty())
            QSKIP(qPrintable("GStreamer element missing: " + missing));
        engine->setMediaFactory(m_clientMedia.factory());
        engine->setLocalAddresses({"127.0.0.1"});
        m_engine = engine.get();
        PluginRegistry::instance().add(QString::fromLatin1(WebRtc::registrarName), std::move(engine));
        AppScope::instance().get<SessionTokenHolder>().setToken(QStringLiteral("tok"));
    }

    void callConnectsSendsVideoAndHangsUpClean()
    {
        AnsweringPeer other(m_peerMedia.factory(), false);

        CallSignalingClient client("42");
        QSignalSpy statuses(&client, &CallSignalingClient::statusReported);
        QSignalSpy remote(&client, &CallSignalingClient::remoteStreamReceived);
        client.connectSignaling(other.baseUrl());
        QTRY_VERIFY(other.socket);

        QElapsedTimer clock;
        clock.start();
        other.configure();
        QTRY_VERIFY_WITH_TIMEOUT(!statuses.isEmpty() && statuses.last().at(0) == "RTCPeerConnectionStateConnected",
                                 10000);
        const qint64 connectedMs = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(m_clientMedia.remote.frames > 0, 10000);
        qInfo("configuration to connected %lld ms, to the first remote frame %lld ms", connectedMs, clock.elapsed());
        QTRY_VERIFY_WITH_TIMEOUT(m_clientMedia.remote.frames > 10 && m_peerMedia.remote.frames > 10, 10000);
        QVERIFY(remote.size() >= 1);
        QVERIFY(client.hasLocalStream() && client.hasRemoteStream());

        ElementWatch watch;
        watch.watch(webRtcPipeline(client.peerConnection()));
        QVERIFY(watch.alive > 15);
        QSignalSpy closed(other.socket.data(), &QWebSocket::disconnected);
        client.hangUpCall();
        // The last streaming thread may still hold an element for a moment after
        // the pipeline stops: every element is freed soon after, none is kept.
        QTRY_COMPARE_WITH_TIMEOUT(watch.alive.load(), 0, 5000);
        const int localFrames = m_clientMedia.local.frames;
        QVERIFY(closed.wait(2000));
        QTest::qWait(200);
        QCOMPARE(m_clientMedia.local.frames.load(), localFrames);
    }

    // Calls one after another in one process, as a clinic's day runs them:
    // each must carry video both ways and leave nothing of itself behind.
    void repeatedCallsEachCarryVideo()
    {
        for (int call = 0; call < 10; ++call) {
            CountingMedia clientMedia;
            CountingMedia peerMedia;
            m_engine->setMediaFactory(clientMedia.factory());
            AnsweringPeer other(peerMedia.factory(), true);
            ElementWatch watch;
            {
                CallSignalingClient client("42");
                client.connectSignaling(other.baseUrl());
                QTRY_VERIFY_WITH_TIMEOUT(client.peerConnection() && client.hasLocalStream(), 10000);
                watch.watch(webRtcPipeline(client.peerConnection()));
                QTRY_VERIFY2_WITH_TIMEOUT(clientMedia.remote.frames > 0 && peerMedia.remote.frames > 0,
                                          qPrintable(QStringLiteral("call %1: %2 frames here, %3 there")
                                                         .arg(call)
                                                         .arg(clientMedia.remote.frames.load())
                                                         .arg(peerMedia.remote.frames.load())),
                                          10000);
                client.hangUpCall();
            }
            // The last streaming thread may still hold an element for a moment after
            // the pipeline stops: every element is freed soon after, none is kept.
            QTRY_COMPARE_WITH_TIMEOUT(watch.alive.load(), 0, 5000);
        }
        m_engine->setMediaFactory(m_clientMedia.factory());
    }

    // Both clients offer when the service configures them. Joined one after
    // the other, the first one's offer went to an empty room; joined at once,
    // the offers cross. Either way one offer stands and is answered, and
    // video flows both ways; which one stands depends on the random session
    // ids, so each case runs several calls. Hang-up closes the socket with
    // a close frame.
    void twoClientsMeetInARoom_data()
    {
        QTest::addColumn<bool>("firstWaitsAlone");
        QTest::newRow("first alone, second joins later") << true;
        QTest::newRow("both join at once") << false;
    }
    void twoClientsMeetInARoom()
    {
        QFETCH(bool, firstWaitsAlone);
        m_engine->setMediaFactory(namedCountingMedia());
        FakeBackend backend;
        QVERIFY(backend.start());
        QStringList log;
        DemoSignaling signaling(
            backend, [](const QByteArray &token, const QString &) { return token == "tok" ? 200 : 401; },
            [&log](const QString &line) { log << line; });
        const QString base = backend.baseUrl().toString();
        for (int call = 0; call < 4; ++call) {
            log.clear();
            CallSignalingClient first("7001");
            CallSignalingClient second("7001");
            QSignalSpy firstStates(&first, &CallSignalingClient::statusReported);
            QSignalSpy secondStates(&second, &CallSignalingClient::statusReported);
            first.connectSignaling(base);
            if (firstWaitsAlone) {
                QTRY_VERIFY_WITH_TIMEOUT(first.hasLocalStream(), 10000);
                QTest::qWait(300);  // its offer has gone out to nobody
            }
            QElapsedTimer clock;
            clock.start();
            second.connectSignaling(base);
            const auto connected = [](const QSignalSpy &states) {
                return !states.isEmpty() && states.last().at(0) == "RTCPeerConnectionStateConnected";
            };
            QTRY_VERIFY2_WITH_TIMEOUT(connected(firstStates) && connected(secondStates),
                                      qPrintable(QStringLiteral("call %1 not connected").arg(call)), 15000);
            const qint64 connectedMs = clock.elapsed();
            QTRY_VERIFY2_WITH_TIMEOUT(framesAt(first.peerConnection(), "remote") > 0
                                          && framesAt(second.peerConnection(), "remote") > 0,
                                      qPrintable(QStringLiteral("call %1: no remote frame").arg(call)), 10000);
            qInfo("call %d: second joined to connected %lld ms, to first remote frames %lld ms", call, connectedMs,
                  clock.elapsed());
            QTRY_VERIFY_WITH_TIMEOUT(framesAt(first.peerConnection(), "remote") > 10
                                         && framesAt(second.peerConnection(), "remote") > 10,
                                     10000);
            QCOMPARE(signaling.connectionsIn("7001"), 2);

            first.hangUpCall();
            QTRY_COMPARE(signaling.connectionsIn("7001"), 1);
            QVERIFY2(log.last().endsWith("close code 1000)"), qPrintable(log.last()));
            second.hangUpCall();
            QTRY_COMPARE(signaling.connectionsIn("7001"), 0);
        }
        m_engine->setMediaFactory(m_clientMedia.factory());
    }
};

QTEST_GUILESS_MAIN(TestCallOverLoopback)
#include "tst_call_over_loopback.moc"
