// The room drawing real video: the engine's qml6glsink inside the room's
// window, test sources on both sides of a loopback call. Needs an X display
// with OpenGL (Xvfb and Mesa do); skipped where there is none. With
// ORVANE_SHOT set, the window is also saved there as a picture.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include "core/app_scope.h"
#include "answering_peer.h"
#include "net/api_client.h"
#include "plugin_registry.h"

class TestRoomVideo : public QObject
{
    Q_OBJECT
    CountingMedia m_peerMedia;

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("no X display: run under xvfb-run to draw video");
        QOpenGLContext context;
        if (!context.create())
            QSKIP("no OpenGL on this display");
        GstWebRtc probe;
        if (!probe.isAvailable())
            QSKIP("GStreamer's webrtcbin with VP8 and Opus is not installed");
        for (const char *name : {"qml6glsink", "glupload", "glcolorconvert"})
            if (GstElementFactory *f = gst_element_factory_find(name))
                gst_object_unref(f);
            else
                QSKIP(qPrintable(QStringLiteral("GStreamer element missing: %1").arg(name)));
        if (const QString missing = missingTestElement(); !missing.isEmpty())
            QSKIP(qPrintable("GStreamer element missing: " + missing));
    }

    void roomShowsBothVideos()
    {
        AnsweringPeer other(m_peerMedia.factory(), true);
        auto engine = std::make_unique<GstWebRtc>();
        engine->setMediaFactory(testMediaFactory([](bool) { return gst_element_factory_make("qml6glsink", nullptr); }));
        engine->setLocalAddresses({"127.0.0.1"});
        PluginRegistry::instance().add(QString::fromLatin1(WebRtc::registrarName), std::move(engine));
        AppScope::instance().install(std::make_shared<ApiClient>(
            ApiClientConfig{other.baseUrl(), std::nullopt, {}}));


        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral(ORVANE_DATA_DIR));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1366, 768);
        QTemporaryDir dir;
        QFile qml(dir.filePath("room.qml"));
        QVERIFY(qml.open(QIODevice::WriteOnly));
        qml.write("import app\nVideoConsultationScreen { appointmentId: \"17\" }\n");
        qml.close();
        view.setSource(QUrl::fromLocalFile(qml.fileName()));
        QVERIFY2(view.rootObject(), qPrintable(view.errors().value(0).toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *title = view.rootObject()->findChild<QObject *>("title");
        QTRY_COMPARE_WITH_TIMEOUT(title->property("text").toString(),
                                  "Telemedicine Consultation #17 (RTCPeerConnectionStateConnected)", 10000);
        QTRY_VERIFY_WITH_TIMEOUT(view.rootObject()->findChild<QObject *>("remoteVideo")->property("visible").toBool(),
                                 10000);
        QTest::qWait(1500);
        const QImage shot = view.grabWindow();
        if (const QByteArray path = qgetenv("ORVANE_SHOT"); !path.isEmpty())
            shot.save(QString::fromLocal8Bit(path));
        // The test bars, not the room's navy, in the middle of the remote area.
        const QColor navy("#0B1A33");
        QVERIFY(shot.pixelColor(shot.width() / 4, shot.height() / 3) != navy);
        // The preview (106 x 151 inside its frame, 20 px from the bar and the
        // right edge) shows the bars mirrored: the white bar, leftmost in the
        // picture, at its right edge and the blue one at its left.
        const int right = shot.width() - 22, top = 56 + 22;
        const QColor nearRight = shot.pixelColor(right - 6, top + 30);
        const QColor nearLeft = shot.pixelColor(right - 106 + 6, top + 30);
        QVERIFY2(nearRight.red() > 180 && nearRight.green() > 180 && nearRight.blue() > 180,
                 qPrintable(nearRight.name()));
        QVERIFY2(nearLeft.blue() > 150 && nearLeft.red() < 100 && nearLeft.green() < 100, qPrintable(nearLeft.name()));
    }
};

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestRoomVideo test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_room_video.moc"
