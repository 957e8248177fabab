// The on-disk box store: values survive a reopen, order is kept, writes are
// all-or-nothing, a damaged or newer box is refused, never replaced, and an
// emptied box keeps no byte of what it held.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include <sqlite3.h>

#include "failing_disk.h"
#include "net/box_background_writer.h"
#include "net/box_store.h"

// Exercises the box store from outside: a test writes through a store in a temporary folder of its
// own, then judges the result through a second store, a bare SQLite connection or the raw bytes of
// the files. A store kept in an inner block is closed when the block ends, so what is read
// afterwards comes from disk. Functions ending in _data supply the rows for the test of the same
// name, with enums passed as int. The failing disk is switched through static calls, so its fault
// has to be set back to none before the healthy steps.
class TestBoxStore : public QObject
{
    Q_OBJECT
private slots:
    void valuesSurviveAReopen()
    {
        QTemporaryDir dir;
        {
            BoxStore store(dir.filePath("Documents"));
            Box &box = store.openBox("orvane_cache_box");
            QVERIFY(box.isEmpty());
            box.put("orvane_app_locale", "en");
            // One array holding one object. The fee is written 12.0 so that a whole-numbered real
            // turning into an integer on the way to disk would show below.
            box.put("live_queue_cache", Json::array({{{"id", 7}, {"fee", 12.0}, {"name", "سارة"}}}));
            // The null is a stored value: "b" counts as a key and is listed after the reopen.
            box.putAll({{"a", 1}, {"b", nullptr}});
            box.put("a", 2);  // keeps its place
        }
        BoxStore store(dir.filePath("Documents"));
        Box &box = store.openBox("orvane_cache_box");
        // Order is that of first insertion. "a" was put again after "b" existed, yet stays third.
        QCOMPARE(box.keys(), QStringList({"orvane_app_locale", "live_queue_cache", "a", "b"}));
        QVERIFY(box.get("orvane_app_locale").value() == Json("en"));
        const Json queue = box.get("live_queue_cache").value();
        QCOMPARE(queue[0]["name"].get<std::string>(), std::string("سارة"));
        QVERIFY(queue[0]["fee"].is_number_float());
        QVERIFY(queue[0]["id"].is_number_integer());
        QVERIFY(box.get("a").value() == Json(2));
        // An absent key gives nullopt, which stays distinct from a stored JSON null.
        QVERIFY(box.get("missing") == std::nullopt);
        box.removeAll({"a", "b"});
        QCOMPARE(box.size(), 2);
        box.clear();
        QVERIFY(box.isEmpty());
    }

    // A reply's own text is kept as sent (reals stay reals); text that is
    // not one JSON value is refused and the stored value stays.
    void jsonTextIsStoredAsSentOrRefused()
    {
        QTemporaryDir dir;
        BoxStore store(dir.path());
        Box &box = store.openBox("orvane_cache_box");
        box.putJsonText("live_queue_cache", R"({"current":[{"id":7,"fee":12.0,"name":"سارة"}],"waiting":[]})");
        const Json kept = box.get("live_queue_cache").value();
        QVERIFY(kept["current"][0]["fee"].is_number_float());
        QCOMPARE(kept["current"][0]["name"].get<std::string>(), std::string("سارة"));
        // Three ways of not being one JSON value: cut off midway, two values in a row, and no text
        // at all.
        for (const QByteArray &bad : {QByteArray(R"({"current":[)"), QByteArray("{} {}"), QByteArray()})
            QVERIFY_THROWS_EXCEPTION(BoxError, box.putJsonText("live_queue_cache", bad));
        QVERIFY(box.get("live_queue_cache").value() == kept);
    }

    // The background writer: its own connection's writes are what the box
    // reads, a write put before a clear never lands after it, and what waits
    // when the writer ends is still written.
    void backgroundWriterStoresTheNewestUnlessCleared()
    {
        QTemporaryDir dir;
        BoxStore store(dir.path());
        Box &box = store.openBox("orvane_cache_box");
        QObject context;
        // Declared outside the writer's block because the callbacks hold a reference to it and may
        // run after the writer is gone.
        QList<bool> reports;
        {
            BoxBackgroundWriter writer(box);
            // The clear count goes along with the text, so the write can be turned down if a clear
            // happens in between.
            writer.put("live_queue_cache", R"({"waiting":[1]})", box.clearCount(), &context,
                       [&](bool stored) { reports.append(stored); });
            writer.waitForWrites();
            QVERIFY(box.get("live_queue_cache").value() == Json::parse(R"({"waiting":[1]})"));

            // This count goes stale at the clear below. The put that carries it is reported as
            // false and leaves no key, although it is queued after the clear.
            const quint64 beforeClear = box.clearCount();
            box.clear();
            writer.put("live_queue_cache", R"({"waiting":[2]})", beforeClear, &context,
                       [&](bool stored) { reports.append(stored); });
            // The count is current here, so it is the text alone that gets this put refused.
            writer.put("other", "not json", box.clearCount(), &context, [&](bool stored) { reports.append(stored); });
            writer.waitForWrites();
            QVERIFY(!box.containsKey("live_queue_cache"));
            QVERIFY(!box.containsKey("other"));
            // No wait follows, so only the end of the writer can bring this value to disk. The
            // empty callback adds nothing to the reports.
            writer.put("live_queue_cache", R"({"waiting":[3]})", box.clearCount(), &context, {});
        }
        // The writer's end writes what still waited.
        QVERIFY(box.get("live_queue_cache").value() == Json::parse(R"({"waiting":[3]})"));
        // Reports are delivered as events posted to the context, and no event loop runs here, so
        // they are handed over by hand. The expected order is that of the puts: stored, stale, not
        // JSON.
        QCoreApplication::sendPostedEvents(&context);
        QCOMPARE(reports, (QList<bool>{true, false, false}));
        // The same rule without the writer: one less than the current count stands for a count
        // taken before the clear.
        QVERIFY(!box.putJsonTextUnlessCleared("live_queue_cache", "{}", box.clearCount() - 1));
    }

    void addGivesIncreasingKeysNeverReused()
    {
        QTemporaryDir dir;
        BoxStore store(dir.path());
        Box &box = store.openBox("sync_queue_box");
        QCOMPARE(box.add("first"), qint64(0));
        QCOMPARE(box.add("second"), qint64(1));
        box.remove("1");
        // With "1" removed the highest key left is "0", so counting on from the stored keys would
        // hand out 1 again. The expected 2 shows that a removed key stays used up.
        QCOMPARE(box.add("third"), qint64(2));
        QCOMPARE(box.keys(), QStringList({"0", "2"}));
    }

    void openingTheSameBoxTwiceGivesOneBox()
    {
        QTemporaryDir dir;
        BoxStore store(dir.path());
        // Addresses are compared, not contents: both callers must hold the very same box.
        QCOMPARE(&store.openBox("x"), &store.openBox("x"));
        QVERIFY(store.isOpen("x"));
    }

    void refusesDamagedOrNewerFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");
        // 200 repeats of 40 bytes make 8000, far beyond SQLite's 100-byte header, so the file
        // can't pass for an empty, new database.
        QTest::newRow("not a database") << QByteArray("this is not a database at all, just text").repeated(200)
                                        << int(BoxError::Kind::corrupt);
        // Empty content is the sign for the test to make a real box itself and raise its version.
        QTest::newRow("newer version") << QByteArray() << int(BoxError::Kind::newerVersion);
    }
    void refusesDamagedOrNewerFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("orvane_cache_box.sqlite");
        if (content.isEmpty()) {
            {
                // The inner block closes the store before the stamp, because changing the journal
                // mode needs the file free of other connections.
                BoxStore store(dir.path());
                store.openBox("orvane_cache_box").put("k", 1);
            }
            stampVersion(path, 99);  // as if written by a newer layout
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const QByteArray before = readFile(path);
        BoxStore store(dir.path());
        try {
            // A plain try block instead of the throwing macro, since the kind of the error is
            // checked as well as its type.
            store.openBox("orvane_cache_box");
            QFAIL("a damaged box was opened");
        } catch (const BoxError &error) {
            QCOMPARE(int(error.kind()), kind);
        }
        QCOMPARE(readFile(path), before);  // nothing was replaced
    }

    void refusesNamesThatAreNotPlain()
    {
        QTemporaryDir dir;
        BoxStore store(dir.path());
        // Taken as a path, this name would put the file outside the store's folder.
        QVERIFY_THROWS_EXCEPTION(BoxError, store.openBox("../escape"));
    }

    void missingFolderIsCreated()
    {
        QTemporaryDir dir;
        BoxStore store(dir.filePath("a/b/Documents"));
        store.openBox("orvane_cache_box").put("k", "v");
        QVERIFY(QFile::exists(dir.filePath("a/b/Documents/orvane_cache_box.sqlite")));
    }

    // In a box with a rollback journal a write reported as failed is not in
    // the box at the next start, whether the failing disk kept the bytes of
    // the write or failed every write after it; the box goes on working once
    // the disk does.
    void aWriteReportedAsFailedDoesNotComeBack_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("fsync of the log fails") << int(FailingDisk::Fault::logSync);
        QTest::newRow("fsync of the log fails, then every write") << int(FailingDisk::Fault::logSyncThenEveryWrite);
        QTest::newRow("disk full") << int(FailingDisk::Fault::everyWrite);
    }

    void aWriteReportedAsFailedDoesNotComeBack()
    {
        QFETCH(int, fault);
        // Installed before the store exists, so the box opens its file with the failing disk
        // already in place.
        FailingDisk::install();
        QTemporaryDir dir;
        BoxStore store(dir.filePath("live"));
        Box &box = store.openBox("sync_queue_box", Box::Journal::rollback);
        box.put("before", 1);
        FailingDisk::set(FailingDisk::Fault(fault));
        QVERIFY_THROWS_EXCEPTION(BoxError, box.put("failed", 2));
        // A second write during the fault has to fail too, and its generated key must not turn up
        // later either.
        QVERIFY_THROWS_EXCEPTION(BoxError, box.add(Json::object()));
        FailingDisk::set(FailingDisk::Fault::none);
        QCOMPARE(box.keys(), QStringList{"before"});

        // The copy is taken while the first store still has the box open, so no orderly close has
        // tidied the files. Opening it goes through what a start after a crash would.
        BoxStore next(FailingDisk::copyAsLeftByACrash(dir.filePath("live"), dir.filePath("next")));
        QCOMPARE(next.openBox("sync_queue_box", Box::Journal::rollback).keys(), QStringList{"before"});

        // The same box is used without a reopen. The last check finds "before" and "after" but
        // neither failed write.
        box.put("after", 3);
        BoxStore later(FailingDisk::copyAsLeftByACrash(dir.filePath("live"), dir.filePath("later")));
        QCOMPARE(later.openBox("sync_queue_box", Box::Journal::rollback).keys(), QStringList({"before", "after"}));
    }

    // Emptied, a box's files and logs hold no byte of its values, also when
    // an older build (which did not overwrite what it deleted) left pages of
    // deleted values in the file; the files are the user's alone.
    void clearLeavesNoByteOfTheValues_data()
    {
        QTest::addColumn<bool>("olderBuild");
        QTest::addColumn<int>("journal");
        QTest::newRow("write-ahead log") << false << int(Box::Journal::writeAhead);
        QTest::newRow("rollback journal") << false << int(Box::Journal::rollback);
        QTest::newRow("write-ahead log, left by an older build") << true << int(Box::Journal::writeAhead);
    }

    void clearLeavesNoByteOfTheValues()
    {
        QFETCH(bool, olderBuild);
        QFETCH(int, journal);
        QTemporaryDir dir;
        const QString folder = dir.filePath("Documents");
        // 3000 times 24 bytes is 72000 and 300 times 28 is 8400. Both exceed SQLite's default page
        // of 4096 bytes, so the values spill over several pages.
        const QByteArray earlier = QByteArray("Ahmed Ali +967711000111 ").repeated(3000);
        const QByteArray today = QByteArray("منى حسن +967733222444 ").repeated(300);
        if (olderBuild) {
            {
                // Opened once just to create the entries table that the SQL below fills.
                BoxStore store(folder);
                store.openBox("orvane_cache_box");
            }
            sqlite3 *db = nullptr;
            sqlite3_open(QFile::encodeName(folder + "/orvane_cache_box.sqlite").constData(), &db);
            // With secure_delete off the deleted row's bytes stay in the freed pages, and the
            // truncating checkpoint moves them from the log into the main file.
            const QByteArray sql = "PRAGMA secure_delete=OFF; INSERT INTO entries(key, value) VALUES('old', '\""
                + earlier + "\"'); DELETE FROM entries; PRAGMA wal_checkpoint(TRUNCATE);";
            QCOMPARE(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
            // Proves the leftovers are really there; without them the search after the clear would
            // pass for nothing.
            QVERIFY(readFile(folder + "/orvane_cache_box.sqlite").contains(earlier.left(24)));
        }
        BoxStore store(folder);
        Box &box = store.openBox("orvane_cache_box", Box::Journal(journal));
        box.put("live_queue_cache", QString::fromUtf8(today).toStdString());
        box.put("doctors_cache", QString::fromUtf8(today).toStdString());
        // Replacing a long value frees its pages as well, so overwriting is covered along with
        // clearing.
        box.put("live_queue_cache", "replaced");
        box.clear();
        // Listed while the box is still open, so logs lying beside the database are searched too.
        const QStringList files = QDir(folder).entryList(QDir::Files);
        QVERIFY(files.contains("orvane_cache_box.sqlite"));
        for (const QString &name : files) {
            const QByteArray bytes = readFile(QDir(folder).filePath(name));
            QVERIFY2(!bytes.contains(earlier.left(24)) && !bytes.contains(today.left(24)), qPrintable(name));
            // In Qt's flags 0x0077 covers group and others. A file with mode 0644 gives 0x0044 and
            // fails, one with 0600 gives 0.
            QCOMPARE(QFile::permissions(QDir(folder).filePath(name)) & 0x0077, QFile::Permissions());
        }
        QCOMPARE(QFile::permissions(folder) & 0x0077, QFile::Permissions());
    }

    void reopenKeepsTheValues()
    {
        QTemporaryDir dir;
        BoxStore store(dir.path());
        Box &box = store.openBox("sync_queue_box");
        box.put("a", 1);
        // The reference stays usable across the reopen, and the next put goes behind the earlier
        // key.
        box.reopen();
        box.put("b", 2);
        QCOMPARE(box.keys(), QStringList({"a", "b"}));
    }

    // The mark that tells a reader whether to read again: reads leave it,
    // every write changes it, whichever connection (here one of another
    // program, a bare SQLite connection) commits it.
    void theContentMarkChangesWithEveryWrite_data()
    {
        QTest::addColumn<int>("journal");
        QTest::newRow("rollback journal") << int(Box::Journal::rollback);
        QTest::newRow("write-ahead log") << int(Box::Journal::writeAhead);
    }
    void theContentMarkChangesWithEveryWrite()
    {
        QFETCH(int, journal);
        QTemporaryDir dir;
        BoxStore store(dir.path());
        Box &box = store.openBox("sync_queue_box", Box::Journal(journal));
        box.put("a", 1);
        Box::ContentMark mark = box.contentMark();
        [[maybe_unused]] const auto read = box.readAll();
        QVERIFY(box.get("a") && box.size() == 1);
        QVERIFY(box.contentMark() == mark);

        // Runs one write and returns an empty text if the mark moved, else a message. QVERIFY
        // would only leave the lambda, so the check is made by the caller.
        const auto changes = [&](const char *what, const std::function<void()> &write) {
            write();
            const Box::ContentMark after = box.contentMark();
            if (after == mark)
                return QByteArray(what) + " left the mark";
            // Moves the mark forward, so a step is compared with the one just before it.
            mark = after;
            return QByteArray();
        };
        const std::unique_ptr<Box> second = box.openSecondConnection();
        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(dir.filePath("sync_queue_box.sqlite").toUtf8().constData(), &other), SQLITE_OK);
        // Waits up to ten seconds for a lock instead of giving up at once; an insert lost to a
        // busy file would leave the mark as it was.
        sqlite3_busy_timeout(other, 10000);
        // The order matters: removes need the key put before them, and "e" gives the last emptying
        // something to delete. A reopen must change the mark too, although it writes no value.
        for (const auto &[what, write] : std::vector<std::pair<const char *, std::function<void()>>>{
                 {"a put", [&] { box.put("b", 2); }},
                 {"a remove", [&] { box.remove("b"); }},
                 {"a put through a second connection", [&] { second->put("c", 3); }},
                 {"another program's insert",
                  [&] {
                      sqlite3_exec(other, "INSERT INTO entries(key, value) VALUES('d', '4')", nullptr, nullptr,
                                   nullptr);
                  }},
                 {"another program's delete",
                  [&] { sqlite3_exec(other, "DELETE FROM entries WHERE key = 'd'", nullptr, nullptr, nullptr); }},
                 {"an emptying through the second connection", [&] { second->clear(); }},
                 {"a put after it", [&] { box.put("e", 5); }},
                 {"an emptying", [&] { box.clear(); }},
                 {"a reopen", [&] { box.reopen(); }}}) {
            const QByteArray failure = changes(what, write);
            QVERIFY2(failure.isEmpty(), failure.constData());
        }
        sqlite3_close(other);
        // A write of this connection leaves no trace of another one.
        const Box::ContentMark before = box.contentMark();
        box.put("f", 6);
        QVERIFY(before.followedOnlyByThisConnection(box.contentMark()));
        second->put("g", 7);
        // "f" and "g" both came after the earlier mark; one write by another connection is enough
        // to make the answer false.
        QVERIFY(!before.followedOnlyByThisConnection(box.contentMark()));
    }

private:
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void stampVersion(const QString &path, int version);
};

void TestBoxStore::stampVersion(const QString &path, int version)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    const QByteArray sql = "PRAGMA journal_mode=DELETE; PRAGMA user_version = " + QByteArray::number(version);
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

QTEST_GUILESS_MAIN(TestBoxStore)
#include "tst_box_store.moc"
