// Entry of the program: prepares the platform, registers the native plugins,
// starts the UI engine, opens the window with the application inside and runs
// the event loop until the window closes or a termination signal comes.
#include <QGuiApplication>
#include <QQuickStyle>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "command_line.h"
#include "heap_policy.h"
#include "host_engine.h"
#include "host_window.h"
#include "library_prefetch.h"
#include "native_plugins.h"
#include "plugin_registry.h"
#include "software_rendering.h"
#include "termination_signals.h"

#ifdef _WIN32
#include "win32/win32_host.h"
#endif

int main(int argc, char **argv)
{
#ifdef _WIN32
    win32::prepareConsole();
    win32::initializeCom();
#endif
    // Read before the toolkit sees argv (it removes the options it knows).
    QStringList arguments;
    for (const auto &argument : getCommandLineArguments(argc, argv))
        arguments.append(QString::fromStdString(argument));

    // The native plugins, the module's code and the font configuration load
    // while the toolkit connects to the display.
    // The first thread the toolkit meets is its main thread: this one,
    // before the prefetch threads below (a QLibrary they make is the
    // toolkit's object) can be taken for it and the application refuses to
    // run its events here.
    QThread::currentThread();
    const QString programDir = programDirectory();
    const QString dataDir = programDir + QStringLiteral("/data");
    const QString nativePlugins = nativePluginsLibraryPath(programDir);
    const LibraryPrefetch prefetch({nativePlugins, moduleLibraryPath(dataDir)});
    const FontConfigPrefetch fonts;

    // The scene graph's texture atlas is as large as the window rounded up to
    // powers of two (2048 x 1024, 8 MB, for the window at 1366 x 768) and is
    // made whole with the first image drawn; the images the program draws
    // there are the logos (drawn at 90 to 132 px), the avatar and a QR code,
    // which a 512 x 256 atlas (512 kB) holds; an image that does not fit in
    // it is drawn from a texture of its own. What the environment sets is
    // kept.
    if (!qEnvironmentVariableIsSet("QSG_ATLAS_WIDTH") && !qEnvironmentVariableIsSet("QSG_ATLAS_HEIGHT")) {
        qputenv("QSG_ATLAS_WIDTH", "512");
        qputenv("QSG_ATLAS_HEIGHT", "256");
    }

    QGuiApplication application(argc, argv);
    // From here on a logout's or a shutdown's signal ends the program as
    // closing its window does.
    const TerminationSignals termination;
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Its load finds the prefetched library, or waits for the prefetch's
    // load to end (the dynamic loader runs one load at a time).
    registerNativePlugins(nativePlugins, PluginRegistry::instance());

    // The engine and the window live in here, so that what their teardown
    // hands to deleteLater is deleted below.
    const auto run = [&]() -> int {
        // The engine first: RootApp compiles while the window is created.
        HostEngine engine(dataDir, arguments);
        if (!engine.begin())
            return 1;
        // Here, after the module has loaded: the check loads the graphics
        // driver, which would wait for the prefetch's loads to end.
        unthrottleSoftwareRendering();
        HostWindow window(engine);
        if (!window.open())
            return 1;
        // Every window, a dialog's too: the event loop returns, and the program
        // is taken down as after the last window closed. Not before the window
        // is open: its waits run events, and a quit would end them early.
        const auto quit = [] {
            for (QWindow *open : QGuiApplication::topLevelWindows())
                open->close();
            QCoreApplication::quit();
        };
        QObject::connect(&termination, &TerminationSignals::received, &application, quit);
        // A signal that came while the window was opening.
        if (termination.wasReceived())
            QTimer::singleShot(0, &application, quit);
        // The steady state's allocator policy, once start-up has drawn its first
        // frame under the default one.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &application, &applyHeapPolicy,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
#ifdef _WIN32
        win32::styleWindow(reinterpret_cast<void *>(window.winId()));
#endif
        return application.exec();
    };
    const int code = run();
    // No event loop runs any more to delete what the teardown of the window
    // and the engine handed to deleteLater (the voice scribe's client with
    // its private recordings folder): it is deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
#ifdef _WIN32
    win32::uninitializeCom();
#endif
    return code;
}
