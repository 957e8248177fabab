// Loads the program's own libraries (the native plugins, then the application
// module's backing library) on a thread of its own while the main thread
// starts the toolkit (its connection to the display and the platform plugin
// take tens of milliseconds); their mapping, relocation and static set-up
// would otherwise come after that, on the path to the first frame with
// content. Who uses a library later finds it already loaded. A library that
// cannot be loaded here is left to its user, which reports it.
#pragma once

#include <QString>
#include <QStringList>
#include <thread>

// The folder of the running program, known before the toolkit starts (the
// folder QCoreApplication::applicationDirPath reports once it has).
QString programDirectory();

// The application module's backing library inside the project folder
// `dataDir` (the library the module's plugin links).
QString moduleLibraryPath(const QString &dataDir);

class LibraryPrefetch
{
public:
    // Loads `libraryPaths` in their order.
    explicit LibraryPrefetch(QStringList libraryPaths);
    // Waits for the loads to end.
    ~LibraryPrefetch();

    LibraryPrefetch(const LibraryPrefetch &) = delete;
    LibraryPrefetch &operator=(const LibraryPrefetch &) = delete;

private:
    std::thread m_thread;
};

// Reads the system's font configuration (fontconfig's configuration files
// and font caches) on a thread of its own while the toolkit starts: the
// toolkit's font database begins with the same call, which then finds it
// done instead of parsing it on the path to the first frame. Where the
// toolkit does not use fontconfig, it does nothing.
class FontConfigPrefetch
{
public:
    FontConfigPrefetch();
    // Waits for the read to end.
    ~FontConfigPrefetch();

    FontConfigPrefetch(const FontConfigPrefetch &) = delete;
    FontConfigPrefetch &operator=(const FontConfigPrefetch &) = delete;

private:
    std::thread m_thread;
};
