/*
 * Builds the paths of both plugin libraries, loads the first and calls its entry point with the
 * registry and the path of the second, which is not loaded here.
 */
#include "native_plugins.h"

#include <QDebug>
#include <QFileInfo>
#include <QLibrary>

QString nativePluginsLibraryPath(const QString &programDir)
{
    return programDir + QStringLiteral("/plugins/") + QStringLiteral(ORVANE_NATIVE_LIBRARY);
}

QString mediaPluginsLibraryPath(const QString &nativePluginsPath)
{
    return QFileInfo(nativePluginsPath).absolutePath() + QLatin1Char('/') + QStringLiteral(ORVANE_MEDIA_LIBRARY);
}

bool registerNativePlugins(const QString &path, PluginRegistry &registry)
{
    // QLibrary's destructor does not unload, so the plugins' code stays mapped after this returns.
    QLibrary library(path);
    if (!library.load()) {
        qWarning().noquote() << "the native plugins cannot be loaded:" << library.errorString();
        return false;
    }
    using Register = void (*)(PluginRegistry *, const QString *);
    // The cast is unchecked: the exported function must keep exactly this signature.
    const auto registerAll = reinterpret_cast<Register>(library.resolve("orvane_register_native_plugins"));
    if (!registerAll) {
        qWarning().noquote() << "the native plugins' library has no registration:" << library.errorString();
        return false;
    }
    const QString media = mediaPluginsLibraryPath(path);
    registerAll(&registry, &media);
    return true;
}
