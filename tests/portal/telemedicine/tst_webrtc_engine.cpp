// The GStreamer engine between two peer connections of this process, ICE on
// the loopback address: negotiation, media both ways, the camera and
// microphone switches, and release of every element on close.
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <QCoro/QCoroTask>

#include "gst_test_media.h"

using State = WebRtcPeerConnection::State;

// JSON written with single quotes, read with double ones.
static QByteArray json(const char *text)
{
    return QByteArray(text).replace('\'', '"');
}

// The engine's offer as a browser would make it: audio before video, Opus
// as 111 and VP8 as 120.
static QString browserLike(const QString &offer)
{
    QStringList sections = offer.split("m=");
    if (sections.size() == 3 && sections[1].startsWith("video"))
        sections.swapItemsAt(1, 2);
    for (QString &section : sections) {
        const QString from = section.startsWith("audio") ? "97" : section.startsWith("video") ? "96" : QString();
        const QString to = section.startsWith("audio") ? "111" : "120";
        if (from.isEmpty())
            continue;
        section.replace(QRegularExpression("^((?:audio|video) \\S+ \\S+) " + from), "\\1 " + to);
        section.replace(QRegularExpression("^(a=[a-z-]+):" + from + "\\b", QRegularExpression::MultilineOption),
                        "\\1:" + to);
    }
    return sections.join("m=");
}

// The payload type the payloader `factory` of the connection's pipeline sends.
static int payloadTypeOf(WebRtcPeerConnection *connection, const char *factory)
{
    GstIterator *it = gst_bin_iterate_recurse(GST_BIN(webRtcPipeline(connection)));
    GValue value = G_VALUE_INIT;
    guint type = 0;
    while (gst_iterator_next(it, &value) == GST_ITERATOR_OK) {
        GstElement *element = GST_ELEMENT(g_value_get_object(&value));
        GstElementFactory *made = gst_element_get_factory(element);
        if (made && g_strcmp0(GST_OBJECT_NAME(made), factory) == 0)
            g_object_get(element, "pt", &type, nullptr);
        g_value_reset(&value);
    }
    g_value_unset(&value);
    gst_iterator_free(it);
    return int(type);
}

class TestWebRtcEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        GstWebRtc engine;
        if (!engine.isAvailable())
            QSKIP("GStreamer's webrtcbin with VP8 and Opus is not installed");
        if (const QString missing = missingTestElement(); !missing.isEmpty())
            QSKIP(qPrintable("GStreamer element missing: " + missing));
    }

    void iceServerUris_data()
    {
        QTest::addColumn<QByteArray>("servers");
        QTest::addColumn<QString>("stun");
        QTest::addColumn<QStringList>("turn");
        QTest::newRow("stun list, first one kept")
            << QByteArray(json("[{'urls':['stun:stun.example.org:3478','stun:b.example.org']}]"))
            << "stun://stun.example.org:3478" << QStringList();
        QTest::newRow("turn with credentials escaped")
            << QByteArray(
                   json("[{'urls':'turn:relay.example.org:3478?transport=tcp','username':'a@b','credential':'p:w/d'}]"))
            << "" << QStringList{"turn://a%40b:p%3Aw%2Fd@relay.example.org:3478?transport=tcp"};
        QTest::newRow("turns and stun in one entry")
            << QByteArray(
                   json("[{'urls':['stun:s.example.org','turns:r.example.org:443'],'username':'u','credential':'c'}]"))
            << "stun://s.example.org" << QStringList{"turns://u:c@r.example.org:443"};
        QTest::newRow("unknown scheme and garbage ignored")
            << QByteArray(json("[{'urls':'http://x'},{'urls':42},'text']")) << "" << QStringList();
    }
    void iceServerUris()
    {
        QFETCH(QByteArray, servers);
        const auto uris = GstWebRtc::iceUris(QJsonDocument::fromJson(servers).array());
        QFETCH(QString, stun);
        QFETCH(QStringList, turn);
        QCOMPARE(uris.stunServer, stun);
        QCOMPARE(uris.turnServers, turn);
    }

    void twoPeersCallAndRelease()
    {
        CountingMedia mediaA, mediaB;
        GstWebRtc engineA, engineB;
        engineA.setMediaFactory(mediaA.factory());
        engineB.setMediaFactory(mediaB.factory());
        engineA.setLocalAddresses({"127.0.0.1"});
        engineB.setLocalAddresses({"127.0.0.1"});
        auto a = engineA.createPeerConnection({});
        auto b = engineB.createPeerConnection({});
        QVERIFY(a && b);
        connect(a.get(), &WebRtcPeerConnection::iceCandidate, b.get(), &WebRtcPeerConnection::addIceCandidate);
        connect(b.get(), &WebRtcPeerConnection::iceCandidate, a.get(), &WebRtcPeerConnection::addIceCandidate);
        QSignalSpy statesA(a.get(), &WebRtcPeerConnection::stateChanged);
        QSignalSpy tracksB(b.get(), &WebRtcPeerConnection::remoteTrackAdded);

        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            co_await a->addLocalMedia(true, true);
            co_await b->addLocalMedia(true, true);
            const QString offer = co_await a->createOffer();
            co_await a->setLocalDescription("offer", offer);
            co_await b->setRemoteDescription("offer", offer);
            const QString answer = co_await b->createAnswer();
            co_await b->setLocalDescription("answer", answer);
            co_await a->setRemoteDescription("answer", answer);
        }());
        QTRY_VERIFY_WITH_TIMEOUT(!statesA.isEmpty() && statesA.last().at(0).value<State>() == State::connected, 10000);
        const qint64 connectedMs = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(mediaB.remote.frames > 0, 10000);
        qInfo("negotiation to connected %lld ms, to the first remote frame %lld ms", connectedMs, clock.elapsed());
        QTRY_VERIFY_WITH_TIMEOUT(mediaA.remote.frames > 5 && mediaA.local.frames > 5, 10000);
        QTRY_COMPARE(QSet<QString>({tracksB.value(0).value(0).toString(), tracksB.value(1).value(0).toString()}),
                     QSet<QString>({"audio", "video"}));
        QVERIFY(a->localVideo() && a->remoteVideo());

        // The camera switched off sends black; on again, the picture.
        QTRY_VERIFY_WITH_TIMEOUT(mediaB.remote.luma > 60, 5000);
        a->setCameraEnabled(false);
        QTRY_VERIFY_WITH_TIMEOUT(mediaB.remote.luma >= 0 && mediaB.remote.luma < 30, 5000);
        a->setCameraEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(mediaB.remote.luma > 60, 5000);
        a->setMicrophoneEnabled(false);

        ElementWatch watch;
        watch.watch(webRtcPipeline(a.get()));
        QVERIFY(watch.alive > 15);
        a->close();
        QCOMPARE(statesA.last().at(0).value<State>(), State::closed);
        const int framesAfterClose = mediaA.local.frames;
        a.reset();
        // The last streaming thread may still hold an element for a moment after
        // the pipeline stops: every element is freed soon after, none is kept.
        QTRY_COMPARE_WITH_TIMEOUT(watch.alive.load(), 0, 5000);
        QTest::qWait(200);
        QCOMPARE(mediaA.local.frames.load(), framesAfterClose);
        b.reset();
    }

    // A browser's offer lists audio first and gives Opus and VP8 payload
    // types of its own: both media are answered send-and-receive with the
    // offer's types, and the payloaders send with them.
    void answersWithTheOfferedPayloadTypes()
    {
        CountingMedia mediaA, mediaB;
        GstWebRtc engineA, engineB;
        engineA.setMediaFactory(mediaA.factory());
        engineB.setMediaFactory(mediaB.factory());
        auto a = engineA.createPeerConnection({});
        auto b = engineB.createPeerConnection({});
        QString answer;
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            co_await a->addLocalMedia(true, true);
            co_await b->addLocalMedia(true, true);
            const QString offer = co_await a->createOffer();
            co_await b->setRemoteDescription("offer", browserLike(offer));
            answer = co_await b->createAnswer();
            co_await b->setLocalDescription("answer", answer);
        }());
        const QStringList sections = answer.split("m=");
        QCOMPARE(sections.size(), 3);
        QVERIFY2(sections[1].startsWith("audio") && sections[1].contains("a=sendrecv")
                     && sections[1].contains("a=rtpmap:111 OPUS/48000"),
                 qPrintable(sections[1]));
        QVERIFY2(sections[2].startsWith("video") && sections[2].contains("a=sendrecv")
                     && sections[2].contains("a=rtpmap:120 VP8/90000"),
                 qPrintable(sections[2]));
        QCOMPARE(payloadTypeOf(b.get(), "rtpopuspay"), 111);
        QCOMPARE(payloadTypeOf(b.get(), "rtpvp8pay"), 120);
    }

    // The engine's own media: the camera and microphone, or the test picture
    // and tone when ORVANE_TEST_MEDIA=1 asks for them; never the test media
    // in place of a missing device.
    void testMediaOnlyWhenAskedFor()
    {
        GstDeviceMonitor *monitor = gst_device_monitor_new();
        gst_device_monitor_add_filter(monitor, "Video/Source", nullptr);
        gst_device_monitor_start(monitor);
        GList *cameras = gst_device_monitor_get_devices(monitor);
        const bool hasCamera = cameras != nullptr;
        g_list_free_full(cameras, gst_object_unref);
        gst_device_monitor_stop(monitor);
        gst_object_unref(monitor);
        if (hasCamera)
            QSKIP("this machine has a camera");
        if (gst_element_factory_find("qml6glsink") == nullptr)
            QSKIP("qml6glsink is not installed");

        qunsetenv("ORVANE_TEST_MEDIA");
        GstWebRtc engine;
        auto connection = engine.createPeerConnection({});
        ElementWatch before;
        bool refused = false;
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            try {
                co_await connection->addLocalMedia(true, true);
            } catch (const std::exception &) {
                refused = true;
            }
        }());
        QVERIFY(refused);
        QVERIFY(connection->missingDevices().contains("camera"));
        QVERIFY(!connection->usesTestMedia());
        // Nothing was opened: the pipeline holds what a new one holds.
        before.watch(webRtcPipeline(connection.get()));
        auto fresh = engine.createPeerConnection({});
        ElementWatch untouched;
        untouched.watch(webRtcPipeline(fresh.get()));
        QCOMPARE(before.alive.load(), untouched.alive.load());

        qputenv("ORVANE_TEST_MEDIA", "1");
        auto tested = engine.createPeerConnection({});
        QCoro::waitFor(tested->addLocalMedia(true, true));
        qunsetenv("ORVANE_TEST_MEDIA");
        QVERIFY(tested->usesTestMedia());
        QVERIFY(tested->missingDevices().isEmpty());
        QVERIFY(tested->localVideo());
    }

    void rejectedDescriptionFailsTheStep()
    {
        GstWebRtc engine;
        CountingMedia media;
        engine.setMediaFactory(media.factory());
        auto connection = engine.createPeerConnection({});
        bool failed = false;
        QCoro::waitFor([&]() -> QCoro::Task<void> {
            try {
                co_await connection->setRemoteDescription("answer", "not a session description");
            } catch (const std::exception &) {
                failed = true;
            }
        }());
        QVERIFY(failed);
    }
};

QTEST_GUILESS_MAIN(TestWebRtcEngine)
#include "tst_webrtc_engine.moc"
