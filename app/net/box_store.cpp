#include "box_store.h"

#include <QDir>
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
}

// One open database with its prepared statements.
struct Box::Db {
    sqlite3 *handle = nullptr;
    QString path;
    // Shared by every connection to the file.
    std::shared_ptr<std::atomic<quint64>> clears = std::make_shared<std::atomic<quint64>>(0);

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
            overwriteFailedCommit();
            throw;
        }
    }

    // A commit whose fsync failed has left its frames, commit mark included,
    // in the write-ahead log: this connection no longer sees them, but the
    // next start would recover them, and a write reported as failed would
    // come back. The next transaction writes its frames over them, so one
    // small change (a count of failed writes) is committed at once, best
    // effort: if the disk still fails, its own frames, written over the
    // failed ones, hold nothing that matters.
    void overwriteFailedCommit() const
    {
        if (sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return;
        const int code = sqlite3_exec(handle,
                                      "INSERT INTO meta(name, value) VALUES('failed_writes', 1) "
                                      "ON CONFLICT(name) DO UPDATE SET value = value + 1",
                                      nullptr, nullptr, nullptr);
        if (code != SQLITE_OK || sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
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

    // Opens the file with the settings every connection uses.
    void open(const QString &name)
    {
        const int code = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (code != SQLITE_OK)
            fail(BoxError::Kind::open, code, QStringLiteral("cannot open box %1").arg(name));
        // A write of another connection (a large one may take a while on a
        // slow disk) is waited for, not failed.
        sqlite3_busy_timeout(handle, 10000);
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
    db->clears = m_db->clears;
    db->open(m_name);
    db->exec("PRAGMA synchronous=FULL", BoxError::Kind::open);
    return std::unique_ptr<Box>(new Box(m_name, std::move(db)));
}

quint64 Box::clearCount() const
{
    return m_db->clears->load();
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
}

void Box::reopen()
{
    // The new connection keeps the count of emptyings the other connections
    // to this file share.
    auto db = openDb(m_name, m_db->path);
    db->clears = m_db->clears;
    m_db = std::move(db);
}

BoxStore::BoxStore(QString folder) : m_folder(std::move(folder))
{
    if (m_folder.isEmpty() || !QDir().mkpath(m_folder))
        throw BoxError(BoxError::Kind::folder, QStringLiteral("cannot create the folder %1").arg(m_folder));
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

Box &BoxStore::openBox(const QString &name)
{
    if (auto it = m_boxes.find(name); it != m_boxes.end())
        return *it->second;
    // Box names become file names: only plain identifiers are accepted.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (!plainName.match(name).hasMatch())
        throw BoxError(BoxError::Kind::open, QStringLiteral("invalid box name %1").arg(name));

    auto box = std::unique_ptr<Box>(
        new Box(name, Box::openDb(name, QDir(m_folder).filePath(name.toLower() + QStringLiteral(".sqlite")))));
    Box &ref = *box;
    m_boxes.emplace(name, std::move(box));
    return ref;
}

std::unique_ptr<Box::Db> Box::openDb(const QString &name, const QString &path)
{
    auto db = std::make_unique<Box::Db>();
    db->path = path;
    db->open(name);

    // The whole file is checked before anything is written to it, so a damaged
    // box is reported at start-up instead of being silently rebuilt.
    {
        Box::Db::Statement check(*db, "PRAGMA quick_check", BoxError::Kind::corrupt);
        check.step(BoxError::Kind::corrupt);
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

    db->exec("PRAGMA journal_mode=WAL", BoxError::Kind::open);
    db->exec("PRAGMA synchronous=FULL", BoxError::Kind::open);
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
