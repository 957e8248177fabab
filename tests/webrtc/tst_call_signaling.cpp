// The call's signalling: the websocket address, and every frame of the
// server against a fake peer connection over a local websocket server.
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include "core/app_scope.h"
#include "fake_plugins.h"
#include "net/session_token_holder.h"
#include "portal/call_signaling_client.h"

// JSON written with single quotes, read with double ones.
static QByteArray json(const char *text) { return QByteArray(text).replace('\'', '"'); }
// The frames are compared as exact text, so the order of keys and the absence of blanks matter in
// the expected strings.
static QString jsonText(const char *text) { return QString::fromUtf8(json(text)); }

// One local server and one set of fakes serve the whole suite. The server keeps the latest client
// socket in m_peer and collects its text frames in m_received, while the fake plugin records what
// the client asks of the peer connection. A test therefore sends a frame, waits for the reply to
// arrive, and then compares the recorded calls.
class TestCallSignaling : public QObject
{
    Q_OBJECT
    FakePlugins m_fakes;
    QWebSocketServer m_server{"signalling", QWebSocketServer::NonSecureMode};
    // Becomes null when the socket is deleted, but is otherwise kept from one test to the next.
    QPointer<QWebSocket> m_peer;
    QStringList m_received;

    // Looks up the newest connection on each call, so after a second configuration it returns the
    // second one. It is of use only once a configuration has created a connection.
    FakePeerConnection *connection() const { return qobject_cast<FakePeerConnection *>(m_fakes.webRtc->lastConnection()); }
    void serverSends(const QByteArray &json) { m_peer->sendTextMessage(QString::fromUtf8(json)); }

private slots:
    void initTestCase()
    {
        // Installed once and not before each test, so the count of created connections carries on
        // through the suite.
        m_fakes = installFakePlugins();
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            m_peer = m_server.nextPendingConnection();
            connect(m_peer, &QWebSocket::textMessageReceived, this, [this](const QString &t) { m_received << t; });
        });
    }

    void address_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("room");
        // A QVariant, so that an invalid value can stand for having no token at all.
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<QString>("expected");
        QTest::newRow("production") << "https://api.example.org/" << "17" << QVariant("abc.def")
                                    << "wss://api.example.org/ws/telemedicine/17/?token=abc.def";
        QTest::newRow("development") << "http://127.0.0.1:8000/" << "17" << QVariant("t")
                                     << "ws://127.0.0.1:8000/ws/telemedicine/17/?token=t";
        // The slash and the question mark are escaped, so the id stays one path segment and cannot
        // start a query.
        QTest::newRow("id with slash and query") << "https://h/" << "a/b?c" << QVariant("t")
                                                 << "wss://h/ws/telemedicine/a%2Fb%3Fc/?token=t";
        // Left as they are, the ampersand would end the value and the plus could be read as a
        // blank.
        QTest::newRow("token escaped") << "https://h/" << "1" << QVariant("a+b/c=&d")
                                       << "wss://h/ws/telemedicine/1/?token=a%2Bb%2Fc%3D%26d";
        // Without a token the address is still built, with the word null in its place.
        QTest::newRow("no token") << "https://h/" << "1" << QVariant() << "wss://h/ws/telemedicine/1/?token=null";
        // Dots are not changed by escaping, and a segment of two dots would climb out of the path,
        // so no address is returned.
        QTest::newRow("dot segment refused") << "https://h/" << ".." << QVariant("t") << QString();
    }
    void address()
    {
        QFETCH(QString, base);
        QFETCH(QString, room);
        QFETCH(QVariant, token);
        QFETCH(QString, expected);
        const auto address = CallSignalingClient::signalingAddress(
            base, room, token.isValid() ? std::optional<QString>(token.toString()) : std::nullopt);
        // A refused address turns into an empty string here, which equals the null string of its
        // row.
        QCOMPARE(address.value_or(QString()), expected);
    }

    void init()
    {
        // Drops the frames of the test before, since the tests count the list from zero.
        m_received.clear();
        AppScope::instance().get<SessionTokenHolder>().setToken(QStringLiteral("tok"));
    }

    // One call's frames from the server, in order, and what the client did.
    void frames()
    {
        CallSignalingClient client("room 7");
        QSignalSpy statuses(&client, &CallSignalingClient::statusReported);
        QSignalSpy remote(&client, &CallSignalingClient::remoteStreamReceived);
        client.connectSignaling(m_server.serverUrl().toString().replace("ws://", "http://") + "/");
        QTRY_VERIFY(m_peer);
        // Asked for in encoded form, because path() would otherwise decode %20 and show a plain
        // blank.
        QCOMPARE(m_peer->requestUrl().path(QUrl::FullyEncoded), "/ws/telemedicine/room%207/");
        QCOMPARE(m_peer->requestUrl().query(), "token=tok");

        // Before any configuration: offers, answers and candidates are dropped.
        serverSends(json("{'type':'offer','sdp':'early'}"));
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c0','sdpMid':'0','sdpMLineIndex':0}}"));
        serverSends(json("{'type':'hello'}"));
        serverSends("not json");
        // A valid configuration, but sent as a binary frame: it must not start a call, as only
        // text frames count.
        m_peer->sendBinaryMessage(json("{'type':'ice_servers_config','ice_servers':[]}"));
        // A fixed wait, because the check is that nothing happens and there is no event to wait
        // for.
        QTest::qWait(100);
        QCOMPARE(m_fakes.webRtc->created, 0);

        serverSends(json("{'type':'ice_servers_config','ice_servers':[{'urls':'stun:s'}]}"));
        QTRY_COMPARE(m_received.size(), 1);
        // The fake numbers its descriptions by the calls recorded so far, its own included: media
        // is the first and createOffer the second, hence offer-2.
        QCOMPARE(m_received[0], jsonText("{'type':'offer','sdp':'offer-2'}"));
        QVERIFY(client.hasLocalStream());
        QCOMPARE(connection()->calls, QStringList({"media 1 1", "createOffer", "local offer offer-2"}));

        serverSends(json("{'type':'answer','sdp':'their answer'}"));
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c1','sdpMid':'0','sdpMLineIndex':0}}"));
        // A null mid and a null line index are passed on as a null string and -1, and the
        // candidate is still used.
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c2','sdpMid':null,'sdpMLineIndex':null}}"));
        // A mid that is a number and not a text makes the frame invalid; c3 is missing from the
        // calls below.
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c3','sdpMid':5,'sdpMLineIndex':0}}"));
        serverSends(json("{'type':'answer','sdp':'reject'}"));
        serverSends(json("{'type':'offer','sdp':'their offer'}"));
        QTRY_COMPARE(m_received.size(), 2);
        // createAnswer is the ninth recorded call: three from the start of the call, then two
        // answers, two candidates and the offer come before it.
        QCOMPARE(m_received[1], jsonText("{'type':'answer','sdp':'answer-9'}"));
        // Skips the three calls already compared above.
        QCOMPARE(connection()->calls.mid(3),
                 QStringList({"remote answer their answer", "candidate 0 0 c1", "candidate null -1 c2",
                              "remote answer reject", "remote offer their offer", "createAnswer",
                              "local answer answer-9"}));

        connection()->findCandidate("0", 0, "candidate:1 1 UDP 2 127.0.0.1 5000 typ host");
        connection()->findCandidate(QString(), 1, "candidate:2");
        // A candidate with empty text is not sent on. Two frames were there before and two of
        // these three are added, which makes the four awaited below.
        connection()->findCandidate("0", 0, "");
        QTRY_COMPARE(m_received.size(), 4);
        QCOMPARE(m_received[2], jsonText("{'type':'candidate','candidate':{'candidate':'candidate:1 1 UDP 2 127.0.0.1 5000 typ host','sdpMid':'0','sdpMLineIndex':0}}"));
        QCOMPARE(m_received[3], jsonText("{'type':'candidate','candidate':{'candidate':'candidate:2','sdpMid':null,'sdpMLineIndex':1}}"));

        connection()->reportState(int(WebRtcPeerConnection::State::connected));
        connection()->reportTrack("audio");
        connection()->reportTrack("video");
        QCOMPARE(statuses.value(0).value(0).toString(), "RTCPeerConnectionStateConnected");
        // One report for each track, audio and video.
        QCOMPARE(remote.size(), 2);

        // A second configuration ends the first call before the next.
        QPointer<FakePeerConnection> first = connection();
        serverSends(json("{'type':'ice_servers_config','ice_servers':[]}"));
        QTRY_COMPARE(m_fakes.webRtc->created, 2);
        // The first connection is already destroyed when the second has been created, so two calls
        // never hold the media together.
        QVERIFY(!first);
        // The fifth frame is the offer of the new call; it also confirms that the empty candidate
        // was never sent.
        QTRY_COMPARE(m_received.size(), 5);

        // The spy is set before the hang-up, so that the closing of the socket cannot be missed.
        QSignalSpy closed(m_peer, &QWebSocket::disconnected);
        QPointer<FakePeerConnection> second = connection();
        client.hangUpCall();
        // Checked without returning to the event loop: hangUpCall() has to destroy the connection
        // itself and not leave it for later.
        QVERIFY(!second);
        QVERIFY(!client.hasLocalStream());
        QVERIFY(closed.wait(2000));
        // Nothing is opened after the hang-up.
        client.handleSignalingMessage(json("{'type':'ice_servers_config','ice_servers':[]}"));
        QCOMPARE(m_fakes.webRtc->created, 2);
    }

    void hangUpBeforeConfigurationClosesOnlyTheSocket()
    {
        // Cleared because it may still point to the socket of the test before, and the wait below
        // would then end before this client has connected.
        m_peer = nullptr;
        CallSignalingClient client("1");
        client.connectSignaling(m_server.serverUrl().toString().replace("ws://", "http://") + "/");
        QTRY_VERIFY(m_peer);
        QSignalSpy closed(m_peer, &QWebSocket::disconnected);
        // The fakes are shared by the suite, so the count is compared with its value here and not
        // with zero.
        const int before = m_fakes.webRtc->created;
        client.hangUpCall();
        QVERIFY(closed.wait(2000));
        QCOMPARE(m_fakes.webRtc->created, before);
    }
};

// Needs only an event loop for the sockets, so the suite runs without a display.
QTEST_GUILESS_MAIN(TestCallSignaling)
#include "tst_call_signaling.moc"
