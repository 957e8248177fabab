// The demo service's signalling websocket on its HTTP port: the ICE
// configuration on connect, relay between the two connections of a room,
// and the limits a hostile peer meets (token, the room's owner, room size,
// frame size, idle time), with no token in the log.
#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QSignalSpy>
#include <QTest>
#include <QWebSocket>

#include "demo_service.h"
#include "demo_signaling.h"
#include "fake_backend.h"

namespace {
// The seat check set up in init() accepts this value alone, and room() spells it out again in its
// URL, so the two must change together.
const QByteArray token = "access.good";
}

class TestDemoSignaling : public QObject
{
    Q_OBJECT
    std::unique_ptr<FakeBackend> m_backend;
    // Holds a reference to the backend, so it has to be destroyed first; cleanup() and the order
    // of these members both see to that.
    std::unique_ptr<DemoSignaling> m_signaling;
    QStringList m_log;
    // Keeps each client socket alive until cleanup(), even after the Peer that opened it has gone
    // out of scope.
    QList<std::shared_ptr<QWebSocket>> m_sockets;

    // Copies of a Peer share one socket and one message list, so messages that arrive later show
    // up in each copy.
    struct Peer {
        std::shared_ptr<QWebSocket> socket;
        std::shared_ptr<QStringList> received;
    };
    // Returns before the connection is made. Callers wait for the first message, the
    // configuration, as the sign that the peer is seated.
    Peer open(const QString &path)
    {
        auto socket = std::make_shared<QWebSocket>();
        auto received = std::make_shared<QStringList>();
        // The lambda holds its own share of the list, so a late message cannot write to a
        // destroyed one.
        connect(socket.get(), &QWebSocket::textMessageReceived, this, [received](const QString &t) { *received << t; });
        // Paths are given without a leading slash and appended directly, so the base URL has to
        // end in one.
        socket->open(QUrl(m_backend->baseUrl().toString().replace("http://", "ws://") + path));
        m_sockets << socket;
        return {socket, received};
    }
    static QString room(const char *id) { return QStringLiteral("ws/telemedicine/%1/?token=access.good").arg(id); }

private slots:
    // Runs before each test and each data row, so no room or log line carries over.
    void init()
    {
        m_log.clear();
        m_sockets.clear();
        m_backend = std::make_unique<FakeBackend>();
        // The HTTP limits of the service: they must not cut a websocket.
        m_backend->setConnectionLimits(1024 * 1024, 300);
        QVERIFY(m_backend->start());
        // The check answers with an HTTP status: 200 gives a seat, anything else here refuses. It
        // ignores the room, which leaves the ownership rule to the test that plugs in the real
        // service.
        m_signaling = std::make_unique<DemoSignaling>(
            *m_backend, [](const QByteArray &t, const QString &) { return t == token ? 200 : 401; },
            [this](const QString &l) { m_log << l; });
    }
    void cleanup()
    {
        // Clients go first, then the signalling that refers to the backend, then the backend
        // itself.
        m_sockets.clear();
        m_signaling.reset();
        m_backend.reset();
    }

    void configurationThenRelayWithinTheRoom()
    {
        Peer a = open(room("7001"));
        QTRY_COMPARE(a.received->size(), 1);
        QCOMPARE(a.received->first(), R"({"type": "ice_servers_config", "ice_servers": []})");
        // Nobody else is in the room yet. The exact counts below show that this text is neither
        // echoed to its sender nor kept for the peer that joins next.
        a.socket->sendTextMessage("to nobody");
        Peer b = open(room("7001"));
        Peer other = open(room("8"));
        QTRY_COMPARE(b.received->size(), 1);
        QTRY_COMPARE(other.received->size(), 1);
        a.socket->sendTextMessage(R"({"type":"offer","sdp":"x"})");
        b.socket->sendTextMessage(R"({"type":"answer","sdp":"y"})");
        QTRY_COMPARE(b.received->size(), 2);
        QTRY_COMPARE(a.received->size(), 2);
        QCOMPARE(b.received->last(), R"({"type":"offer","sdp":"x"})");
        QCOMPARE(a.received->last(), R"({"type":"answer","sdp":"y"})");
        // Gives a message that strayed into the other room time to arrive before its count is
        // checked again.
        QTest::qWait(100);
        QCOMPARE(other.received->size(), 1);
        QCOMPARE(m_signaling->connectionsIn("7001"), 2);

        // A third connection is turned away; the room keeps its two.
        Peer third = open(room("7001"));
        // The spy is attached after open(), yet misses nothing, because no event loop runs between
        // the two lines.
        QSignalSpy thirdClosed(third.socket.get(), &QWebSocket::disconnected);
        QVERIFY(thirdClosed.wait(3000));
        QCOMPARE(third.socket->closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QCOMPARE(m_signaling->connectionsIn("7001"), 2);

        // Past the HTTP idle limit the room is still open.
        QTest::qWait(600);
        // The 600 milliseconds waited are twice the HTTP idle limit of 300 set in init().
        QCOMPARE(a.socket->state(), QAbstractSocket::ConnectedState);
        a.socket->close();
        QTRY_COMPARE(m_signaling->connectionsIn("7001"), 1);
        // 1000 is the websocket code for a normal closure, which close() sends by default.
        QVERIFY2(m_log.last().endsWith("close code 1000)"), qPrintable(m_log.last()));
        for (const QString &line : std::as_const(m_log))
            QVERIFY2(!line.contains("access.good") && !line.contains("token"), qPrintable(line));
    }

    void refused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no token") << "ws/telemedicine/1/";
        QTest::newRow("wrong token") << "ws/telemedicine/1/?token=access.bad";
        QTest::newRow("null token") << "ws/telemedicine/1/?token=null";
        QTest::newRow("other path") << "ws/other/1/?token=access.good";
        QTest::newRow("nested room") << "ws/telemedicine/1/2/?token=access.good";
    }
    void refused()
    {
        QFETCH(QString, path);
        Peer peer = open(path);
        QSignalSpy closed(peer.socket.get(), &QWebSocket::disconnected);
        QVERIFY(closed.wait(3000));
        // A refused peer must not receive even the configuration that a seated one gets first.
        QVERIFY(peer.received->isEmpty());
        QCOMPARE(m_signaling->connectionsIn("1"), 0);
        for (const QString &line : std::as_const(m_log))
            QVERIFY2(!line.contains("access."), qPrintable(line));
    }

    // The service's own check: a patient takes a seat only in the room of
    // its own appointment, a lab in none, the centre's staff in any.
    void aSeatIsTakenOnlyInARoomOfOnesOwn_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("seated");
        QTest::newRow("patient, its own appointment") << "patient"
                                                      << "7001" << true;
        QTest::newRow("patient, another patient's appointment") << "patient"
                                                                << "503" << false;
        QTest::newRow("patient, no appointment") << "patient"
                                                 << "424242" << false;
        // The number must match as a whole; reading the leading digits would wrongly lead to
        // appointment 7001.
        QTest::newRow("patient, a room that is no appointment") << "patient"
                                                                << "7001a" << false;
        // "%2B" is an encoded plus sign. A number parser would read "+7001" as 7001, so the room's
        // text has to be compared strictly.
        QTest::newRow("patient, its appointment's number padded") << "patient"
                                                                  << "%2B7001" << false;
        QTest::newRow("lab") << "lab"
                             << "7001" << false;
        QTest::newRow("dentist, any appointment") << "dentist"
                                                  << "503" << true;
        QTest::newRow("reception") << "reception"
                                   << "7001" << true;
    }
    void aSeatIsTakenOnlyInARoomOfOnesOwn()
    {
        QFETCH(QString, user);
        QFETCH(QString, room);
        QFETCH(bool, seated);
        const QByteArray key = "test-signing-key-0021";
        DemoService service(QStringLiteral(ORVANE_DEMO_FIXTURES), key);
        const QByteArray login = "{\"username\":\"" + user.toUtf8() + "\",\"password\":\"demo1234\"}";
        // Real time is used because this service is built without a clock of its own from the
        // test.
        const QByteArray stamp = QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        // The signature is worked out by hand: HMAC-SHA256 in hex over the timestamp, a dot and
        // the body.
        const QByteArray signature =
            QMessageAuthenticationCode::hash(stamp + '.' + login, key, QCryptographicHash::Sha256).toHex();
        const ScriptedReply signedIn = service.answer(
            {"POST", "/api/token/", {}, {{"X-Timestamp", stamp}, {"X-Request-Signature", signature}}, login});
        const QByteArray access = QJsonDocument::fromJson(signedIn.body)
                                      .object()
                                      .value("data")
                                      .toObject()
                                      .value("access")
                                      .toString()
                                      .toUtf8();
        QVERIFY2(!access.isEmpty(), signedIn.body.constData());
        // Replaces the signalling from init(), so that the service's own rule for a token and a
        // room decides here.
        m_signaling = std::make_unique<DemoSignaling>(
            *m_backend, [&service](const QByteArray &t, const QString &r) { return service.roomSeat(t, r); },
            [this](const QString &l) { m_log << l; });

        // Both values go in through one arg() call. Chained calls would take the "%2" in the room
        // "%2B7001" for the second placeholder.
        Peer peer = open(QStringLiteral("ws/telemedicine/%1/?token=%2").arg(room, QString::fromLatin1(access)));
        if (seated) {
            QTRY_COMPARE(peer.received->size(), 1);
            QCOMPARE(m_signaling->connectionsIn(room), 1);
            return;
        }
        QSignalSpy closed(peer.socket.get(), &QWebSocket::disconnected);
        QVERIFY(closed.wait(3000));
        QVERIFY(peer.received->isEmpty());
        QCOMPARE(peer.socket->closeCode(), QWebSocketProtocol::CloseCodePolicyViolated);
        QCOMPARE(m_signaling->connectionsIn(room), 0);
        // The token is valid, so the refusal is logged as 403 and not as the 401 of an unknown
        // token.
        QVERIFY2(m_log.last().endsWith(" 403"), qPrintable(m_log.last()));
    }

    void oversizedFrameAndSilenceClose()
    {
        Peer big = open(room("9"));
        QTRY_COMPARE(big.received->size(), 1);
        QSignalSpy bigClosed(big.socket.get(), &QWebSocket::disconnected);
        // One character past the limit; "x" takes one byte in UTF-8, so characters and bytes
        // agree.
        big.socket->sendTextMessage(QString(DemoSignaling::maxFrameBytes + 1, u'x'));
        QVERIFY(bigClosed.wait(3000));
        // The client may see the close before the server has dropped its entry, so the count is
        // polled.
        QTRY_COMPARE(m_signaling->connectionsIn("9"), 0);

        // Pings keep an answering connection open; one that answers nothing
        // is closed once the idle time has passed.
        m_signaling->setTimeouts(100, 400);
        // Pings go out each 100 milliseconds and the idle limit is 400. QWebSocket answers pings
        // by itself, so the connection outlasts a wait of more than two idle limits.
        Peer answering = open(room("10"));
        QTRY_COMPARE(answering.received->size(), 1);
        QTest::qWait(900);
        QCOMPARE(answering.socket->state(), QAbstractSocket::ConnectedState);
        // With a minute between pings, none is sent within the 300 millisecond limit. The client
        // then has nothing to answer, which makes it the silent one.
        m_signaling->setTimeouts(60 * 1000, 300);
        Peer silent = open(room("11"));
        QSignalSpy silentClosed(silent.socket.get(), &QWebSocket::disconnected);
        QVERIFY(silentClosed.wait(3000));
        QCOMPARE(silent.socket->closeCode(), QWebSocketProtocol::CloseCodeGoingAway);
    }
};

// The tests wait on sockets and timers, so they need the event loop of this core application,
// though no GUI.
QTEST_GUILESS_MAIN(TestDemoSignaling)
#include "tst_demo_signaling.moc"
