// The on-disk key-value box store: named boxes of JSON values, one SQLite
// database file per box in the store's folder (the user's Documents folder in
// the application). Every write is durable (synchronous=FULL) before it
// returns. Keys are kept in insertion order. Failures throw BoxError. The
// files and a folder the store creates are readable by the user alone, and
// what a box deletes is overwritten (secure_delete).
//
// A box keeps a write-ahead log (readers go on while another connection
// writes) or a rollback journal. Only with the rollback journal is a write
// reported as failed never found again after a restart, whatever the failing
// disk did with its bytes: a failed commit leaves the journal that undoes it,
// while a write-ahead log keeps the failed commit's frames for recovery.
#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class BoxError : public std::runtime_error
{
public:
    enum class Kind { folder, open, corrupt, newerVersion, write, read };
    BoxError(Kind kind, const QString &what) : std::runtime_error(what.toStdString()), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

class Box
{
public:
    enum class Journal { writeAhead, rollback };

    ~Box();
    Box(const Box &) = delete;
    Box &operator=(const Box &) = delete;

    QString name() const { return m_name; }

    std::optional<Json> get(const QString &key) const;
    bool containsKey(const QString &key) const;
    // Keys and values in insertion order (a put of an existing key keeps its place).
    std::vector<std::pair<QString, Json>> readAll() const;
    QStringList keys() const;
    int size() const;
    bool isEmpty() const;

    void put(const QString &key, const Json &value);
    // Stores `jsonText`, one JSON value as received, under `key` as it is,
    // without building a tree of it (a 700 KB reply is kept in about a
    // millisecond). Text that is not one JSON value is refused with a
    // BoxError and the stored value stays.
    void putJsonText(const QString &key, const QByteArray &jsonText);
    // One transaction: all or nothing.
    void putAll(const std::vector<std::pair<QString, Json>> &entries);
    // Appends under a new integer key (one above the highest ever given) and
    // returns that key.
    qint64 add(const Json &value);
    void remove(const QString &key);
    void removeAll(const QStringList &keys);
    // Deletes every entry and leaves no page of them in the box's files: the
    // deleted pages are overwritten and the write-ahead log is emptied.
    void clear();
    // Closes the file and opens it again with the checks of a first open,
    // for a box left unusable by an I/O fault or whose page cache may no
    // longer match the file after a failed commit. When the new open fails,
    // the box keeps its old connection and this throws BoxError.
    void reopen();

    // A connection of its own to the same file, for another thread's writes:
    // in a write-ahead box this connection's reads go on while it writes.
    std::unique_ptr<Box> openSecondConnection() const;
    // How many times this box was emptied, through any of its connections.
    quint64 clearCount() const;

    // What this connection sees of the file's content: the mark changes with
    // every write committed to the file, through this connection or any
    // other (of this process or another), with an emptying and with a
    // reopen. An unchanged mark means an unchanged content; a changed one may
    // come with the same content (a write rolled back, a value put again).
    // A caller that keeps what it read tells by it whether to read again; it
    // costs one small query (SQLite's change counter), no read of the
    // entries.
    struct ContentMark {
        quint64 connection = 0;  // one number per connection ever opened in the process
        qint64 byOthers = 0;     // SQLite's data_version: commits of the other connections
        qint64 byThis = 0;       // rows this connection changed since it opened
        quint64 clears = 0;
        bool operator==(const ContentMark &) const = default;
        // Whether `after`, read right after one write of this connection,
        // shows no other change since this mark: the same connection, no
        // commit of another one, no emptying.
        bool followedOnlyByThisConnection(const ContentMark &after) const
        {
            return after.connection == connection && after.byOthers == byOthers && after.clears == clears;
        }
    };
    ContentMark contentMark() const;
    // putJsonText, unless the box was emptied since `clears` was read from
    // clearCount: checked and written in one transaction, so an emptying
    // cannot fall between the two. False when not written.
    bool putJsonTextUnlessCleared(const QString &key, const QByteArray &jsonText, quint64 clears);

private:
    friend class BoxStore;
    struct Db;
    Box(QString name, std::unique_ptr<Db> db);
    static std::unique_ptr<Db> openDb(const QString &name, const QString &path, Journal journal);
    static void checkJsonText(const QString &key, const QByteArray &jsonText);
    QString m_name;
    std::unique_ptr<Db> m_db;
};

class BoxStore
{
public:
    // `folder` is created when it is missing, readable by the user alone.
    explicit BoxStore(QString folder);
    ~BoxStore();

    // The user's Documents folder (created when missing by the constructor).
    static QString documentsFolder();

    QString folder() const { return m_folder; }
    // Opens (or returns the already open) box; the first open chooses its
    // journal. A corrupt file or one written by a newer version throws
    // BoxError instead of being replaced, and so does a file the system lets
    // this program only read (a disk that failed as it was opened).
    Box &openBox(const QString &name, Box::Journal journal = Box::Journal::writeAhead);
    bool isOpen(const QString &name) const;

private:
    QString m_folder;
    std::map<QString, std::unique_ptr<Box>> m_boxes;
};
