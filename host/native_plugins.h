// The native plugins (secure storage, connectivity, URL launching) live in a
// library of their own that the program loads at run time rather than links:
// its dependencies then stay out of the program's global symbol scope, which
// every library loaded later would otherwise search. The media plugins
// (sound, the microphone, WebRTC) are in a second library beside it, which
// the first one loads on the first use of one of them.
#pragma once

#include <QString>

class PluginRegistry;

// The native plugins' library in the program's folder `programDir`.
QString nativePluginsLibraryPath(const QString &programDir);

// The media plugins' library beside the native plugins' library at
// `nativePluginsPath`.
QString mediaPluginsLibraryPath(const QString &nativePluginsPath);

// Loads the library at `path` and registers its plugins with `registry`.
// False (with the reason logged) when it cannot be loaded or is not the
// plugins' library; the program then runs without them and start-up reports
// the missing secure storage.
bool registerNativePlugins(const QString &path, PluginRegistry &registry);
