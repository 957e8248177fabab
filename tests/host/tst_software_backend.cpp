// The frame-pacing check under Qt Quick's software backend: it draws with
// QPainter, so the check must neither count it as OpenGL nor make a context
// (which loads the graphics driver at start for nothing).
#include <QGuiApplication>
#include <QSurfaceFormat>
#include <QTest>

#include "software_rendering.h"

class TestSoftwareBackend : public QObject
{
    Q_OBJECT
private slots:
    void softwareBackendIsNotOpenGL() { QVERIFY(!quickDrawsWithOpenGL()); }

    void swapIntervalLeftAlone()
    {
        const int before = QSurfaceFormat::defaultFormat().swapInterval();
        unthrottleSoftwareRendering();
        QCOMPARE(QSurfaceFormat::defaultFormat().swapInterval(), before);
    }
};

int main(int argc, char **argv)
{
    // As a user would start the program: the backend chosen before the
    // application object exists.
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication app(argc, argv);
    TestSoftwareBackend test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_software_backend.moc"
