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
#include "portal/telemedicine/call_signaling_client.h"

// JSON written with single quotes, read with double ones.
static QByteArray json(const char *text)
{
    // Every single quote is replaced, so the text itself cannot hold an apostrophe.
    return QByteArray(text).replace('\'', '"');
}
static QString jsonText(const char *text)
{
    // Expected frames are compared as text, so key order and spacing count as well as the values.
    return QString::fromUtf8(json(text));
}

// Each test plays the server by hand: it sends frames through `m_peer`, then checks the client's
// replies in `m_received` and what reached the fake connection in its `calls`. The server, the
// fakes and the list are shared by all tests. The number in a fake description is the count of
// calls its connection had by then: "offer-2" follows the media call and createOffer.
class TestCallSignaling : public QObject
{
    Q_OBJECT
    FakePlugins m_fakes;
    QWebSocketServer m_server{"signalling", QWebSocketServer::NonSecureMode};
    // The latest client's socket. A test that waits for a new client sets it to null first, or the
    // wait could end at once on the socket of the test before.
    QPointer<QWebSocket> m_peer;
    QStringList m_received;

    // The newest connection the fake made. Once the client replaces its connection this gives the
    // new one, so tests keep a QPointer to the old one to see it deleted.
    FakePeerConnection *connection() const
    {
        return qobject_cast<FakePeerConnection *>(m_fakes.webRtc->lastConnection());
    }
    // Needs a connected client: `m_peer` is used without a check, so wait for it first.
    void serverSends(const QByteArray &json) { m_peer->sendTextMessage(QString::fromUtf8(json)); }

    // A configured client whose offer went out; the test plays the server.
    struct Configured {
        std::unique_ptr<CallSignalingClient> client;
        // Becomes null when the client deletes this connection, which is how a test sees that it
        // was replaced.
        QPointer<FakePeerConnection> connection;
    };
    Configured configuredClient()
    {
        m_peer = nullptr;
        Configured c{std::make_unique<CallSignalingClient>("5"), nullptr};
        c.client->connectSignaling(m_server.serverUrl().toString().replace("ws://", "http://") + "/");
        // QTRY_VERIFY contains a plain `return;`, which does not compile in a function that
        // returns a value. The lambda gives it a void function to leave.
        [&] { QTRY_VERIFY(m_peer); }();
        serverSends(json("{'type':'ice_servers_config','ice_servers':[]}"));
        // Exactly one frame is expected, the offer. This relies on init() having emptied the list
        // and turned off gathering, which would add a candidate frame.
        [&] { QTRY_COMPARE(m_received.size(), 1); }();
        c.connection = connection();
        return c;
    }

private slots:
    void initTestCase()
    {
        m_fakes = installFakePlugins();
        // No port is given, so the system picks a free one; the tests read it back from
        // serverUrl().
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            m_peer = m_server.nextPendingConnection();
            // Frames of all clients end up in the one list, in order of arrival.
            connect(m_peer, &QWebSocket::textMessageReceived, this, [this](const QString &t) { m_received << t; });
        });
    }

    void address_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("room");
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<QString>("expected");
        // The scheme follows the base address: https gives wss here, and http gives ws in the next
        // row.
        QTest::newRow("production") << "https://api.example.org/"
                                    << "17" << QVariant("abc.def")
                                    << "wss://api.example.org/ws/telemedicine/17/?token=abc.def";
        QTest::newRow("development") << "http://127.0.0.1:8000/"
                                     << "17" << QVariant("t") << "ws://127.0.0.1:8000/ws/telemedicine/17/?token=t";
        // The id must stay one path segment. Unescaped, its slash would start another segment and
        // its question mark would begin the query.
        QTest::newRow("id with slash and query")
            << "https://h/"
            << "a/b?c" << QVariant("t") << "wss://h/ws/telemedicine/a%2Fb%3Fc/?token=t";
        // A bare "&" would end the token at "c=", and a "+" may be read as a space by the server,
        // so both are escaped.
        QTest::newRow("token escaped") << "https://h/"
                                       << "1" << QVariant("a+b/c=&d")
                                       << "wss://h/ws/telemedicine/1/?token=a%2Bb%2Fc%3D%26d";
        // An invalid QVariant stands for no token at all, which is sent as the literal word null.
        QTest::newRow("no token") << "https://h/"
                                  << "1" << QVariant() << "wss://h/ws/telemedicine/1/?token=null";
        // Escaping leaves dots as they are, so "/ws/telemedicine/../" would resolve to "/ws/".
        // Such an id gets no address.
        QTest::newRow("dot segment refused") << "https://h/"
                                             << ".." << QVariant("t") << QString();
    }
    void address()
    {
        QFETCH(QString, base);
        QFETCH(QString, room);
        QFETCH(QVariant, token);
        QFETCH(QString, expected);
        const auto address = CallSignalingClient::signalingAddress(
            base, room, token.isValid() ? std::optional<QString>(token.toString()) : std::nullopt);
        // A refused address compares as a null string, which is what the refusing row expects.
        QCOMPARE(address.value_or(QString()), expected);
    }

    // Runs before every test function and every data row. It does not reset the fake's `created`
    // count, so later tests compare against a value they saved.
    void init()
    {
        m_received.clear();
        m_fakes.webRtc->gathersOnLocalDescription = false;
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
        // Compared in encoded form, so that the space in "room 7" is seen to travel as %20.
        QCOMPARE(m_peer->requestUrl().path(QUrl::FullyEncoded), "/ws/telemedicine/room%207/");
        QCOMPARE(m_peer->requestUrl().query(), "token=tok");

        // Before any configuration: offers, answers and candidates are dropped.
        serverSends(json("{'type':'offer','sdp':'early'}"));
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c0','sdpMid':'0','sdpMLineIndex':0}}"));
        serverSends(json("{'type':'hello'}"));
        serverSends("not json");
        // The right configuration in the wrong kind of frame: only text frames count, so this must
        // not start a call.
        m_peer->sendBinaryMessage(json("{'type':'ice_servers_config','ice_servers':[]}"));
        // That nothing happens cannot be waited for, so the frames get a moment to arrive before
        // the check.
        QTest::qWait(100);
        // An absolute count: this holds only while no earlier test has made a connection. Qt Test
        // runs the slots in the order they are declared, so keep this test ahead of those that do.
        QCOMPARE(m_fakes.webRtc->created, 0);

        serverSends(json("{'type':'ice_servers_config','ice_servers':[{'urls':'stun:s'}]}"));
        QTRY_COMPARE(m_received.size(), 1);
        QCOMPARE(m_received[0], jsonText("{'type':'offer','sdp':'offer-2'}"));
        QVERIFY(client.hasLocalStream());
        QCOMPARE(connection()->calls, QStringList({"media 1 1", "createOffer", "local offer offer-2"}));

        serverSends(json("{'type':'answer','sdp':'their answer'}"));
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c1','sdpMid':'0','sdpMLineIndex':0}}"));
        // Null fields are accepted: the connection gets a null mid and line index -1.
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c2','sdpMid':null,'sdpMLineIndex':null}}"));
        // A mid that is neither a string nor null makes the candidate invalid, and it is dropped.
        serverSends(json("{'type':'candidate','candidate':{'candidate':'c3','sdpMid':5,'sdpMLineIndex':0}}"));
        serverSends(json("{'type':'answer','sdp':'reject'}"));
        // Three calls from the offer plus four from these five frames. The rejected answer was
        // sent last, so once it shows up "c3" has been dropped and is not just late.
        QTRY_COMPARE(connection()->calls.size(), 7);
        QCOMPARE(connection()->calls.mid(3),
                 QStringList({"remote answer their answer", "candidate 0 0 c1", "candidate null -1 c2",
                              "remote answer reject"}));
        // An offer once the call is set up is a new call of the other side
        // (it rejoined): a fresh connection answers it.
        QPointer<FakePeerConnection> answered = connection();
        serverSends(json("{'type':'offer','sdp':'their offer'}"));
        QTRY_COMPARE(m_received.size(), 2);
        // The replaced connection is already deleted by the time the answer has arrived.
        QVERIFY(!answered);
        QCOMPARE(m_received[1], jsonText("{'type':'answer','sdp':'answer-3'}"));
        // Their offer is applied before the answer is created, and this connection makes no offer
        // of its own.
        QCOMPARE(connection()->calls,
                 QStringList({"media 1 1", "remote offer their offer", "createAnswer", "local answer answer-3"}));

        connection()->findCandidate("0", 0, "candidate:1 1 UDP 2 127.0.0.1 5000 typ host");
        connection()->findCandidate(QString(), 1, "candidate:2");
        // An empty candidate is not passed on: the list grows from 2 to 4, not 5.
        connection()->findCandidate("0", 0, "");
        QTRY_COMPARE(m_received.size(), 4);
        QCOMPARE(m_received[2],
                 jsonText("{'type':'candidate','candidate':{'candidate':'candidate:1 1 UDP 2 127.0.0.1 5000 typ "
                          "host','sdpMid':'0','sdpMLineIndex':0}}"));
        // A null mid goes out as JSON null, not as an empty string.
        QCOMPARE(
            m_received[3],
            jsonText("{'type':'candidate','candidate':{'candidate':'candidate:2','sdpMid':null,'sdpMLineIndex':1}}"));

        connection()->reportState(int(WebRtcPeerConnection::State::connected));
        connection()->reportTrack("audio");
        connection()->reportTrack("video");
        // value() gives an empty result when no signal came, so a failure is reported as a
        // mismatch instead of stopping on an index out of range.
        QCOMPARE(statuses.value(0).value(0).toString(), "RTCPeerConnectionStateConnected");
        // One signal for each track, audio and video.
        QCOMPARE(remote.size(), 2);

        // A second configuration ends the first call before the next.
        QPointer<FakePeerConnection> first = connection();
        serverSends(json("{'type':'ice_servers_config','ice_servers':[]}"));
        // The first configuration, their offer and this configuration made one connection each.
        QTRY_COMPARE(m_fakes.webRtc->created, 3);
        QVERIFY(!first);
        // The fifth frame is the new call's offer. It also confirms that the empty candidate above
        // was never sent.
        QTRY_COMPARE(m_received.size(), 5);

        QSignalSpy closed(m_peer, &QWebSocket::disconnected);
        QPointer<FakePeerConnection> second = connection();
        client.hangUpCall();
        // The connection is gone as soon as hangUpCall() returns, while the socket still needs the
        // event loop to finish closing.
        QVERIFY(!second);
        QVERIFY(!client.hasLocalStream());
        QVERIFY(closed.wait(2000));
        // Nothing is opened after the hang-up.
        client.handleSignalingMessage(json("{'type':'ice_servers_config','ice_servers':[]}"));
        QCOMPARE(m_fakes.webRtc->created, 3);
    }

    // Candidates that come before the answer wait for it.
    void candidatesBeforeTheAnswerWait()
    {
        Configured c = configuredClient();
        serverSends(json("{'type':'candidate','candidate':{'candidate':'early','sdpMid':'0','sdpMLineIndex':0}}"));
        QTest::qWait(100);
        // Still only the media call, createOffer and the local offer: the candidate is held back,
        // since no remote description exists to add it to.
        QCOMPARE(c.connection->calls.size(), 3);
        serverSends(json("{'type':'answer','sdp':'their answer'}"));
        serverSends(json("{'type':'candidate','candidate':{'candidate':'late','sdpMid':'0','sdpMLineIndex':0}}"));
        // The held candidate is added right after the answer and ahead of the later one, so the
        // order of arrival is kept.
        QTRY_COMPARE(c.connection->calls.mid(3),
                     QStringList({"remote answer their answer", "candidate 0 0 early", "candidate 0 0 late"}));
    }

    // Candidates found as a description is set, before it has gone out,
    // follow it: a peer cannot place a candidate ahead of its description.
    // The offer, then (theirs standing) the answer of a fresh connection.
    void candidatesFollowTheirDescription()
    {
        // The fake now finds a candidate while a local description is being set, so before the
        // client has sent that description. init() turns this off again for the next test.
        m_fakes.webRtc->gathersOnLocalDescription = true;
        m_peer = nullptr;
        CallSignalingClient client("5");
        client.connectSignaling(m_server.serverUrl().toString().replace("ws://", "http://") + "/");
        QTRY_VERIFY(m_peer);
        serverSends(json("{'type':'ice_servers_config','ice_servers':[]}"));
        QTRY_COMPARE(m_received.size(), 2);
        QCOMPARE(m_received[0], jsonText("{'type':'offer','sdp':'offer-2'}"));
        QCOMPARE(m_received[1],
                 jsonText("{'type':'candidate','candidate':{'candidate':'gathered offer','sdpMid':'0',"
                          "'sdpMLineIndex':0}}"));
        // Neither text has a session id, so the texts are compared: "z-higher" sorts after
        // "offer-2" and ours yields.
        serverSends(json("{'type':'offer','sdp':'z-higher'}"));
        QTRY_COMPARE(m_received.size(), 4);
        QCOMPARE(m_received[2], jsonText("{'type':'answer','sdp':'answer-3'}"));
        QCOMPARE(m_received[3],
                 jsonText("{'type':'candidate','candidate':{'candidate':'gathered answer','sdpMid':'0',"
                          "'sdpMLineIndex':0}}"));
    }

    // Offers that cross: ours ("offer-3", unanswered) against theirs. The
    // lower one yields on both sides, so the two programs agree.
    void crossingOffers_data()
    {
        // These offers carry no session id and are ordered as text: "a-lower" < "offer-2" <
        // "z-higher".
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("oursStands");
        QTest::newRow("ours stands") << "a-lower" << true;
        QTest::newRow("ours yields") << "z-higher" << false;
    }
    void crossingOffers()
    {
        QFETCH(QString, theirs);
        QFETCH(bool, oursStands);
        Configured c = configuredClient();
        const QString ours = m_received[0];
        // Gives our offer a candidate frame of its own, `m_received[1]`, to look for when the
        // offer is sent again.
        c.connection->findCandidate("0", 0, "mine");
        QTRY_COMPARE(m_received.size(), 2);
        const int created = m_fakes.webRtc->created;
        // Comes ahead of their offer while ours is unanswered, so the client has to hold it
        // without knowing yet which offer will stand.
        serverSends(json("{'type':'candidate','candidate':{'candidate':'before','sdpMid':'0','sdpMLineIndex':0}}"));
        m_peer->sendTextMessage(QStringLiteral(R"({"type":"offer","sdp":"%1"})").arg(theirs));
        serverSends(json("{'type':'candidate','candidate':{'candidate':'after','sdpMid':'0','sdpMLineIndex':0}}"));
        if (oursStands) {
            // Sent again with its candidates: the other side may have missed
            // them in an empty room. Nothing of theirs is applied.
            QTRY_COMPARE(m_received.size(), 4);
            // The two frames already sent are repeated unchanged, offer first, which takes the
            // list from 2 to 4.
            QCOMPARE(m_received[2], ours);
            QCOMPARE(m_received[3], m_received[1]);
            QTest::qWait(100);
            QCOMPARE(m_fakes.webRtc->created, created);
            // Neither "before" nor "after" was added: both belong to the offer that lost, and ours
            // still waits for its answer.
            QCOMPARE(c.connection->calls.size(), 3);
        } else {
            // A fresh connection answers theirs, with the candidates that
            // came before and after it.
            QTRY_COMPARE(m_received.size(), 3);
            // The connection that made our offer is deleted, and a new one takes theirs.
            QVERIFY(!c.connection);
            QCOMPARE(m_fakes.webRtc->created, created + 1);
            // Number 4 and not 3, because the held candidate is added between the remote offer and
            // createAnswer.
            QCOMPARE(m_received[2], jsonText("{'type':'answer','sdp':'answer-4'}"));
            QTRY_COMPARE(connection()->calls,
                         QStringList({"media 1 1", QStringLiteral("remote offer ") + theirs, "candidate 0 0 before",
                                      "createAnswer", "local answer answer-4", "candidate 0 0 after"}));
        }
        // The same offer again changes nothing.
        const QStringList calls = connection()->calls;
        m_peer->sendTextMessage(QStringLiteral(R"({"type":"offer","sdp":"%1"})").arg(theirs));
        QTest::qWait(100);
        // Checked only where ours yielded: there the offer has been answered already, and its
        // repeat must add no call and no new connection.
        if (!oursStands)
            QCOMPARE(connection()->calls, calls);
    }

    void offerSessionIdsDecide_data()
    {
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("stands");
        // The session id is the second field of the "o=" line, after the user name "-".
        const QString sdp = QStringLiteral("v=0\r\no=- %1 0 IN IP4 0.0.0.0\r\ns=-\r\n");
        // The ids are 2^53 + 1 and 2^53. As doubles both would be 2^53 and neither would win, so
        // they must be compared as integers.
        QTest::newRow("higher id") << sdp.arg("9007199254740993") << sdp.arg("9007199254740992") << true;
        // The two largest unsigned 64-bit values; a signed 64-bit integer cannot hold them.
        QTest::newRow("lower id") << sdp.arg("18446744073709551614") << sdp.arg("18446744073709551615") << false;
        // As text "10" would sort before "9"; as numbers 10 is higher and stands.
        QTest::newRow("id compared as a number") << sdp.arg("10") << sdp.arg("9") << true;
        QTest::newRow("no ids: the text") << "b"
                                          << "a" << true;
    }
    void offerSessionIdsDecide()
    {
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(bool, stands);
        QCOMPARE(CallSignalingClient::ourOfferStands(ours, theirs), stands);
        // The other side makes the same comparison with the roles swapped. It has to come out
        // opposite, or both offers would stand or both would yield.
        QCOMPARE(CallSignalingClient::ourOfferStands(theirs, ours), !stands);
    }

    // Without camera or microphone no offer goes out; an offer of the other
    // side is still answered.
    void noDeviceNoOffer()
    {
        // Set before the configuration goes out, because that is when the client asks for its
        // media.
        m_fakes.webRtc->refuseMedia = true;
        m_peer = nullptr;
        CallSignalingClient client("6");
        QSignalSpy failed(&client, &CallSignalingClient::localMediaFailed);
        client.connectSignaling(m_server.serverUrl().toString().replace("ws://", "http://") + "/");
        QTRY_VERIFY(m_peer);
        serverSends(json("{'type':'ice_servers_config','ice_servers':[]}"));
        QTRY_COMPARE(failed.size(), 1);
        // Put back by hand, as init() does not touch this flag. The refusal has already been
        // reported, so it does not alter this call.
        m_fakes.webRtc->refuseMedia = false;
        QTest::qWait(100);
        QVERIFY(m_received.isEmpty());
        QVERIFY(!client.hasLocalStream());
        // The refusal ends the setup before createOffer, but the connection stays for an offer of
        // the other side.
        QCOMPARE(connection()->calls, QStringList({"media refused"}));
        serverSends(json("{'type':'offer','sdp':'theirs'}"));
        QTRY_COMPARE(m_received.size(), 1);
        // The same connection answers: the calls go on after "media refused", and the answer is
        // number 3 of that list.
        QCOMPARE(connection()->calls.mid(1),
                 QStringList({"remote offer theirs", "createAnswer", "local answer answer-3"}));
    }

    void hangUpBeforeConfigurationClosesOnlyTheSocket()
    {
        m_peer = nullptr;
        CallSignalingClient client("1");
        client.connectSignaling(m_server.serverUrl().toString().replace("ws://", "http://") + "/");
        QTRY_VERIFY(m_peer);
        QSignalSpy closed(m_peer, &QWebSocket::disconnected);
        // Saved because earlier tests have already made connections; only a change would matter
        // here.
        const int before = m_fakes.webRtc->created;
        // No configuration has come, so there is no peer connection to end and the socket is all
        // there is to close.
        client.hangUpCall();
        QVERIFY(closed.wait(2000));
        QCOMPARE(m_fakes.webRtc->created, before);
    }
};

// Runs without a GUI application, so no display is needed, yet with the event loop that the
// websockets depend on.
QTEST_GUILESS_MAIN(TestCallSignaling)
#include "tst_call_signaling.moc"
