#include "failing_disk.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>

#include <sqlite3.h>

namespace FailingDisk {
namespace {

std::atomic<Fault> current{Fault::none};
std::atomic<int> strikesLeft{-1};
// Calls the fault applies to that still go through before it strikes.
std::atomic<int> passesLeft{0};
// Set by the first strike of logSyncThenEveryWrite.
std::atomic<bool> gaveUp{false};
std::atomic<int> opensToFail{0};
std::atomic<int> openErrno{0};
std::atomic<bool> losesUnsynced{false};
sqlite3_syscall_ptr realOpen = nullptr;
sqlite3_vfs *real = nullptr;
sqlite3_vfs wrapper;
sqlite3_io_methods methods;

// While losesUnsynced: for each file written to since its last good fsync,
// what it held then. Kept by path, since SQLite opens a rollback journal
// anew for each transaction.
std::mutex unsyncedMutex;
std::map<std::string, QByteArray> syncedContent;

// A file of the wrapper: our methods in front, the real file after them.
struct File {
    sqlite3_file base;
    bool isLog;
    const char *path;  // SQLite keeps the name until the file is closed; none for a temporary file
    sqlite3_file *realFile() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};

File *fileOf(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file);
}

// Whether this call fails: the fault applies to it, its passes are used up
// and it has strikes left.
bool strikes(bool applies)
{
    if (!applies)
        return false;
    for (int left = passesLeft; left > 0;)
        if (passesLeft.compare_exchange_weak(left, left - 1))
            return false;
    if (strikesLeft == 0)
        return false;
    if (strikesLeft > 0)
        --strikesLeft;
    return true;
}

// Whether every write fails now.
bool everyWriteFails()
{
    return current == Fault::everyWrite || (current == Fault::logSyncThenEveryWrite && gaveUp);
}

QByteArray contentOf(sqlite3_file *file)
{
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK || size <= 0)
        return {};
    QByteArray content(qsizetype(size), '\0');
    file->pMethods->xRead(file, content.data(), int(size), 0);
    return content;
}

// Before a change to the file: keeps what it held at its last good fsync,
// unless something was written since (then that is already kept).
void keepSyncedContent(File *file)
{
    if (!losesUnsynced || !file->path)
        return;
    std::lock_guard lock(unsyncedMutex);
    if (!syncedContent.count(file->path))
        syncedContent.emplace(file->path, contentOf(file->realFile()));
}

// After an fsync: a good one makes what was written durable; a failed one
// puts back what the file held at the last good one.
void settleSync(File *file, bool synced)
{
    if (!file->path)
        return;
    std::lock_guard lock(unsyncedMutex);
    const auto kept = syncedContent.find(file->path);
    if (kept == syncedContent.end())
        return;
    if (!synced) {
        sqlite3_file *realFile = file->realFile();
        realFile->pMethods->xTruncate(realFile, kept->second.size());
        if (!kept->second.isEmpty())
            realFile->pMethods->xWrite(realFile, kept->second.constData(), int(kept->second.size()), 0);
    }
    syncedContent.erase(kept);
}

int fileWrite(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
{
    if (strikes(everyWriteFails()))
        return SQLITE_FULL;
    keepSyncedContent(fileOf(file));
    return fileOf(file)->realFile()->pMethods->xWrite(fileOf(file)->realFile(), data, amount, offset);
}

int fileSync(sqlite3_file *file, int flags)
{
    const Fault fault = current;
    const bool logSyncFails = fileOf(file)->isLog && (fault == Fault::logSync || fault == Fault::logSyncThenEveryWrite);
    if (strikes(everyWriteFails() || logSyncFails)) {
        gaveUp = fault == Fault::logSyncThenEveryWrite;
        settleSync(fileOf(file), false);
        return SQLITE_IOERR_FSYNC;
    }
    const int code = fileOf(file)->realFile()->pMethods->xSync(fileOf(file)->realFile(), flags);
    settleSync(fileOf(file), code == SQLITE_OK);
    return code;
}

int fileTruncate(sqlite3_file *file, sqlite3_int64 size)
{
    if (strikes(everyWriteFails()))
        return SQLITE_IOERR_TRUNCATE;
    keepSyncedContent(fileOf(file));
    return fileOf(file)->realFile()->pMethods->xTruncate(fileOf(file)->realFile(), size);
}

int fileRead(sqlite3_file *file, void *data, int amount, sqlite3_int64 offset)
{
    if (!fileOf(file)->isLog && strikes(current == Fault::everyRead))
        return SQLITE_IOERR_READ;
    return fileOf(file)->realFile()->pMethods->xRead(fileOf(file)->realFile(), data, amount, offset);
}

// The remaining calls go straight to the real file.
#define FORWARD(name, signature, ...)                                                                                  \
    int name signature                                                                                                 \
    {                                                                                                                  \
        return fileOf(file)->realFile()->pMethods->x##name(fileOf(file)->realFile(), __VA_ARGS__);                     \
    }
int Close(sqlite3_file *file)
{
    return fileOf(file)->realFile()->pMethods->xClose(fileOf(file)->realFile());
}
FORWARD(FileSize, (sqlite3_file * file, sqlite3_int64 *size), size)
FORWARD(Lock, (sqlite3_file * file, int level), level)
FORWARD(Unlock, (sqlite3_file * file, int level), level)
FORWARD(CheckReservedLock, (sqlite3_file * file, int *out), out)
FORWARD(FileControl, (sqlite3_file * file, int op, void *arg), op, arg)
int SectorSize(sqlite3_file *file)
{
    return fileOf(file)->realFile()->pMethods->xSectorSize(fileOf(file)->realFile());
}
int DeviceCharacteristics(sqlite3_file *file)
{
    return fileOf(file)->realFile()->pMethods->xDeviceCharacteristics(fileOf(file)->realFile());
}
FORWARD(ShmMap, (sqlite3_file * file, int page, int size, int extend, void volatile **map), page, size, extend, map)
FORWARD(ShmLock, (sqlite3_file * file, int offset, int n, int flags), offset, n, flags)
void ShmBarrier(sqlite3_file *file)
{
    fileOf(file)->realFile()->pMethods->xShmBarrier(fileOf(file)->realFile());
}
FORWARD(ShmUnmap, (sqlite3_file * file, int deleteFlag), deleteFlag)
FORWARD(Fetch, (sqlite3_file * file, sqlite3_int64 offset, int amount, void **pp), offset, amount, pp)
FORWARD(Unfetch, (sqlite3_file * file, sqlite3_int64 offset, void *p), offset, p)
#undef FORWARD

int openFile(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    if (strikes(current == Fault::open))
        return SQLITE_CANTOPEN;
    File *wrapped = fileOf(file);
    std::memset(wrapped, 0, sizeof(File));
    const int code = real->xOpen(real, name, wrapped->realFile(), flags, outFlags);
    if (code != SQLITE_OK) {
        wrapped->base.pMethods = nullptr;
        return code;
    }
    wrapped->isLog = (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) != 0;
    wrapped->path = name;
    wrapped->base.pMethods = &methods;
    return SQLITE_OK;
}

// A deleted file's kept content is no longer the file's.
int deleteFile(sqlite3_vfs *, const char *name, int syncDir)
{
    {
        std::lock_guard lock(unsyncedMutex);
        syncedContent.erase(name);
    }
    return real->xDelete(real, name, syncDir);
}

// The system's open(2) as SQLite's file system calls it.
int failingOpen(const char *path, int flags, int mode)
{
    if ((flags & O_ACCMODE) != O_RDONLY && QByteArray(path).endsWith(".sqlite")) {
        for (int left = opensToFail; left > 0;)
            if (opensToFail.compare_exchange_weak(left, left - 1)) {
                errno = openErrno;
                return -1;
            }
    }
    return reinterpret_cast<int (*)(const char *, int, int)>(realOpen)(path, flags, mode);
}

}  // namespace

void install()
{
    if (real)
        return;
    real = sqlite3_vfs_find(nullptr);
    realOpen = real->xGetSystemCall(real, "open");
    real->xSetSystemCall(real, "open", reinterpret_cast<sqlite3_syscall_ptr>(failingOpen));
    wrapper = *real;
    wrapper.zName = "failing_disk";
    wrapper.szOsFile = int(sizeof(File)) + real->szOsFile;
    wrapper.xOpen = openFile;
    wrapper.xDelete = deleteFile;
    methods = {3,
               Close,
               fileRead,
               fileWrite,
               fileTruncate,
               fileSync,
               FileSize,
               Lock,
               Unlock,
               CheckReservedLock,
               FileControl,
               SectorSize,
               DeviceCharacteristics,
               ShmMap,
               ShmLock,
               ShmBarrier,
               ShmUnmap,
               Fetch,
               Unfetch};
    sqlite3_vfs_register(&wrapper, 1);
}

QString copyAsLeftByACrash(const QString &from, const QString &to, const QString &name)
{
    QDir().mkpath(to);
    for (const QString &suffix :
         {QStringLiteral(".sqlite"), QStringLiteral(".sqlite-wal"), QStringLiteral(".sqlite-journal")})
        QFile::copy(QDir(from).filePath(name + suffix), QDir(to).filePath(name + suffix));
    return to;
}

void set(Fault fault, int times, int after)
{
    strikesLeft = times;
    passesLeft = after;
    gaveUp = false;
    current = fault;
    if (fault == Fault::none)
        loseUnsyncedWrites(false);
}

void loseUnsyncedWrites(bool lose)
{
    losesUnsynced = lose;
    if (!lose) {
        std::lock_guard lock(unsyncedMutex);
        syncedContent.clear();
    }
}

void failOpensForWriting(int errorNumber, int times)
{
    openErrno = errorNumber;
    opensToFail = times;
}

}  // namespace FailingDisk
