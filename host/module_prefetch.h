// Loads the application module's library on a thread of its own while the
// main thread creates the window. Creating the first window sets up the
// graphics, which keeps the main thread busy for tens of milliseconds; the
// module's library (mapping, relocation, its static set-up) would otherwise
// load only after that, on the path to the first frame with content. The
// engine's import later finds the library already loaded. A library that
// cannot be loaded here is left to the import, which reports it.
#pragma once

#include <QString>
#include <thread>

// The application module's backing library inside the project folder
// `dataDir` (the library the module's plugin links).
QString moduleLibraryPath(const QString &dataDir);

class ModulePrefetch
{
public:
    explicit ModulePrefetch(QString libraryPath);
    // Waits for the load to end.
    ~ModulePrefetch();

    ModulePrefetch(const ModulePrefetch &) = delete;
    ModulePrefetch &operator=(const ModulePrefetch &) = delete;

private:
    std::thread m_thread;
};
