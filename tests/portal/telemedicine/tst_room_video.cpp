// The room drawing real video: the engine's qml6glsink inside the room's
// window, test sources on both sides of a loopback call. Needs an X display
// with OpenGL (Xvfb and Mesa do); skipped where there is none. With
// ORVANE_SHOT set, the window is also saved there as a picture.
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <QCoro/QCoroTask>

#include "answering_peer.h"
#include "core/app_scope.h"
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

    // The room opened three times in a row in one window, as a dentist calls
    // one patient after another: each time both videos draw, the preview
    // mirrored.
    void roomShowsBothVideosCallAfterCall()
    {
        auto engine = std::make_unique<GstWebRtc>();
        engine->setMediaFactory(testMediaFactory([](bool) { return gst_element_factory_make("qml6glsink", nullptr); }));
        engine->setLocalAddresses({"127.0.0.1"});
        PluginRegistry::instance().add(QString::fromLatin1(WebRtc::registrarName), std::move(engine));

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
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        for (int call = 0; call < 3; ++call) {
            AnsweringPeer other(m_peerMedia.factory(), true);
            AppScope::instance().install(
                std::make_shared<ApiClient>(ApiClientConfig{other.baseUrl(), std::nullopt, {}}));
            view.setSource(QUrl::fromLocalFile(qml.fileName()));
            QVERIFY2(view.rootObject(), qPrintable(view.errors().value(0).toString()));
            auto *title = view.rootObject()->findChild<QObject *>("title");
            QTRY_COMPARE_WITH_TIMEOUT(title->property("text").toString(),
                                      "Telemedicine Consultation #17 (RTCPeerConnectionStateConnected)", 10000);
            QImage shot;
            QString fault;
            QTRY_VERIFY2_WITH_TIMEOUT((shot = view.grabWindow(), fault = videoFault(shot)).isEmpty(),
                                      qPrintable(QStringLiteral("call %1: %2").arg(call).arg(fault)), 10000);
            if (const QByteArray path = qgetenv("ORVANE_SHOT"); !path.isEmpty() && call == 0)
                shot.save(QString::fromLocal8Bit(path));
            if (call == 0) {
                // A connection given up for a fresh one (a second
                // configuration; a crossing offer does the same) takes its
                // video items out of the drawn window, which must live on.
                auto *room = view.rootObject()->findChild<QObject *>("room");
                QMetaObject::invokeMethod(room, "receiveSignalingFrame",
                                          Q_ARG(QString, R"({"type":"ice_servers_config","ice_servers":[]})"));
                QTRY_VERIFY_WITH_TIMEOUT(room->property("localVideo").value<QObject *>(), 10000);
                QTest::qWait(500);
                QVERIFY(!view.grabWindow().isNull());
            }
            view.setSource(QUrl());
        }
    }

private:
    // The test picture's seven bars run from white at the left to blue at the
    // right. Empty when the remote video fills the window with them as sent
    // and the preview (106 x 151 inside its frame, 20 px from the bar and
    // the right edge) shows them mirrored.
    static QString videoFault(const QImage &shot)
    {
        const auto white = [](const QColor &c) { return c.red() > 180 && c.green() > 180 && c.blue() > 180; };
        const auto blue = [](const QColor &c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
        const int barY = shot.height() / 3;
        const QColor remoteLeft = shot.pixelColor(shot.width() / 14, barY);
        const QColor remoteRight = shot.pixelColor(shot.width() * 13 / 14, barY);
        if (!white(remoteLeft) || !blue(remoteRight))
            return QStringLiteral("remote video shows %1 at its left and %2 at its right")
                .arg(remoteLeft.name(), remoteRight.name());
        const int right = shot.width() - 22, top = 56 + 22;
        const QColor previewRight = shot.pixelColor(right - 6, top + 30);
        const QColor previewLeft = shot.pixelColor(right - 106 + 6, top + 30);
        if (!white(previewRight) || !blue(previewLeft))
            return QStringLiteral("preview shows %1 at its right and %2 at its left")
                .arg(previewRight.name(), previewLeft.name());
        return {};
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
