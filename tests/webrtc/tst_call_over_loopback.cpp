// A whole call with no fake inside the engine: a local websocket server
// hands the client its configuration and relays its frames to a second,
// answer-only peer of this test; ICE stays on 127.0.0.1.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include "core/app_scope.h"
#include "gst_test_media.h"
#include "net/session_token_holder.h"
#include "plugin_registry.h"
#include "portal/call_signaling_client.h"

// Runs a call between two real GStreamer engines in one process. The first is handed to the plugin
// registry for the signalling client; the test drives the second itself as the answering peer. The
// setup has to come first, as it registers the engine and the session token before a client
// exists. The server's configuration frame makes the client send its offer, the peer answers,
// candidates cross in both directions over the socket, and frames are counted at both ends before
// the hang-up is checked.
class TestCallOverLoopback : public QObject
{
    Q_OBJECT
    CountingMedia m_clientMedia;
    // Each end has its own counters, so frames received here prove the direction from client to
    // peer, and those in the client's media the other one.
    CountingMedia m_peerMedia;
    GstWebRtc *m_engine = nullptr;

private slots:
    void initTestCase()
    {
        auto engine = std::make_unique<GstWebRtc>();
        // A skip during the setup skips the whole suite, so a machine without the GStreamer
        // plugins reports no failure.
        if (!engine->isAvailable())
            QSKIP("GStreamer's webrtcbin with VP8 and Opus is not installed");
        if (const QString missing = missingTestElement(); !missing.isEmpty())
            QSKIP(qPrintable("GStreamer element missing: " + missing));
        // The engine is configured before the move below, which leaves this pointer empty and the
        // registry as the owner.
        engine->setMediaFactory(m_clientMedia.factory());
        engine->setLocalAddresses({"127.0.0.1"});
        m_engine = engine.get();
        PluginRegistry::instance().add(QString::fromLatin1(WebRtc::registrarName), std::move(engine));
        AppScope::instance().get<SessionTokenHolder>().setToken(QStringLiteral("tok"));
    }

    void callConnectsSendsVideoAndHangsUpClean()
    {
        QWebSocketServer server("signalling", QWebSocketServer::NonSecureMode);
        // No port is given, so the system picks a free one and parallel runs do not collide.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        GstWebRtc peerEngine;
        peerEngine.setMediaFactory(m_peerMedia.factory());
        peerEngine.setLocalAddresses({"127.0.0.1"});
        auto peer = peerEngine.createPeerConnection({});
        // Waits until the peer has its audio and video, so that they are in place when the offer
        // comes and go into the answer.
        QCoro::waitFor(peer->addLocalMedia(true, true));

        // Null until the client connects, and null again if the socket is deleted. The sender
        // below captures it by reference, so it can be set up now but must not be called before a
        // connection exists.
        QPointer<QWebSocket> socket;
        auto sendToClient = [&socket](const QJsonObject &message) {
            socket->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
        };
        connect(peer.get(), &WebRtcPeerConnection::iceCandidate, this,
                [&](const QString &mid, int line, const QString &candidate) {
                    sendToClient({{"type", "candidate"},
                                  {"candidate", QJsonObject{{"candidate", candidate}, {"sdpMid", mid}, {"sdpMLineIndex", line}}}});
                });
        connect(&server, &QWebSocketServer::newConnection, this, [&] {
            socket = server.nextPendingConnection();
            connect(socket, &QWebSocket::textMessageReceived, this, [&](const QString &text) {
                const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
                const QString type = message.value("type").toString();
                if (type == "candidate") {
                    const QJsonObject c = message.value("candidate").toObject();
                    // A missing or null line index becomes -1, since 0 would name the first media
                    // line.
                    peer->addIceCandidate(c.value("sdpMid").toString(), c.value("sdpMLineIndex").toInt(-1),
                                          c.value("candidate").toString());
                } else if (type == "offer") {
                    // The coroutine captures nothing and takes its values as parameters: these are
                    // kept in its frame, while captures would be gone with the temporary lambda
                    // after the first suspension. The offer must be set before an answer can be
                    // created.
                    [](WebRtcPeerConnection *p, QString sdp, std::function<void(QJsonObject)> reply) -> QCoro::Task<void> {
                        co_await p->setRemoteDescription("offer", sdp);
                        const QString answer = co_await p->createAnswer();
                        co_await p->setLocalDescription("answer", answer);
                        reply({{"type", "answer"}, {"sdp", answer}});
                    }(peer.get(), message.value("sdp").toString(), sendToClient);
                }
            });
        });

        CallSignalingClient client("42");
        QSignalSpy statuses(&client, &CallSignalingClient::statusReported);
        QSignalSpy remote(&client, &CallSignalingClient::remoteStreamReceived);
        // The client expects an http base address and derives the ws one from it, so the server's
        // own scheme is swapped first.
        client.connectSignaling(server.serverUrl().toString().replace("ws://", "http://") + "/");
        QTRY_VERIFY(socket);

        QElapsedTimer clock;
        clock.start();
        // With no ICE servers listed, only the local addresses set above are left to connect
        // through.
        sendToClient({{"type", "ice_servers_config"}, {"ice_servers", QJsonArray()}});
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
        // Proves that the watch really counts the pipeline's elements; otherwise the zero after
        // the hang-up would mean nothing.
        QVERIFY(watch.alive > 15);
        QSignalSpy closed(socket.data(), &QWebSocket::disconnected);
        client.hangUpCall();
        // Checked with no wait in between: the elements have to be gone by the time hangUpCall()
        // returns.
        QCOMPARE(watch.alive.load(), 0);
        const int localFrames = m_clientMedia.local.frames;
        QVERIFY(closed.wait(2000));
        QTest::qWait(200);
        // The count was taken right after the hang-up; if it is unchanged after the socket has
        // closed and another 200 ms, the local media has stopped.
        QCOMPARE(m_clientMedia.local.frames.load(), localFrames);
        // The peer goes first, while the socket and the sender used by its candidate handler still
        // exist.
        peer.reset();
    }
};

QTEST_GUILESS_MAIN(TestCallOverLoopback)
#include "tst_call_over_loopback.moc"
