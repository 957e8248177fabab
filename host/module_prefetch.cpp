#include "module_prefetch.h"

#include <QLibrary>

QString moduleLibraryPath(const QString &dataDir)
{
    return dataDir + QStringLiteral("/app/") + QStringLiteral(ORVANE_MODULE_LIBRARY);
}

ModulePrefetch::ModulePrefetch(QString libraryPath)
    : m_thread([path = std::move(libraryPath)] {
          // Loaded for the rest of the process: the engine's import takes
          // its own reference, and nothing unloads it.
          QLibrary library(path);
          library.load();
      })
{
}

ModulePrefetch::~ModulePrefetch()
{
    m_thread.join();
}
