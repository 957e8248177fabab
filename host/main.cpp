// Entry of the program: prepares the platform, registers the native plugins,
// opens the window with the application inside and runs the event loop.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickStyle>

#include "command_line.h"
#include "host_window.h"
#include "module_prefetch.h"
#include "plugin_registry.h"
#include "register_plugins.h"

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

    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    registerPlugins(PluginRegistry::instance());

    const QString dataDir = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    // The module's code loads while the window below is created.
    const ModulePrefetch prefetch(moduleLibraryPath(dataDir));
    HostWindow window(dataDir, arguments);
    if (!window.open())
        return 1;
#ifdef _WIN32
    win32::styleWindow(reinterpret_cast<void *>(window.winId()));
#endif
    const int code = application.exec();
#ifdef _WIN32
    win32::uninitializeCom();
#endif
    return code;
}
