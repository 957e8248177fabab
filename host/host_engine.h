// The UI engine of the program's window, started before the window exists.
// Creating the first window sets up the graphics, which keeps the main thread
// busy for tens of milliseconds; the engine loads the application module and
// the style modules first, so that RootApp compiles on the engine's loader
// thread meanwhile and the window's first frame can already draw it.
#pragma once

#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>
#include <memory>

#include "asset_images.h"

class HostEngine
{
public:
    // `dataDir` is the project folder `data`: the application module and the
    // assets. `arguments` become the engine's entry-point arguments.
    HostEngine(QString dataDir, QStringList arguments);

    HostEngine(const HostEngine &) = delete;
    HostEngine &operator=(const HostEngine &) = delete;

    // Loads the module (its types and resources, and with it start-up
    // storage: the cache box opens and the secure-storage read begins on the
    // keychain's own thread) and the style modules, then begins compiling
    // RootApp on the loader thread. False when the module cannot be loaded.
    bool begin();

    // RootApp's component once it has compiled, running the event loop while
    // it compiles; null (with the error logged) when it cannot compile or
    // begin() failed.
    QQmlComponent *compiledRoot();

    QQmlEngine *engine() const { return m_engine.get(); }

private:
    QString m_dataDir;
    QStringList m_arguments;
    // Declared before the engine: released after it.
    std::unique_ptr<AssetUrlInterceptor> m_assetUrls;
    std::unique_ptr<QQmlEngine> m_engine;
    // Declared after the engine: released before it.
    std::unique_ptr<QQmlComponent> m_root;
};
