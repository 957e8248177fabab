// The entry point of the native plugins' library. The program loads this
// library at run time, beside the toolkit's start (see the host), instead of
// linking it: its dependencies (the keyring's bus) then stay out of the
// program's global symbol scope, which every library loaded later (the
// graphics driver first) would otherwise search symbol by symbol. The media
// plugins are proxies of a second library, loaded on their first use
// (lazy_media_plugins.h).
#include <QtGlobal>

#include "lazy_media_plugins.h"

extern "C" Q_DECL_EXPORT void orvane_register_native_plugins(PluginRegistry *registry, const QString *mediaLibraryPath)
{
    registerPluginsWithLazyMedia(*registry, *mediaLibraryPath);
}
