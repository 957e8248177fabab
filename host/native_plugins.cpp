#include "native_plugins.h"

#include <QDebug>
#include <QLibrary>

QString nativePluginsLibraryPath(const QString &programDir)
{
    return programDir + QStringLiteral("/plugins/") + QStringLiteral(ORVANE_NATIVE_LIBRARY);
}

bool registerNativePlugins(const QString &path, PluginRegistry &registry)
{
    QLibrary library(path);
    if (!library.load()) {
        qWarning().noquote() << "the native plugins cannot be loaded:" << library.errorString();
        return false;
    }
    using Register = void (*)(PluginRegistry *);
    const auto registerAll = reinterpret_cast<Register>(library.resolve("orvane_register_native_plugins"));
    if (!registerAll) {
        qWarning().noquote() << "the native plugins' library has no registration:" << library.errorString();
        return false;
    }
    registerAll(&registry);
    return true;
}
