// Record locks, kept as open-file locks on a small lock file beside each database file
// ("dogana.mdb.ldb"), so that a lock is seen by the other programs at once, even while this
// program holds a write transaction on the database, and dies with the program that holds it.
// Each workspace holds a byte of the lock file (its slot) while it has the file open, and names
// itself in the file's `holders` table under that slot. A row stands for a region of the file: its
// holder locks the region's first slot+1 bytes, so every holder covers the first byte (one at a
// time) and another program reads the holder's slot from the length of the lock it meets. A workspace holding rows of a
// table also keeps a shared lock on the table's byte, which tells the others at once that some row of the table is
// taken.
// Whatever happens to the lock file's name (removed by hand, moved over, replaced by a link), every
// look compares the file open with the file under the name and goes on with the latter, the
// workspace's own locks taken again there; and a workspace holding rows keeps a byte of the
// database file itself locked for the lock file it holds them in, so that a program that finds
// another lock file under the name (or none) while rows are held in one no longer named refuses
// its writes until they are released.
#include "platform/dao/dao_internal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <pthread.h>
#include <sched.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace dao::detail {

namespace {

// The journal is emptied at each commit, never kept with its header zeroed: a FAT through fusefat
// loses that small write, and the next opening plays the stale journal back over the file.
const char* const kSchema = "PRAGMA synchronous=OFF; PRAGMA journal_mode=TRUNCATE; "
                            "CREATE TABLE IF NOT EXISTS holders(slot INTEGER PRIMARY KEY, usr TEXT, host TEXT, "
                            "pid INTEGER, pstart INTEGER, ws INTEGER)";

// A file holding anything but the holders table is not a lock file (a copy of a data file put
// under the name): read before anything is written into it.
int foreignObjects(sqlite3* db, bool& foreign)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name <> 'holders'", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            foreign = sqlite3_column_int(st, 0) != 0;
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(st);
    return rc;
}

// The system's reason for the last failure, in the user's language.
QString systemReason(int error) { return QString::fromLocal8Bit(::strerror(error)); }

// Open-file lock of `type` on [start, start+len): true when taken.
bool setLock(int fd, short type, off_t start, off_t len)
{
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    return ::fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool lockRange(int fd, off_t start, off_t len) { return setLock(fd, F_WRLCK, start, len); }

// A length of 0 unlocks nothing (to the system it would mean "to the end of the file").
void unlockRange(int fd, off_t start, off_t len)
{
    if (len > 0)
        setLock(fd, F_UNLCK, start, len);
}

// The first lock another open file holds on [start, start+len); l_type is F_UNLCK when none.
struct flock lockIn(int fd, off_t start, off_t len)
{
    struct flock fl {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = start;
    fl.l_len = len;
    if (::fcntl(fd, F_OFD_GETLK, &fl) != 0)
        raise(errDiskOrIo);
    return fl;
}

// The columns of the holders table, in order, and their place in the primary key.
bool expectedShape(sqlite3* db)
{
    static const char* const names[] = {"slot", "usr", "host", "pid", "pstart", "ws"};
    static const int pk[] = {1, 0, 0, 0, 0, 0};
    constexpr int kColumns = 6;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(holders)", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int n = 0;
    bool ok = true;
    while (ok && sqlite3_step(st) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        ok = n < kColumns && name && qstrcmp(name, names[n]) == 0 && sqlite3_column_int(st, 5) == pk[n];
        ++n;
    }
    sqlite3_finalize(st);
    return ok && n == kColumns;
}

// 64 bits of a name and a number, the same on every computer.
quint64 mix(quint64 h)
{
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ULL;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebULL;
    return h ^ (h >> 31);
}

quint64 hashName(const QString& name, quint64 h = 0xcbf29ce484222325ULL)
{
    // Over the UTF-8 bytes of the name (every program must find the same bytes): an ASCII name
    // is its own bytes.
    auto feed = [&h](auto from, auto to) {
        for (; from != to; ++from) {
            h ^= quint8(*from);
            h *= 0x100000001b3ULL;
        }
    };
    const char16_t* p = reinterpret_cast<const char16_t*>(name.constData());
    const char16_t* end = p + name.size();
    if (std::all_of(p, end, [](char16_t c) { return c < 0x80; })) {
        feed(p, end);
    } else {
        const QByteArray u = name.toUtf8();
        feed(u.cbegin(), u.cend());
    }
    return h;
}

// Every lock file of this process, for releaseProcess. Never destroyed: a workspace held by a
// static object closes its lock files after the other statics are gone.
std::set<LockFile*>& lockFiles()
{
    static auto* all = new std::set<LockFile*>;
    return *all;
}

quint64 looks = 0;
bool watchRefused = false;

// The descriptors this layer opens itself on the files the workspaces of this process have
// attached, by device and inode (a file attached under a second name is the same file): kept open
// while any attachment of the file is left, as closing one would drop every lock SQLite holds on
// the file for this process, and taken again for the next read of the file.
struct OpenFile {
    int attached = 0;
    std::vector<int> idle;
};

std::map<FileId, OpenFile>& openFiles()
{
    static auto* all = new std::map<FileId, OpenFile>;
    return *all;
}

FileId idOf(const struct stat& st) { return {quint64(st.st_dev), quint64(st.st_ino)}; }

// A descriptor of the file at `path` for reads and shared locks: one kept idle when the file is
// attached, else one opened.
int takeFd(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) == 0) {
        auto it = openFiles().find(idOf(st));
        if (it != openFiles().end() && !it->second.idle.empty()) {
            const int fd = it->second.idle.back();
            it->second.idle.pop_back();
            return fd;
        }
    }
    return ::open(name.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
}

// Done with a descriptor this layer opened: closed only when no workspace of this process has
// the file attached, else kept idle, its own open-file locks given up as a close would.
void releaseFd(int fd)
{
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        auto it = openFiles().find(idOf(st));
        if (it != openFiles().end() && it->second.attached > 0) {
            setLock(fd, F_UNLCK, 0, 0); // the whole file
            it->second.idle.push_back(fd);
            return;
        }
    }
    ::close(fd);
}

[[noreturn]] void heldInAnotherFile(const QString& path)
{
    raise(errCurrentlyLocked, QStringLiteral("Il file dei blocchi '%1' è stato rimosso o sostituito mentre un altro "
                                             "programma teneva dei record in modifica: riprovare quando quel "
                                             "programma li avrà rilasciati.")
                                  .arg(path));
}

// The folders of lock files found absent, watched for names entering them: a lock file known
// absent since its last look needs no look until a name enters its folder. One watch a process,
// read at each check of a file known absent (one read, nothing waiting as a rule). Only a folder on
// a disk of this computer is watched: a program on another computer makes its lock file on a
// network share unseen.
class FolderWatch {
public:
    static FolderWatch& instance()
    {
        static auto* w = new FolderWatch;
        return *w;
    }

    // The watch of `folder` for `f`, -1 when it cannot be watched.
    int add(const QByteArray& folder, LockFile* f)
    {
        struct statfs fs {};
        if (watchRefused || ::statfs(folder.constData(), &fs) != 0 || !local(fs.f_type))
            return -1;
        if (fd_ < 0)
            fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ < 0)
            return -1;
        const int wd = ::inotify_add_watch(fd_, folder.constData(),
                                           IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
        if (wd < 0)
            return -1;
        files_[wd].insert(f);
        return wd;
    }

    void remove(int wd, LockFile* f)
    {
        auto it = files_.find(wd);
        if (it == files_.end() || it->second.erase(f) == 0 || !it->second.empty())
            return;
        files_.erase(it);
        ::inotify_rm_watch(fd_, wd);
    }

    // Tells the files watching a folder of the names that entered it since the last read.
    void poll()
    {
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (n == 0 || errno != EAGAIN)
                    everyone(); // nothing more is known
                return;
            }
            for (const char* p = buf; p < buf + n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(p);
                if (ev->mask & IN_Q_OVERFLOW) {
                    everyone();
                } else if (auto it = files_.find(ev->wd); it != files_.end()) {
                    // The folder itself gone or moved: any name may have entered.
                    const QByteArray name = ev->len ? QByteArray(ev->name) : QByteArray();
                    for (LockFile* f : it->second)
                        f->nameEntered(name);
                }
                p += sizeof(inotify_event) + ev->len;
            }
        }
    }

private:
    FolderWatch()
    {
        // A child of fork() shares the watch with its parent: it would read the parent's news.
        pthread_atfork(nullptr, nullptr, [] { instance().forget(); });
    }

    static bool local(decltype(statfs::f_type) type)
    {
        switch (type) {
        case EXT4_SUPER_MAGIC: // ext2, ext3 and ext4 alike
        case TMPFS_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case OVERLAYFS_SUPER_MAGIC: return true;
        default: return false;
        }
    }

    void everyone()
    {
        for (auto& [wd, files] : files_)
            for (LockFile* f : files)
                f->nameEntered(QByteArray());
    }

    void forget()
    {
        for (auto& [wd, files] : files_)
            for (LockFile* f : files)
                f->unwatched();
        files_.clear();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    std::map<int, std::set<LockFile*>> files_;
};

} // namespace

quint64 lockFileLooks() { return looks; }

void setFolderWatchRefused(bool refused) { watchRefused = refused; }

FileId fileIdOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return idOf(st);
}

FileId attachmentOpened(const QString& canonical)
{
    const FileId id = fileIdOf(canonical);
    if (id != FileId{})
        ++openFiles()[id].attached;
    return id;
}

QByteArray readFileHead(const QString& canonical, int bytes) { return readFileBytes(canonical, 0, bytes); }

QByteArray readFileBytes(const QString& canonical, qint64 at, int bytes)
{
    // A descriptor of the pool: closing one opened here would drop the locks SQLite holds on the
    // file for any workspace of this process that has it attached, under any name.
    const int fd = takeFd(canonical);
    if (fd < 0)
        return QByteArray();
    QByteArray head(bytes, Qt::Uninitialized);
    ssize_t n = 0;
    do
        n = ::pread(fd, head.data(), size_t(bytes), off_t(at));
    while (n < 0 && errno == EINTR);
    releaseFd(fd);
    if (n < 0)
        return QByteArray();
    head.truncate(qsizetype(n));
    return head;
}

void attachmentClosed(FileId file)
{
    auto it = openFiles().find(file);
    if (it == openFiles().end() || --it->second.attached > 0)
        return;
    for (int fd : it->second.idle)
        ::close(fd);
    openFiles().erase(it);
}

qint64 anchorByte(quint64 inode) { return kAnchorBase + qint64(mix(inode) % quint64(kAnchorBytes)); }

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

qint64 rowRegion(const QString& table, qint64 rowid)
{
    const quint64 h = mix(hashName(table) ^ mix(quint64(rowid)));
    return kRowBase + qint64(h % quint64(kRowRegions)) * 2 * kSlots;
}

qint64 tableByte(const QString& table) { return kTableBase + qint64(mix(hashName(table)) % quint64(kTableBytes)); }

LockFile::LockFile(QString path, const Owner& me) : path_(std::move(path)), me_(me), name_(QFile::encodeName(path_))
{
    lockFiles().insert(this);
}

LockFile::~LockFile()
{
    lockFiles().erase(this);
    if (watch_ >= 0)
        FolderWatch::instance().remove(watch_, this);
    closeFile();
    dropAnchor();
    releaseFd(anchorFd_);
}

void LockFile::closeFile()
{
    for (auto& [k, st] : stmts_)
        sqlite3_finalize(st);
    stmts_.clear();
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    releaseFd(fd_);
    fd_ = -1;
    slot_ = -1;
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
    // Best effort: a user who may not change them still gets a lock file the open below can use.
    if (::fchmod(fd, mode) != 0) {
    }
    if (::fchown(fd, ::geteuid() == 0 ? st.st_uid : uid_t(-1), st.st_gid) != 0) {
    }
    ::close(fd);
}

} // namespace

bool LockFile::open(bool create)
{
    if (db_) {
        look(create);
        return db_ != nullptr;
    }
    if (!openNamed(create))
        return false;
    checkStrangers();
    return true;
}

// One look of the name (a stat): the file open is still the one under it, or the workspace goes
// on with the one there.
void LockFile::look(bool create)
{
    struct stat st {};
    if (::lstat(name_.constData(), &st) != 0 || quint64(st.st_dev) != dev_ || quint64(st.st_ino) != ino_) {
        moveTo(create || !mine_.empty());
        if (db_)
            checkStrangers();
        return;
    }
    if (strangers_)
        checkStrangers();
}

// The locks of the workspace are taken again in the file under the name (made when it holds rows)
// before the file left is closed; when they cannot be, it stays on the file left and the look
// fails.
void LockFile::moveTo(bool create)
{
    const int oldFd = fd_, oldSlot = slot_;
    sqlite3* const oldDb = db_;
    const quint64 oldDev = dev_, oldIno = ino_;
    const qint64 oldAnchor = anchored_;
    std::map<std::string, sqlite3_stmt*> oldStmts;
    oldStmts.swap(stmts_);
    fd_ = -1;
    db_ = nullptr;
    slot_ = -1;
    bool named = false;
    try {
        named = openNamed(create);
        if (named) {
            anchored_ = -1;
            if (oldAnchor >= 0)
                anchor();
            for (const auto& [byte, n] : tableRefs_)
                if (!setLock(fd_, F_RDLCK, off_t(byte), 1))
                    raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1'.").arg(path_));
            for (const auto& [region, n] : regionRefs_)
                takeRegion(region);
        }
    } catch (...) {
        closeFile();
        if (anchored_ >= 0 && anchored_ != oldAnchor)
            unlockRange(anchorFd_, off_t(anchored_), 1);
        anchored_ = oldAnchor;
        fd_ = oldFd;
        db_ = oldDb;
        slot_ = oldSlot;
        dev_ = oldDev;
        ino_ = oldIno;
        stmts_.swap(oldStmts);
        throw;
    }
    if (oldAnchor >= 0 && oldAnchor != anchored_)
        unlockRange(anchorFd_, off_t(oldAnchor), 1);
    for (auto& [k, st] : oldStmts)
        sqlite3_finalize(st);
    sqlite3_close_v2(oldDb);
    releaseFd(oldFd);
}

// Another program holds rows in a lock file of this database other than the one open here (none
// open: in any): the write waits for them.
void LockFile::checkStrangers()
{
    strangers_ = strangerHolds(anchorByte(ino_));
    if (strangers_)
        heldInAnotherFile(path_);
}

bool LockFile::strangerHolds(qint64 skip)
{
    const int fd = anchorFd();
    // A length of 0 would mean "to the end of the file".
    const auto held = [fd](qint64 from, qint64 to) {
        return to > from && lockIn(fd, off_t(from), off_t(to - from)).l_type != F_UNLCK;
    };
    if (skip < 0)
        return held(kAnchorBase, kAnchorBase + kAnchorBytes);
    return held(kAnchorBase, skip) || held(skip + 1, kAnchorBase + kAnchorBytes);
}

int LockFile::anchorFd()
{
    if (anchorFd_ < 0)
        anchorFd_ = takeFd(path_.chopped(4));
    if (anchorFd_ < 0)
        raise(errDiskOrIo, QStringLiteral("Impossibile leggere il file di database '%1'.").arg(path_.chopped(4)));
    return anchorFd_;
}

void LockFile::anchor()
{
    if (anchored_ >= 0)
        return;
    const qint64 byte = anchorByte(ino_);
    if (!setLock(anchorFd(), F_RDLCK, off_t(byte), 1))
        raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1'.").arg(path_));
    anchored_ = byte;
}

void LockFile::dropAnchor()
{
    if (anchored_ < 0)
        return;
    unlockRange(anchorFd_, off_t(anchored_), 1);
    anchored_ = -1;
}

// A lock file that cannot be read as one (garbage, a text file, a directory, a FIFO, a link, a
// table of another shape) is moved aside when no live program holds a byte of it nor rows in
// another lock file of the database, and a new one is made.
bool LockFile::openNamed(bool create)
{
    if (!create && knownAbsent())
        return false;
    absent_ = false;
    const QByteArray file = QFile::encodeName(path_);
    QString reason; // the system's, when the file cannot be used
    if (!create) {
        // Watched before the look, so that no name entering after it goes unseen.
        if (watch_ < 0)
            watch_ = FolderWatch::instance().add(file.left(file.lastIndexOf('/') + 1), this);
        else
            FolderWatch::instance().poll();
    }
    for (int attempt = 0; attempt < 4; ++attempt) {
        struct stat st {};
        ++looks;
        const bool exists = ::lstat(file.constData(), &st) == 0;
        if (!create && !exists) {
            if (strangerHolds(-1)) {
                strangers_ = true;
                heldInAnotherFile(path_);
            }
            strangers_ = false;
            absent_ = watch_ >= 0;
            return false;
        }
        if (exists && (!S_ISREG(st.st_mode) || !ownName(st))) {
            // A directory, a FIFO (its reads would hang), a link, or a file with other names (a
            // data file linked there): no program holds a lock there, but one may hold rows in
            // the file the link leads to, or in a file removed.
            if (strangerHolds(-1))
                heldInAnotherFile(path_);
            moveAside();
            continue;
        }
        if (!exists)
            createLike(path_, path_.chopped(4));
        fd_ = ::open(file.constData(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0 && (errno == ELOOP || errno == ENXIO))
            continue; // became a link or a FIFO meanwhile: looked at again
        if (fd_ < 0 && errno == EACCES && exists && takeBack(st) && attempt < 3)
            continue; // its permissions given back: opened again
        if (fd_ < 0) {
            reason = systemReason(errno);
            break;
        }
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || !ownName(st)) {
            releaseFd(fd_); // a data file linked there meanwhile keeps the locks SQLite holds on it
            fd_ = -1;
            continue; // became something else meanwhile: looked at again
        }
        dev_ = quint64(st.st_dev);
        ino_ = quint64(st.st_ino);
        slot_ = -1;
        for (int k = 0; k < kSlots && slot_ < 0; ++k)
            if (lockRange(fd_, kSlotBase + k, 1))
                slot_ = k;
        if (slot_ < 0) {
            reason = QStringLiteral("troppi programmi lo usano");
            break;
        }
        int rc = sqlite3_open_v2(file.constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        bool foreign = false;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 10000);
            rc = foreignObjects(db_, foreign);
        }
        if (rc == SQLITE_OK && !foreign)
            rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
        bool damaged = foreign || rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        if (rc == SQLITE_OK) {
            damaged = !expectedShape(db_);
            if (!damaged) {
                // This workspace names itself under its byte (the name of a dead holder goes).
                sqlite3_stmt* up = nullptr;
                rc = sqlite3_prepare_v2(db_,
                                        "INSERT OR REPLACE INTO holders(slot, usr, host, pid, pstart, ws) "
                                        "VALUES(?1, ?2, ?3, ?4, ?5, ?6)",
                                        -1, &up, nullptr);
                if (rc == SQLITE_OK) {
                    const QByteArray user = me_.user.toUtf8(), host = me_.host.toUtf8();
                    sqlite3_bind_int(up, 1, slot_);
                    sqlite3_bind_text(up, 2, user.constData(), int(user.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_text(up, 3, host.constData(), int(host.size()), SQLITE_TRANSIENT);
                    sqlite3_bind_int64(up, 4, me_.pid);
                    sqlite3_bind_int64(up, 5, me_.start);
                    sqlite3_bind_int64(up, 6, me_.ws);
                    rc = sqlite3_step(up);
                }
                sqlite3_finalize(up);
                if (rc == SQLITE_DONE) {
                    if (watch_ >= 0)
                        FolderWatch::instance().remove(watch_, this); // open from now on
                    watch_ = -1;
                    return true;
                }
            }
        }
        if (rc != SQLITE_OK && rc != SQLITE_DONE)
            reason = QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!damaged)
            break;
        unlockRange(fd_, kSlotBase + slot_, 1);
        slot_ = -1;
        // Moved only while no other program holds a byte, and only if the name is still this file.
        struct stat mine {};
        const bool alone = lockRange(fd_, kSlotBase, kSlots);
        const bool same = alone && ::fstat(fd_, &mine) == 0 && ::stat(file.constData(), &st) == 0 &&
                          mine.st_ino == st.st_ino && mine.st_dev == st.st_dev;
        const bool elsewhere = same && strangerHolds(-1);
        if (same && !elsewhere)
            moveAside();
        releaseFd(fd_);
        fd_ = -1;
        if (elsewhere)
            heldInAnotherFile(path_);
        if (!alone)
            raise(errDiskOrIo, QStringLiteral("Il file dei blocchi '%1' è danneggiato ed è in uso da un altro "
                                              "programma.")
                                   .arg(path_));
    }
    releaseFd(fd_);
    fd_ = -1;
    slot_ = -1;
    if (reason.isEmpty())
        raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1'.").arg(path_));
    raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1': %2.").arg(path_, reason));
}

// The lock file is a file of its own, not a data file of its folder (the database file itself or
// another one linked there). A second name of its own (a backup made of hard links) leaves it the
// lock file; a file holding tables other than the holders' is found when opened.
bool LockFile::ownName(const struct stat& st)
{
    const auto same = [&st](const QByteArray& name) {
        struct stat other {};
        return ::stat(name.constData(), &other) == 0 && other.st_dev == st.st_dev && other.st_ino == st.st_ino;
    };
    if (same(QFile::encodeName(path_.chopped(4))))
        return false;
    if (st.st_nlink <= 1)
        return true;
    const QFileInfo named(path_);
    const QDir folder = named.absoluteDir();
    const QStringList data =
        folder.entryList({QStringLiteral("*.mdb")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    return std::none_of(data.cbegin(), data.cend(),
                        [&](const QString& name) { return same(QFile::encodeName(folder.filePath(name))); });
}

// A lock file of this user that it may not open (its permissions taken away) is given those of
// its database file again. False when it is not the user's or they cannot be given.
bool LockFile::takeBack(const struct stat& st)
{
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || !ownName(st))
        return false;
    struct stat data {};
    if (::stat(QFile::encodeName(path_.chopped(4)).constData(), &data) != 0)
        return false;
    return ::chmod(name_.constData(), (data.st_mode & 0666) | S_IRUSR | S_IWUSR) == 0;
}

bool LockFile::knownAbsent()
{
    if (!absent_)
        return false;
    FolderWatch::instance().poll();
    return absent_;
}

void LockFile::nameEntered(const QByteArray& name)
{
    if (name.isEmpty() || QFile::encodeName(path_).endsWith('/' + name))
        absent_ = false;
}

void LockFile::unwatched()
{
    absent_ = false;
    watch_ = -1;
}

void LockFile::moveAside()
{
    const QString aside = QStringLiteral("%1.%2.danneggiato").arg(path_).arg(QDateTime::currentMSecsSinceEpoch());
    if (::rename(QFile::encodeName(path_).constData(), QFile::encodeName(aside).constData()) != 0)
        raise(errDiskOrIo,
              QStringLiteral("Impossibile scrivere il file dei blocchi '%1': %2.").arg(path_, systemReason(errno)));
    // Its journal must not be played back into the new file.
    const QByteArray journal = QFile::encodeName(path_ + QStringLiteral("-journal"));
    if (::access(journal.constData(), F_OK) == 0)
        ::rename(journal.constData(), QFile::encodeName(aside + QStringLiteral("-journal")).constData());
    // Only the last one set aside is kept (a name only: a file linked there keeps its others).
    const QFileInfo named(path_);
    const QRegularExpression earlier(
        QStringLiteral("^%1\\.\\d+\\.danneggiato(-journal)?$").arg(QRegularExpression::escape(named.fileName())));
    const QString kept = QFileInfo(aside).fileName();
    const QDir folder = named.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (earlier.match(name).hasMatch() && !name.startsWith(kept))
            ::unlink(QFile::encodeName(folder.filePath(name)).constData());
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

[[noreturn]] void lockedBy(const Owner& h)
{
    if (h.user.isEmpty() && h.host.isEmpty()) // its name lost (the file emptied)
        raise(errLocked, QStringLiteral("Impossibile aggiornare. Attualmente bloccato da un altro programma."));
    raise(errLocked, QStringLiteral("Impossibile aggiornare. Attualmente bloccato dall'utente %1 sul computer %2.")
                         .arg(h.user, h.host));
}

// A lock of another shape on a row's region (not written by this layer, or released and taken
// again between two looks): the tries are bounded, past them the row counts as busy.
constexpr int kBusyTries = 100;

} // namespace

bool LockFile::heldByMe(const QString& table, qint64 rowid) const { return mine_.count({table, rowid}) != 0; }

Owner LockFile::holderOf(int slot)
{
    Owner h;
    h.slot = slot;
    sqlite3_stmt* st = prep("SELECT usr, host, pid, pstart, ws FROM holders WHERE slot=?1");
    StmtUse use(st);
    sqlite3_bind_int(st, 1, slot);
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        h.user = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        h.host = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        h.pid = sqlite3_column_int64(st, 2);
        h.start = sqlite3_column_int64(st, 3);
        h.ws = sqlite3_column_int64(st, 4);
    } else if (rc != SQLITE_DONE) {
        raiseSqlite(db_, rc);
    }
    return h;
}

int LockFile::holderSlot(qint64 region) const
{
    ++looks;
    const struct flock fl = lockIn(fd_, off_t(region), 2 * kSlots);
    if (fl.l_type == F_UNLCK)
        return kFree;
    if (fl.l_start == region && fl.l_len >= 1 && fl.l_len <= kSlots)
        return int(fl.l_len - 1);
    return kUnknown;
}

void LockFile::acquire(const QString& table, qint64 rowid)
{
    auto it = mine_.find({table, rowid});
    if (it != mine_.end()) {
        ++it->second;
        return;
    }
    if (mine_.empty()) {
        // The anchor before the look of the name: a program looking after it sees the rows held
        // here even when the file is no longer under the name.
        if (!db_)
            open(true);
        anchor();
        try {
            look(true);
        } catch (...) {
            dropAnchor();
            throw;
        }
    }
    // Otherwise rows held here keep the anchor: whatever the name, no program on another lock file
    // writes until they are released, so the file open serves without a look.
    // The table's byte first: a program that finds the table free finds every row of it free.
    const qint64 tb = tableByte(table);
    int& tableRefs = tableRefs_[tb];
    if (tableRefs == 0 && !setLock(fd_, F_RDLCK, off_t(tb), 1)) {
        tableRefs_.erase(tb);
        if (mine_.empty())
            dropAnchor();
        raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1'.").arg(path_));
    }
    ++tableRefs;
    try {
        const qint64 region = rowRegion(table, rowid);
        int& regionRefs = regionRefs_[region];
        if (regionRefs == 0)
            takeRegion(region);
        ++regionRefs;
    } catch (...) {
        dropRegionRef(rowRegion(table, rowid), false);
        dropTableRef(tb);
        if (mine_.empty())
            dropAnchor();
        throw;
    }
    mine_[{table, rowid}] = 1;
}

void LockFile::takeRegion(qint64 region)
{
    for (int attempt = 0; attempt < kBusyTries; ++attempt) {
        if (lockRange(fd_, off_t(region), off_t(slot_ + 1)))
            return;
        if (errno != EAGAIN && errno != EACCES)
            raise(errDiskOrIo, QStringLiteral("Impossibile scrivere il file dei blocchi '%1'.").arg(path_));
        const int slot = holderSlot(region);
        if (slot >= 0)
            lockedBy(holderOf(slot));
        ::sched_yield();
    }
    raise(errCurrentlyLocked);
}

void LockFile::dropRegionRef(qint64 region, bool held)
{
    auto it = regionRefs_.find(region);
    if (it == regionRefs_.end())
        return;
    if (held)
        --it->second;
    if (it->second <= 0) {
        regionRefs_.erase(it);
        unlockRange(fd_, off_t(region), off_t(slot_ + 1));
    }
}

void LockFile::dropTableRef(qint64 byte)
{
    auto it = tableRefs_.find(byte);
    if (it == tableRefs_.end())
        return;
    if (--it->second <= 0) {
        tableRefs_.erase(it);
        unlockRange(fd_, off_t(byte), 1);
    }
}

void LockFile::release(const QString& table, qint64 rowid)
{
    auto it = mine_.find({table, rowid});
    if (it == mine_.end())
        return;
    if (--it->second > 0)
        return;
    mine_.erase(it);
    if (fd_ >= 0) {
        dropRegionRef(rowRegion(table, rowid), true);
        dropTableRef(tableByte(table));
    }
    if (mine_.empty())
        dropAnchor(); // after the row: no look finds neither
}

void LockFile::releaseAll(const std::vector<std::pair<QString, qint64>>& rows)
{
    // The common end of a transaction: every lock of the workspace goes, in two system calls.
    bool all = rows.size() > 1;
    for (const auto& [table, rowid] : rows) {
        auto it = mine_.find({table, rowid});
        all = all && it != mine_.end() && it->second == 1;
    }
    if (all) {
        // Every lock of the workspace, each once: sorted, no row twice.
        std::vector<std::pair<const QString*, qint64>> going;
        going.reserve(rows.size());
        for (const auto& [table, rowid] : rows)
            going.emplace_back(&table, rowid);
        std::sort(going.begin(), going.end(), [](const auto& a, const auto& b) {
            return a.second != b.second ? a.second < b.second : *a.first < *b.first;
        });
        const auto same = [](const auto& a, const auto& b) { return a.second == b.second && *a.first == *b.first; };
        all = std::adjacent_find(going.begin(), going.end(), same) == going.end() && going.size() == mine_.size();
    }
    if (all) {
        releaseMine();
        return;
    }
    for (const auto& [table, rowid] : rows)
        release(table, rowid);
}

void LockFile::check(const QString& table, qint64 rowid)
{
    if (mine_.count({table, rowid}))
        return;
    if (!open(false))
        return;
    const qint64 region = rowRegion(table, rowid);
    for (int attempt = 0; attempt < kBusyTries; ++attempt) {
        const int slot = holderSlot(region);
        if (slot == kFree)
            return;
        if (slot >= 0)
            lockedBy(holderOf(slot));
        ::sched_yield();
    }
    raise(errCurrentlyLocked);
}

bool LockFile::othersHold(const QString& table)
{
    if (!open(false))
        return false;
    ++looks;
    return lockIn(fd_, off_t(tableByte(table)), 1).l_type != F_UNLCK;
}

void LockFile::releaseMine()
{
    mine_.clear();
    regionRefs_.clear();
    tableRefs_.clear();
    if (fd_ >= 0 && slot_ >= 0) {
        // Every byte but the workspace's own.
        unlockRange(fd_, 0, off_t(kSlotBase + slot_));
        setLock(fd_, F_UNLCK, off_t(kSlotBase + slot_ + 1), 0); // to the end
    }
    dropAnchor();
}

void LockFile::releaseProcess()
{
    for (LockFile* f : lockFiles())
        if (f->path_ == path_)
            f->releaseMine();
}

} // namespace dao::detail
