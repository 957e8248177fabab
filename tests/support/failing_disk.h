// A disk that fails on request, for the tests of what a write does after an
// I/O fault: wraps SQLite's default file system and, while a fault is set,
// answers the chosen calls with an I/O error (EIO at fsync, ENOSPC at write,
// EIO at read) after they did or did not reach the file, as a failing disk
// does. A failed fsync can also lose what was written since the last good one,
// as a page cache dropped at EIO. It can also fail the system's open(2) of a
// database file, below SQLite, which then falls back to opening it for
// reading only.
#pragma once

#include <QString>

namespace FailingDisk {

enum class Fault {
    none,
    // The bytes reach the log (the write-ahead log or the rollback
    // journal), the fsync of the log fails.
    logSync,
    // The first fsync of the log fails as for logSync, and from then on
    // every write and every fsync fails: the disk gave up.
    logSyncThenEveryWrite,
    // Every write and every fsync fails; nothing reaches the files.
    everyWrite,
    // Opening any file fails.
    open,
    // Every read of a database file (not of its log) fails.
    everyRead,
};

// Puts the wrapper in front of the default file system (once per process).
void install();
// What the next start would find if the process died now: the files of box
// `name` in folder `from` (database and its log, as the disk holds them)
// copied to folder `to`, which is created. Gives `to`.
QString copyAsLeftByACrash(const QString &from, const QString &to,
                           const QString &name = QStringLiteral("sync_queue_box"));
// The fault for `times` calls it applies to (all of them for -1), once
// `after` such calls went through: set(Fault::logSync, 1, 2) fails the third
// fsync of the log from now on. Fault::none also ends loseUnsyncedWrites.
void set(Fault fault, int times = -1, int after = 0);
// While on, a file whose fsync fails is put back as it was at its last good
// fsync: what was written to it (or cut from it) since is lost, as when the
// system drops the pages an fsync could not write.
void loseUnsyncedWrites(bool lose);
// The next `times` open(2) calls that open a database file (`*.sqlite`) for
// writing fail with `errorNumber` (EIO, ENOSPC, EROFS), as on a failing disk;
// SQLite then opens the file for reading only.
void failOpensForWriting(int errorNumber, int times = 1);

}  // namespace FailingDisk
