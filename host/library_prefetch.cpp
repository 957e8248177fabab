#include "library_prefetch.h"

#include <QFileInfo>
#include <QLibrary>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef ORVANE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

QString programDirectory()
{
#ifdef _WIN32
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
    return QFileInfo(QString::fromWCharArray(path.data(), int(length))).absolutePath();
#else
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
#endif
}

QString moduleLibraryPath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/app/") + QStringLiteral(ORVANE_MODULE_LIBRARY);
}

LibraryPrefetch::LibraryPrefetch(QStringList libraryPaths)
    : m_thread([paths = std::move(libraryPaths)] {
          // Loaded for the rest of the process: each user takes its own
          // reference, and nothing unloads them.
          for (const QString &path : paths) {
              QLibrary library(path);
              library.load();
          }
      })
{
}

LibraryPrefetch::~LibraryPrefetch()
{
    m_thread.join();
}

FontConfigPrefetch::FontConfigPrefetch()
{
#ifdef ORVANE_FONTCONFIG
    // FcInit loads the configuration once per process; the toolkit's own
    // call later returns at once (or, still running, fontconfig keeps one).
    m_thread = std::thread([] { FcInit(); });
#endif
}

FontConfigPrefetch::~FontConfigPrefetch()
{
    if (m_thread.joinable())
        m_thread.join();
}
