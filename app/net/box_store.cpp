#include "box_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <simdjson.h>
#include <sqlite3.h>

#include "json_read.h"

namespace {
// The layout this build writes. A file stamped with a higher number was
// written by a newer build and is refused rather than misread.
constexpr int schemaVersion = 1;

QString sqliteMessage(sqlite3 *db)
{
    return QString::fromUtf8(db ? sqlite3_errmsg(db) : "out of memory");
}

bool isCorruption(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// A box's file and the logs SQLite keeps beside it are the user's alone,
// whatever the umask: the file is made before SQLite opens it (SQLite gives
// its logs the file's mode), and files an older build left are narrowed.
void keepToOwner(const QString &path)
{
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (QFile file(path); !file.exists() && file.open(QIODevice::ReadWrite | QIODevice::NewOnly, ownerOnly))
        file.close();
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        if (const QString each = path + QLatin1String(suffix); QFile::exists(each))
            QFile::setPermissions(each, ownerOnly);
}

// How many times a box is opened before a file that opens for reading only
// counts as a failed open.
constexpr int attemptsToOpenForWriting = 2;
}

// One open database with its prepared statements.
struct Box::Db {
    sqlite3 *handle = nullptr;
    QString path;
    Box::Journal journal = Box::Journal::writeAhead;
    // Shared by every connection to the file.
    std::shared_ptr<std::atomic<quint64>> clears = std::make_shared<std::atomic<quint64>>(0);
    // This connection's number in the process, for Box::ContentMark.
    quint64 serial = nextSerial();

    static quint64 nextSerial()
    {
        static std::atomic<quint64> last{0};
        return ++last;
    }

    ~Db()
    {
        if (handle)
            sqlite3_close_v2(handle);
    }

    [[noreturn]] void fail(BoxError::Kind kind, int code, const QString &what) const
    {
        if (isCorruption(code))
            kind = BoxError::Kind::corrupt;
        throw BoxError(kind, QStringLiteral("%1 (%2): %3").arg(what, path, sqliteMessage(handle)));
    }

    void exec(const char *sql, BoxError::Kind kind = BoxError::Kind::write) const
    {
        char *error = nullptr;
        const int code = sqlite3_exec(handle, sql, nullptr, nullptr, &error);
        sqlite3_free(error);
        if (code != SQLITE_OK)
            fail(kind, code, QString::fromUtf8(sql).section(' ', 0, 1));
    }

    // A statement that is finalised when it goes out of scope.
    struct Statement {
        const Db &db;
        sqlite3_stmt *stmt = nullptr;
        Statement(const Db &owner, const char *sql, BoxError::Kind kind) : db(owner)
        {
            const int code = sqlite3_prepare_v2(db.handle, sql, -1, &stmt, nullptr);
            if (code != SQLITE_OK)
                db.fail(kind, code, QStringLiteral("prepare"));
        }
        ~Statement() { sqlite3_finalize(stmt); }
        void bind(int index, const QString &text)
        {
            const QByteArray utf8 = text.toUtf8();
            sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        // UTF-8 bytes as they are (the caller checked them).
        void bindUtf8(int index, const QByteArray &utf8)
        {
            sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
        }
        void bind(int index, qint64 value) { sqlite3_bind_int64(stmt, index, value); }
        // True while rows come; throws on an error.
        bool step(BoxError::Kind kind)
        {
            const int code = sqlite3_step(stmt);
            if (code == SQLITE_ROW)
                return true;
            if (code == SQLITE_DONE)
                return false;
            db.fail(kind, code, QStringLiteral("step"));
        }
        QString text(int column) const
        {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                     sqlite3_column_bytes(stmt, column));
        }
        QByteArray bytes(int column) const
        {
            return QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                              sqlite3_column_bytes(stmt, column));
        }
        qint64 integer(int column) const { return sqlite3_column_int64(stmt, column); }
    };

    // Runs `work` inside one transaction: all of it is stored, or none.
    template <typename Work>
    void transaction(Work &&work) const
    {
        exec("BEGIN IMMEDIATE");
        try {
            work();
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    void putOne(const QString &key, const Json &value) const
    {
        putText(key, QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace)));
    }

    void putText(const QString &key, const QString &text) const { putUtf8(key, text.toUtf8()); }

    void putUtf8(const QString &key, const QByteArray &utf8) const
    {
        Statement put(*this,
                      "INSERT INTO entries(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                      BoxError::Kind::write);
        put.bind(1, key);
        put.bindUtf8(2, utf8);
        put.step(BoxError::Kind::write);
    }

    // Opens the file with the settings every connection uses. When the
    // system lets it be opened for reading only (a disk that failed as it was
    // opened), SQLite falls back to a connection that refuses every write:
    // that is opened again at once, and then counts as a failed open.
    void open(const QString &name)
    {
        keepToOwner(path);
        for (int attempt = 1;; ++attempt) {
            const int code =
                sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
            if (code != SQLITE_OK)
                fail(BoxError::Kind::open, code, QStringLiteral("cannot open box %1").arg(name));
            if (sqlite3_db_readonly(handle, "main") != 1)
                break;
            sqlite3_close_v2(handle);
            handle = nullptr;
            if (attempt == attemptsToOpenForWriting)
                throw BoxError(BoxError::Kind::open,
                               QStringLiteral("cannot open box %1 (%2) for writing").arg(name, path));
        }
        // A write of another connection (a large one may take a while on a
        // slow disk) is waited for, not failed.
        sqlite3_busy_timeout(handle, 10000);
        exec("PRAGMA synchronous=FULL", BoxError::Kind::open);
        exec("PRAGMA secure_delete=ON", BoxError::Kind::open);
    }

    // The rollback journal is per connection; the write-ahead log stays set
    // in the file. A box that kept the other one before is moved over here.
    void useJournal() const
    {
        if (journal == Box::Journal::writeAhead) {
            exec("PRAGMA journal_mode=WAL", BoxError::Kind::open);
            return;
        }
        Statement set(*this, "PRAGMA journal_mode=TRUNCATE", BoxError::Kind::open);
        set.step(BoxError::Kind::open);
        if (set.text(0) != QStringLiteral("truncate"))
            throw BoxError(BoxError::Kind::open, QStringLiteral("box %1 keeps its %2 journal").arg(path, set.text(0)));
    }

    // Copies the write-ahead log into the file and cuts it to nothing, so
    // that the log holds no page of what was deleted; the reads of other
    // connections are waited for (the busy time-out). A rollback journal is
    // cut to nothing by every commit.
    void emptyLog() const
    {
        if (journal != Box::Journal::writeAhead)
            return;
        Statement checkpoint(*this, "PRAGMA wal_checkpoint(TRUNCATE)", BoxError::Kind::write);
        checkpoint.step(BoxError::Kind::write);
        if (checkpoint.integer(0) != 0)
            throw BoxError(BoxError::Kind::write, QStringLiteral("the log of %1 could not be emptied").arg(path));
    }

    void removeOne(const QString &key) const
    {
        Statement del(*this, "DELETE FROM entries WHERE key = ?1", BoxError::Kind::write);
        del.bind(1, key);
        del.step(BoxError::Kind::write);
    }
};

Box::Box(QString name, std::unique_ptr<Db> db) : m_name(std::move(name)), m_db(std::move(db)) {}

Box::~Box() = default;

std::optional<Json> Box::get(const QString &key) const
{
    Db::Statement read(*m_db, "SELECT value FROM entries WHERE key = ?1", BoxError::Kind::read);
    read.bind(1, key);
    if (!read.step(BoxError::Kind::read))
        return std::nullopt;
    return readJson(read.bytes(0));
}

bool Box::containsKey(const QString &key) const
{
    Db::Statement read(*m_db, "SELECT 1 FROM entries WHERE key = ?1", BoxError::Kind::read);
    read.bind(1, key);
    return read.step(BoxError::Kind::read);
}

std::vector<std::pair<QString, Json>> Box::readAll() const
{
    Db::Statement read(*m_db, "SELECT key, value FROM entries ORDER BY seq", BoxError::Kind::read);
    std::vector<std::pair<QString, Json>> entries;
    while (read.step(BoxError::Kind::read))
        // A value that is not valid JSON reads as a discarded value, so the
        // caller can see it and skip it instead of losing the whole box.
        entries.emplace_back(read.text(0), readJson(read.bytes(1)));
    return entries;
}

QStringList Box::keys() const
{
    Db::Statement read(*m_db, "SELECT key FROM entries ORDER BY seq", BoxError::Kind::read);
    QStringList keys;
    while (read.step(BoxError::Kind::read))
        keys.append(read.text(0));
    return keys;
}

int Box::size() const
{
    Db::Statement read(*m_db, "SELECT COUNT(*) FROM entries", BoxError::Kind::read);
    read.step(BoxError::Kind::read);
    return int(read.integer(0));
}

bool Box::isEmpty() const
{
    return size() == 0;
}

void Box::put(const QString &key, const Json &value)
{
    m_db->transaction([&] { m_db->putOne(key, value); });
}

void Box::checkJsonText(const QString &key, const QByteArray &jsonText)
{
    // The parse also checks the text is UTF-8, so its bytes are stored as they are.
    simdjson::dom::parser parser;
    simdjson::dom::element checked;
    if (parser.parse(jsonText.constData(), std::size_t(jsonText.size())).get(checked) != simdjson::SUCCESS)
        throw BoxError(BoxError::Kind::write, QStringLiteral("%1: the value to store is not JSON").arg(key));
}

void Box::putJsonText(const QString &key, const QByteArray &jsonText)
{
    checkJsonText(key, jsonText);
    m_db->transaction([&] { m_db->putUtf8(key, jsonText); });
}

bool Box::putJsonTextUnlessCleared(const QString &key, const QByteArray &jsonText, quint64 clears)
{
    checkJsonText(key, jsonText);
    bool written = false;
    m_db->transaction([&] {
        // clear() counts before it deletes, and its delete waits for this
        // transaction: a count still unchanged here means no emptying has
        // begun, and one that begins now deletes this write too.
        if (m_db->clears->load() != clears)
            return;
        m_db->putUtf8(key, jsonText);
        written = true;
    });
    return written;
}

std::unique_ptr<Box> Box::openSecondConnection() const
{
    auto db = std::make_unique<Db>();
    db->path = m_db->path;
    db->journal = m_db->journal;
    db->clears = m_db->clears;
    db->open(m_name);
    db->useJournal();
    return std::unique_ptr<Box>(new Box(m_name, std::move(db)));
}

quint64 Box::clearCount() const
{
    return m_db->clears->load();
}

Box::ContentMark Box::contentMark() const
{
    // data_version starts a read transaction: it sees the commits another
    // connection made since this one last read, whichever process made them.
    Db::Statement version(*m_db, "PRAGMA data_version", BoxError::Kind::read);
    version.step(BoxError::Kind::read);
    return ContentMark{m_db->serial, version.integer(0), qint64(sqlite3_total_changes64(m_db->handle)),
                       m_db->clears->load()};
}

void Box::putAll(const std::vector<std::pair<QString, Json>> &entries)
{
    m_db->transaction([&] {
        for (const auto &[key, value] : entries)
            m_db->putOne(key, value);
    });
}

qint64 Box::add(const Json &value)
{
    qint64 key = 0;
    m_db->transaction([&] {
        Db::Statement next(*m_db, "SELECT value FROM meta WHERE name = 'next_int_key'", BoxError::Kind::read);
        key = next.step(BoxError::Kind::read) ? next.integer(0) : 0;
        Db::Statement bump(*m_db,
                           "INSERT INTO meta(name, value) VALUES('next_int_key', ?1) "
                           "ON CONFLICT(name) DO UPDATE SET value = excluded.value",
                           BoxError::Kind::write);
        bump.bind(1, key + 1);
        bump.step(BoxError::Kind::write);
        m_db->putOne(QString::number(key), value);
    });
    return key;
}

void Box::remove(const QString &key)
{
    m_db->transaction([&] { m_db->removeOne(key); });
}

void Box::removeAll(const QStringList &keys)
{
    m_db->transaction([&] {
        for (const auto &key : keys)
            m_db->removeOne(key);
    });
}

void Box::clear()
{
    ++*m_db->clears;
    m_db->transaction([&] { m_db->exec("DELETE FROM entries"); });
    // Pages freed before deletes were overwritten (a file of an older
    // build) still hold what they held: the emptied box is written anew.
    m_db->exec("VACUUM");
    m_db->emptyLog();
}

void Box::reopen()
{
    // The new connection keeps the count of emptyings the other connections
    // to this file share.
    auto db = openDb(m_name, m_db->path, m_db->journal);
    db->clears = m_db->clears;
    m_db = std::move(db);
}

BoxStore::BoxStore(QString folder) : m_folder(std::move(folder))
{
    const bool missing = !m_folder.isEmpty() && !QFileInfo::exists(m_folder);
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        throw BoxError(BoxError::Kind::folder, QStringLiteral("cannot create the folder %1").arg(m_folder));
    // A folder that was there (the user's Documents) keeps its mode: the
    // boxes in it are the user's alone in any case.
    if (missing)
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

BoxStore::~BoxStore() = default;

QString BoxStore::documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

bool BoxStore::isOpen(const QString &name) const
{
    return m_boxes.count(name) > 0;
}

Box &BoxStore::openBox(const QString &name, Box::Journal journal)
{
    if (auto it = m_boxes.find(name); it != m_boxes.end())
        return *it->second;
    // Box names become file names: only plain identifiers are accepted.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainName.match(name).hasMatch())
        throw BoxError(BoxError::Kind::open, QStringLiteral("invalid box name %1").arg(name));

    auto box = std::unique_ptr<Box>(
        new Box(name, Box::openDb(name, QDir(m_folder).filePath(name.toLower() + QStringLiteral(".sqlite")), journal)));
    Box &ref = *box;
    m_boxes.emplace(name, std::move(box));
    return ref;
}

std::unique_ptr<Box::Db> Box::openDb(const QString &name, const QString &path, Journal journal)
{
    auto db = std::make_unique<Box::Db>();
    db->path = path;
    db->journal = journal;
    db->open(name);

    // The whole file is checked before anything is written to it, so a damaged
    // box is reported at start-up instead of being silently rebuilt.
    {
        // A read that fails (a hot journal that cannot be rolled back on a
        // failing disk) is a failed open, not damage.
        Box::Db::Statement check(*db, "PRAGMA quick_check", BoxError::Kind::open);
        check.step(BoxError::Kind::open);
        if (check.text(0) != QStringLiteral("ok"))
            throw BoxError(BoxError::Kind::corrupt,
                           QStringLiteral("box %1 is damaged (%2): %3").arg(name, db->path, check.text(0)));
    }
    int version = 0;
    {
        Box::Db::Statement read(*db, "PRAGMA user_version", BoxError::Kind::open);
        read.step(BoxError::Kind::open);
        version = int(read.integer(0));
    }
    if (version > schemaVersion)
        throw BoxError(
            BoxError::Kind::newerVersion,
            QStringLiteral("box %1 (%2) was written by a newer version (%3)").arg(name, db->path).arg(version));

    db->useJournal();
    if (version == 0) {
        db->transaction([&] {
            db->exec("CREATE TABLE IF NOT EXISTS entries ("
                     " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                     " key TEXT NOT NULL UNIQUE,"
                     " value TEXT NOT NULL)");
            db->exec("CREATE TABLE IF NOT EXISTS meta (name TEXT PRIMARY KEY, value INTEGER NOT NULL)");
            db->exec("PRAGMA user_version = 1");
        });
    }
    return db;
}
