// The host program: window geometry, arguments, opening the module, the
// exit codes and the end on a termination signal.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "asset_images.h"
#include "command_line.h"
#include "host_engine.h"
#include "host_window.h"
#include "library_prefetch.h"
#include "native_plugins.h"
#include "plugin_registry.h"
#include "secure_storage.h"
#include "software_rendering.h"
#include "webrtc.h"
#include "window_geometry.h"

#include <csignal>
#include <sys/types.h>

// Whether this process has the media plugins' library mapped.
bool mapsMediaLibrary()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(ORVANE_MEDIA_LIBRARY);
}

class TestHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // RootApp's start-up roots the box store in ~/Documents: keep it in a
        // temporary home.
        qputenv("HOME", m_home.path().toUtf8());
        // Only the data folder handed to the window may supply the module.
        qunsetenv("QML_IMPORT_PATH");
        qunsetenv("QML2_IMPORT_PATH");
    }

    // The renderers whose windows are paced by the timer: the software
    // rasterizers, and none of the hardware drivers that name the compiler
    // they share with llvmpipe.
    void softwareRasterizer_data()
    {
        QTest::addColumn<QByteArray>("renderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << QByteArray("llvmpipe (LLVM 15.0.6, 256 bits)") << true;
        QTest::newRow("zink on lavapipe")
            << QByteArray("zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))") << true;
        QTest::newRow("softpipe") << QByteArray("softpipe") << true;
        QTest::newRow("classic swrast") << QByteArray("Software Rasterizer") << true;
        QTest::newRow("WARP under WSL") << QByteArray("D3D12 (Microsoft Basic Render Driver)") << true;
        QTest::newRow("radeonsi") << QByteArray("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)")
                                  << false;
        QTest::newRow("intel") << QByteArray("Mesa Intel(R) UHD Graphics 620 (KBL GT2)") << false;
        QTest::newRow("nvidia") << QByteArray("NVIDIA GeForce GTX 1650/PCIe/SSE2") << false;
        QTest::newRow("virgl") << QByteArray("virgl (Intel(R) UHD Graphics 620)") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void softwareRasterizer()
    {
        QFETCH(QByteArray, renderer);
        QFETCH(bool, software);
        QCOMPARE(isSoftwareRasterizer(renderer), software);
    }

    void geometry_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("full HD work area") << 0 << 0 << 1920 << 1040 << QRect(277, 136, 1366, 768);
        QTest::newRow("small work area") << 0 << 0 << 1280 << 720 << QRect(20, 30, 1240, 660);
        // Less than the window's minimum height: the window's own minimum
        // makes it 640 high once it is placed.
        QTest::newRow("1280 x 680") << 0 << 0 << 1280 << 680 << QRect(20, 30, 1240, 620);
        QTest::newRow("exactly 1366 wide") << 0 << 0 << 1366 << 900 << QRect(0, 66, 1366, 768);
        QTest::newRow("offset work area") << 100 << 40 << 1920 << 1040 << QRect(377, 176, 1366, 768);
        QTest::newRow("odd remainder truncates") << 0 << 0 << 1367 << 769 << QRect(0, 0, 1366, 768);
        QTest::newRow("negative origin") << -1920 << 0 << 1920 << 1040 << QRect(-1643, 136, 1366, 768);
        QTest::newRow("1024 x 640") << 0 << 0 << 1024 << 640 << QRect(20, 30, 984, 580);
        QTest::newRow("offset small work area") << 10 << 20 << 1050 << 700 << QRect(30, 50, 1010, 640);
        QTest::newRow("150 % work area") << 0 << 0 << 853 << 453 << QRect(20, 30, 813, 393);
    }
    void geometry()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QRect, expected);
        const auto g = initialWindowGeometry({left, top, left + width, top + height});
        QCOMPARE(QRect(g.x, g.y, g.width, g.height), expected);
    }

    // Grown to the minimum, the window stays on the work area where it fits.
    void grownWindowStaysOnTheWorkArea_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("1366 x 768: unchanged") << QRect(0, 0, 1366, 768) << QRect(0, 0, 1366, 768);
        QTest::newRow("1024 x 640: moved back") << QRect(0, 0, 1024, 640) << QRect(0, 0, 1024, 640);
        QTest::newRow("1050 x 700 at 10, 20") << QRect(10, 20, 1050, 700) << QRect(30, 50, 1024, 640);
        QTest::newRow("smaller than the minimum: at its corner") << QRect(5, 5, 800, 600) << QRect(5, 5, 1024, 640);
    }
    void grownWindowStaysOnTheWorkArea()
    {
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        const WorkArea work{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
        const WindowGeometry placed = initialWindowGeometry(work);
        const WindowGeometry g = grownToMinimum(placed, minimumWidthPixels, minimumHeightPixels, work);
        QCOMPARE(QRect(g.x, g.y, g.width, g.height), expected);
    }

    void minimumExtent_data()
    {
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("expected");
        QTest::newRow("100 %") << 1024 << 1.0 << 1024;
        QTest::newRow("150 % width") << 1024 << 1.5 << 683;
        QTest::newRow("150 % height") << 640 << 1.5 << 427;
        QTest::newRow("200 %") << 640 << 2.0 << 320;
        QTest::newRow("125 %") << 1024 << 1.25 << 820;
    }
    void minimumExtent()
    {
        QFETCH(int, pixels);
        QFETCH(double, ratio);
        QFETCH(int, expected);
        const int logical = minimumLogicalExtent(pixels, ratio);
        QCOMPARE(logical, expected);
        // Never below the physical minimum.
        QVERIFY(logical * ratio >= pixels - 1e-6);
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("argv");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("none") << QStringList{"Orvane"} << QStringList{};
        QTest::newRow("a and b") << QStringList{"Orvane", "a", "b"} << QStringList{"a", "b"};
        QTest::newRow("empty and unicode") << QStringList{"Orvane", "", "عيادة"} << QStringList{"", "عيادة"};
    }
    void arguments()
    {
        QFETCH(QStringList, argv);
        QFETCH(QStringList, expected);
        std::vector<QByteArray> storage;
        std::vector<char *> pointers;
        for (const auto &a : argv)
            storage.push_back(a.toUtf8());
        for (auto &s : storage)
            pointers.push_back(s.data());
        QStringList got;
        for (const auto &a : getCommandLineArguments(int(pointers.size()), pointers.data()))
            got.append(QString::fromStdString(a));
        QCOMPARE(got, expected);
    }

    // A data folder without the module: the root view cannot be created.
    void missingModuleFailsToOpen()
    {
        QTemporaryDir empty;
        HostEngine engine(empty.path(), {});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("module \"app\" is not installed"));
        QVERIFY(!engine.begin());
        QVERIFY(!engine.compiledRoot());
    }

    void opensWindowWithRootApp()
    {
        // Loading the module must be clean: a load cycle between singletons
        // or a broken type only shows as a warning.
        QTest::failOnWarning(QRegularExpression("Cyclic dependency|is not a type|ReferenceError|TypeError"));
        HostEngine engine(QStringLiteral(ORVANE_DATA_DIR), {"a", "b"});
        QVERIFY(engine.begin());
        HostWindow window(engine);
        QVERIFY(window.open());
        QCOMPARE(window.title(), QStringLiteral("Orvane 360 - Enterprise Clinical Cockpit & WMS"));
        QVERIFY(window.isVisible());
        const qreal ratio = window.devicePixelRatio();
        QCOMPARE(window.minimumSize(), QSize(minimumLogicalExtent(1024, ratio), minimumLogicalExtent(640, ratio)));
        // The test screen (800 x 600) is smaller than the minimum: the window
        // still opens at its minimum size.
        QVERIFY2(window.width() >= window.minimumWidth() && window.height() >= window.minimumHeight(),
                 qPrintable(QStringLiteral("%1 x %2").arg(window.width()).arg(window.height())));
        // RootApp is an item inside the host's window, not a window of its own.
        QVERIFY(window.rootItem());
        QCOMPARE(window.rootItem()->parentItem(), window.contentItem());
        QCOMPARE(QString::fromLatin1(window.rootItem()->metaObject()->className()).section('_', 0, 0),
                 QStringLiteral("RootApp"));
        QCOMPARE(window.engine()->property("entryPointArguments").toStringList(), QStringList({"a", "b"}));
        QCOMPARE(QGuiApplication::topLevelWindows().size(), 1);
        QTRY_COMPARE(window.rootItem()->width(), qreal(window.width()));
    }

    // The program loads the module's library while its window is created;
    // once the prefetch is over the library is in memory for the engine's
    // import. A folder without the module is left to the import to report
    // (missingModuleFailsToOpen, programExitsWithOneWithoutModule).
    void prefetchLoadsModuleLibrary()
    {
        QTemporaryDir empty;
        {
            const LibraryPrefetch prefetch({moduleLibraryPath(empty.path())});
        }
        const QString library = moduleLibraryPath(QStringLiteral(ORVANE_DATA_DIR));
        QVERIFY2(QFileInfo::exists(library), qPrintable(library));
        {
            const LibraryPrefetch prefetch({library});
        }
        QVERIFY(QLibrary(library).isLoaded());
        // The prefetch starts before the toolkit: the program's folder it
        // finds is the one the toolkit reports later.
        QCOMPARE(programDirectory(), QCoreApplication::applicationDirPath());
    }

    // A brand image is read at the file loader's size: scaled down to fit
    // the request with its aspect kept, never up.
    void assetReadSize_data()
    {
        QTest::addColumn<QSize>("requested");
        QTest::addColumn<QSize>("read");
        QTest::newRow("no request") << QSize(-1, -1) << QSize(640, 256);
        QTest::newRow("square box fits the width") << QSize(264, 264) << QSize(264, 106);
        QTest::newRow("height only") << QSize(0, 128) << QSize(320, 128);
        QTest::newRow("larger than the image") << QSize(1280, 1280) << QSize(640, 256);
    }
    void assetReadSize()
    {
        QFETCH(QSize, requested);
        QTEST(::assetReadSize(QSize(640, 256), requested), "read");
    }

    // The interceptor hands only PNG and JPEG files of the assets folder to
    // the provider, which reads them and nothing outside the folder.
    void assetImages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("provided");
        QTest::newRow("png in the folder") << QStringLiteral("logos/logo.png") << true;
        QTest::newRow("jpeg suffix") << QStringLiteral("logos/photo.JPG") << true;
        QTest::newRow("other format") << QStringLiteral("logos/icon.ico") << false;
        QTest::newRow("leaves the folder") << QStringLiteral("../app/qmldir.png") << false;
    }
    void assetImages()
    {
        QFETCH(QString, file);
        QFETCH(bool, provided);
        const QString assets = QStringLiteral(ORVANE_DATA_DIR "/assets");
        AssetUrlInterceptor interceptor(assets);
        const QUrl url = QUrl::fromLocalFile(assets + u'/' + file);
        const QUrl intercepted = interceptor.intercept(url, QQmlAbstractUrlInterceptor::UrlString);
        QCOMPARE(intercepted.scheme() == u"image", provided);
        QCOMPARE(interceptor.intercept(url, QQmlAbstractUrlInterceptor::QmlFile), url);
        AssetImageProvider provider(assets);
        if (provided && file == u"logos/logo.png") {
            QSize size;
            const QImage image = provider.requestImage(intercepted.path().mid(1), &size, QSize(264, 264));
            QCOMPARE(image.size(), QSize(264, 106));
            QCOMPARE(size, image.size());
        }
        if (file.startsWith(u".."))
            QVERIFY(provider.requestImage(file, nullptr, {}).isNull());
    }

    // Closing the window ends the event loop with exit code 0.
    void closingWindowExitsWithZero()
    {
        HostEngine engine(QStringLiteral(ORVANE_DATA_DIR), {});
        QVERIFY(engine.begin());
        HostWindow window(engine);
        QVERIFY(window.open());
        QTimer::singleShot(50, &window, &QWindow::close);
        QCOMPARE(QGuiApplication::exec(), 0);
    }

    // The program loads its native plugins at run time: the real library
    // registers all seven, reachable through their interfaces (the library
    // is loaded into a symbol scope of its own); a missing or foreign
    // library registers nothing and says why.
    void nativePluginsRegister_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<int>("registered");
        const QString programDir = QFileInfo(QStringLiteral(ORVANE_PROGRAM)).absolutePath();
        QTest::newRow("program's plugins") << nativePluginsLibraryPath(programDir) << 7;
        QTest::newRow("missing") << QStringLiteral("/nonexistent/liborvane_native.so") << 0;
        QTest::newRow("not the plugins' library") << moduleLibraryPath(QStringLiteral(ORVANE_DATA_DIR)) << 0;
    }

    void nativePluginsRegister()
    {
        QFETCH(QString, library);
        QFETCH(int, registered);
        auto &registry = PluginRegistry::instance();
        registry.clear();
        if (!registered)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("native plugins"));
        QCOMPARE(registerNativePlugins(library, registry), registered > 0);
        QCOMPARE(registry.registrarNames().size(), registered);
        QCOMPARE(registry.get<SecureStorage>() != nullptr, registered > 0);
        QCOMPARE(registry.get<WebRtc>() != nullptr, registered > 0);
        if (registered) {
            // The media plugins' library is loaded on their first use, not
            // with the rest.
            QVERIFY(!mapsMediaLibrary());
            registry.get<WebRtc>()->isAvailable();
            QVERIFY(mapsMediaLibrary());
        }
        registry.clear();
    }

    // The program itself, started from a folder without data/, exits with 1.
    void programExitsWithOneWithoutModule()
    {
        QTemporaryDir dir;
        const QString program = dir.filePath(QStringLiteral("Orvane"));
        QVERIFY(QFile::copy(QStringLiteral(ORVANE_PROGRAM), program));
        QFile::setPermissions(program, QFile::permissions(program) | QFileDevice::ExeUser);
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("QML_IMPORT_PATH");
        env.remove("QML2_IMPORT_PATH");
        process.setProcessEnvironment(env);
        process.start(program, {});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
    }

    // A logout's or a shutdown's signal ends the program as closing its
    // window does: a clean exit with code 0, the cache box closed (its
    // write-ahead log folded back and removed) and no temporary file or
    // folder of the program left behind. Killed by the signal's default
    // action, the program left the log and its private folders.
    void terminationSignalEndsTheProgramAsClosingItsWindow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationSignalEndsTheProgramAsClosingItsWindow()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        QTemporaryDir temporary;
        QTemporaryDir runtime;  // the toolkit's own, not the program's
        const QString box = home.filePath(QStringLiteral("Documents/orvane_cache_box.sqlite"));
        QProcess process;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", home.path());
        env.insert("TMPDIR", temporary.path());
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(ORVANE_PROGRAM), {});
        QVERIFY(process.waitForStarted(10000));
        // Up once its cache box is open, with the log of its first writes.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(box + QStringLiteral("-wal")), 30000);
        QTest::qWait(500);
        QCOMPARE(::kill(pid_t(process.processId()), signal), 0);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(QFileInfo::exists(box));
        QVERIFY(!QFileInfo::exists(box + QStringLiteral("-wal")));
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(TestHost)
#include "tst_host.moc"
