// Record locks, kept in a small lock file beside each database file ("dogana.mdb.ldb") and
// written through a connection of their own in autocommit, so that a lock is seen by the other
// programs at once even while this program holds a write transaction on the database.
// Each workspace holds a byte of the lock file (an open-file lock, dropped by the system when the
// process dies, on every computer that shares the file); a row lock whose holder no longer holds
// its byte is stale and is taken over.
#include "platform/dao/dao_internal.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace dao::detail {

namespace {

const char* const kSchema = "PRAGMA synchronous=OFF; PRAGMA journal_mode=PERSIST; "
                            "CREATE TABLE IF NOT EXISTS locks(tbl TEXT NOT NULL, rid INTEGER NOT NULL, "
                            "usr TEXT, host TEXT, pid INTEGER, pstart INTEGER, ws INTEGER, slot INTEGER, "
                            "PRIMARY KEY(tbl, rid))";

// Open-file lock on [start, start+len): true when taken.
bool lockRange(int fd, off_t start, off_t len)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

void unlockRange(int fd, off_t start, off_t len)
{
    struct flock fl {};
    fl.l_type = F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    ::fcntl(fd, F_OFD_SETLK, &fl);
}

// True when another open file (of this or any program) holds a byte of the range.
bool rangeHeld(int fd, off_t start, off_t len)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        return true; // cannot tell: alive
    return fl.l_type != F_UNLCK;
}

// The columns of the lock table, in order, and their place in the primary key.
bool expectedShape(sqlite3* db)
{
    static const char* const names[] = {"tbl", "rid", "usr", "host", "pid", "pstart", "ws", "slot"};
    static const int pk[] = {1, 2, 0, 0, 0, 0, 0, 0};
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(locks)", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int n = 0;
    bool ok = true;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        ok = n < 8 && name && qstrcmp(name, names[n]) == 0 && sqlite3_column_int(st, 5) == pk[n];
        ++n;
    }
    sqlite3_finalize(st);
    return ok && n == 8;
}

enum class Holder { None, Me, Foreign, Stale };

} // namespace

// Start time of a process (clock ticks since boot), 0 when unknown.
qint64 processStart(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return 0;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is the state (field 3 of the line), the start time is field 22.
    if (fields.size() < 20)
        return 0;
    return fields.at(19).toLongLong();
}

bool processAlive(qint64 pid, qint64 start)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return true; // no /proc: trust the signal test
    const QByteArray stat = f.readAll();
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return true;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    if (!fields.isEmpty() && (fields.at(0) == "Z" || fields.at(0) == "X"))
        return false; // killed, not yet reaped
    if (start != 0 && fields.size() >= 20 && fields.at(19).toLongLong() != start)
        return false; // the number was given to another process
    return true;
}

LockFile::~LockFile()
{
    if (db_ && !mine_.empty())
        releaseMine();
    for (auto& [k, st] : stmts_)
        sqlite3_finalize(st);
    if (db_)
        sqlite3_close_v2(db_);
    if (fd_ >= 0)
        ::close(fd_);
}

namespace {

// Creates the lock file with the mode, owner and group of its database file (as SQLite does for
// its journals), so that every user who may write the database may lock its rows.
void createLike(const QString& lockPath, const QString& dbPath)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dbPath).constData(), &st) != 0)
        return;
    const mode_t mode = st.st_mode & 0777;
    const int fd = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return; // made meanwhile by another program, or not allowed: the open below says
    if (::fchmod(fd, mode) != 0) {
    }
    if (::fchown(fd, ::geteuid() == 0 ? st.st_uid : uid_t(-1), st.st_gid) != 0) {
    }
    ::close(fd);
}

} // namespace

// A lock file that cannot be read as one (garbage, a text file, a directory, a table of another
// shape) is moved aside when no live program holds a byte of it, and a new one is made.
bool LockFile::open(bool create)
{
    if (db_)
        return true;
    const QByteArray file = QFile::encodeName(path_);
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat st {};
        const bool exists = ::lstat(file.constData(), &st) == 0;
        if (!create && !exists)
            return false;
        if (exists && S_ISDIR(st.st_mode)) {
            moveAside(); // no program can hold a lock in a directory
            continue;
        }
        if (!exists)
            createLike(path_, path_.chopped(4));
        fd_ = ::open(file.constData(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0)
            break;
        slot_ = -1;
        for (int k = 0; k < kSlots && slot_ < 0; ++k)
            if (lockRange(fd_, kSlotBase + k, 1))
                slot_ = k;
        if (slot_ < 0)
            break;
        int rc = sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 10000);
            rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        }
        bool damaged = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        if (rc == SQLITE_OK) {
            damaged = !expectedShape(db_);
            if (!damaged) {
                // Rows left by a dead holder of this byte are stale.
                sqlite3_stmt* del = nullptr;
                rc = sqlite3_prepare_v2(db_, "DELETE FROM locks WHERE slot=?1", -1, &del, nullptr);
                if (rc == SQLITE_OK) {
                    sqlite3_bind_int(del, 1, slot_);
                    rc = sqlite3_step(del);
                }
                sqlite3_finalize(del);
                if (rc == SQLITE_DONE)
                    return true;
            }
        }
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!damaged)
            break;
        unlockRange(fd_, kSlotBase + slot_, 1);
        slot_ = -1;
        // Moved only while no other program holds a byte, and only if the name is still this file.
        struct stat mine {};
        const bool alone = lockRange(fd_, kSlotBase, kSlots);
        const bool same = alone && ::fstat(fd_, &mine) == 0 && ::stat(file.constData(), &st) == 0
                          && mine.st_ino == st.st_ino && mine.st_dev == st.st_dev;
        if (same)
            moveAside();
        ::close(fd_);
        fd_ = -1;
        if (!alone)
            raise(errDiskOrIo, QStringLiteral("Il file dei blocchi '%1' è danneggiato ed è in uso da un altro "
                                              "programma.")
                                   .arg(path_));
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    slot_ = -1;
    raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1'.").arg(path_));
}

void LockFile::moveAside()
{
    const QString aside = QStringLiteral("%1.%2.danneggiato").arg(path_).arg(QDateTime::currentMSecsSinceEpoch());
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) != 0)
        raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1'.").arg(path_));
    // Its journal must not be played back into the new file.
    const QByteArray journal = QFile::encodeName(path_ + QStringLiteral("-journal"));
    if (::access(journal.constData(), F_OK) == 0)
        ::rename(journal.constData(), QFile::encodeName(aside + QStringLiteral("-journal")).constData());
}

bool LockFile::holderAlive(const Owner& h) const
{
    return h.slot >= 0 && h.slot < kSlots && fd_ >= 0 && rangeHeld(fd_, kSlotBase + h.slot, 1);
}

sqlite3_stmt* LockFile::prep(const char* sql)
{
    auto it = stmts_.find(sql);
    if (it != stmts_.end())
        return it->second;
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        raiseSqlite(db_, rc);
    }
    stmts_.emplace(sql, st);
    return st;
}

namespace {

void bindText(sqlite3_stmt* st, int i, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void bindOwner(sqlite3_stmt* st, int first, const Owner& o)
{
    bindText(st, first, o.host);
    sqlite3_bind_int64(st, first + 1, o.pid);
    sqlite3_bind_int64(st, first + 2, o.start);
    sqlite3_bind_int64(st, first + 3, o.ws);
}

void bindSlot(sqlite3_stmt* st, int i, int slot)
{
    sqlite3_bind_int(st, i, slot);
}

QString text(sqlite3_stmt* st, int col)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
}

[[noreturn]] void lockedBy(const Owner& h)
{
    raise(errLocked, QStringLiteral("Impossibile aggiornare. Attualmente bloccato dall'utente user %1 on "
                                    "machine %2.")
                         .arg(h.user, h.host));
}

} // namespace

bool LockFile::heldByMe(const QString& table, qint64 rowid) const
{
    return mine_.count({table, rowid}) != 0;
}

bool LockFile::foreignHolder(const QString& table, qint64 rowid, Owner& h, bool takeOver)
{
    Holder kind = Holder::None;
    {
        sqlite3_stmt* st = prep("SELECT usr, host, pid, pstart, ws, slot FROM locks WHERE tbl=?1 AND rid=?2");
        StmtUse use(st);
        bindText(st, 1, table);
        sqlite3_bind_int64(st, 2, rowid);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            h.user = text(st, 0);
            h.host = text(st, 1);
            h.pid = sqlite3_column_int64(st, 2);
            h.start = sqlite3_column_int64(st, 3);
            h.ws = sqlite3_column_int64(st, 4);
            h.slot = sqlite3_column_type(st, 5) == SQLITE_NULL ? -1 : sqlite3_column_int(st, 5);
            if (h.host == me_.host && h.pid == me_.pid && h.start == me_.start && h.ws == me_.ws)
                kind = Holder::Me;
            else
                kind = holderAlive(h) ? Holder::Foreign : Holder::Stale;
        } else if (rc != SQLITE_DONE) {
            raiseSqlite(db_, rc);
        }
    }
    if (kind == Holder::Foreign)
        return true;
    if (kind == Holder::Stale && takeOver) {
        sqlite3_stmt* up = prep("UPDATE locks SET usr=?1, host=?2, pid=?3, pstart=?4, ws=?5, slot=?12 WHERE "
                                "tbl=?6 AND rid=?7 AND host=?8 AND pid=?9 AND pstart=?10 AND ws=?11");
        StmtUse use(up);
        bindText(up, 1, me_.user);
        bindOwner(up, 2, me_);
        bindText(up, 6, table);
        sqlite3_bind_int64(up, 7, rowid);
        bindOwner(up, 8, h);
        bindSlot(up, 12, slot_);
        const int rc = sqlite3_step(up);
        if (rc != SQLITE_DONE)
            raiseSqlite(db_, rc);
        if (sqlite3_changes(db_) == 1)
            h = me_;
    } else if (kind == Holder::Me) {
        h = me_;
    } else {
        h = Owner();
    }
    return false;
}

void LockFile::acquire(const QString& table, qint64 rowid)
{
    auto it = mine_.find({table, rowid});
    if (it != mine_.end()) {
        ++it->second;
        return;
    }
    open(true);
    for (int attempt = 0; attempt < 8; ++attempt) {
        {
            sqlite3_stmt* ins = prep("INSERT OR IGNORE INTO locks(tbl, rid, usr, host, pid, pstart, ws, slot) "
                                     "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            StmtUse use(ins);
            bindText(ins, 1, table);
            sqlite3_bind_int64(ins, 2, rowid);
            bindText(ins, 3, me_.user);
            bindOwner(ins, 4, me_);
            bindSlot(ins, 8, slot_);
            const int rc = sqlite3_step(ins);
            if (rc != SQLITE_DONE)
                raiseSqlite(db_, rc);
            if (sqlite3_changes(db_) == 1) {
                mine_[{table, rowid}] = 1;
                return;
            }
        }
        Owner h;
        if (foreignHolder(table, rowid, h, true))
            lockedBy(h);
        if (h.ws == me_.ws && h.pid == me_.pid && h.host == me_.host) {
            mine_[{table, rowid}] = 1; // ours (left by a closed edit) or taken over from a dead one
            return;
        }
        // Released meanwhile: try again.
    }
    raise(errCurrentlyLocked);
}

void LockFile::release(const QString& table, qint64 rowid)
{
    auto it = mine_.find({table, rowid});
    if (it == mine_.end())
        return;
    if (--it->second > 0)
        return;
    mine_.erase(it);
    if (!db_)
        return;
    sqlite3_stmt* del = prep("DELETE FROM locks WHERE tbl=?1 AND rid=?2 AND host=?3 AND pid=?4 AND pstart=?5 "
                             "AND ws=?6");
    StmtUse use(del);
    bindText(del, 1, table);
    sqlite3_bind_int64(del, 2, rowid);
    bindOwner(del, 3, me_);
    sqlite3_step(del);
}

void LockFile::releaseAll(const std::vector<std::pair<QString, qint64>>& rows)
{
    // One transaction on the lock file for all of them.
    const bool batch = db_ && rows.size() > 1 && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const auto& [table, rowid] : rows)
        release(table, rowid);
    if (batch && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void LockFile::check(const QString& table, qint64 rowid)
{
    if (mine_.count({table, rowid}))
        return;
    if (!open(false))
        return;
    Owner h;
    if (foreignHolder(table, rowid, h, false))
        lockedBy(h);
}

bool LockFile::othersHold(const QString& table)
{
    if (!open(false))
        return false;
    sqlite3_stmt* st = prep("SELECT 1 FROM locks WHERE tbl=?1 AND NOT (host=?2 AND pid=?3 AND pstart=?4 "
                            "AND ws=?5) LIMIT 1");
    StmtUse use(st);
    bindText(st, 1, table);
    bindOwner(st, 2, me_);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        raiseSqlite(db_, rc);
    return rc == SQLITE_ROW;
}

void LockFile::releaseMine()
{
    mine_.clear();
    if (!db_)
        return;
    sqlite3_stmt* del = prep("DELETE FROM locks WHERE host=?1 AND pid=?2 AND pstart=?3 AND ws=?4");
    StmtUse use(del);
    bindOwner(del, 1, me_);
    sqlite3_step(del);
}

void LockFile::releaseProcess()
{
    mine_.clear();
    if (!open(false))
        return;
    sqlite3_stmt* del = prep("DELETE FROM locks WHERE host=?1 AND pid=?2 AND pstart=?3");
    StmtUse use(del);
    bindText(del, 1, me_.host);
    sqlite3_bind_int64(del, 2, me_.pid);
    sqlite3_bind_int64(del, 3, me_.start);
    sqlite3_step(del);
}

} // namespace dao::detail
