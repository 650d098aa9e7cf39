// The workspace: one SQLite connection with the database files attached, transactions,
// the default workspace and the creation of new database files.
#include "platform/dao/dao_internal.h"
#include "platform/dao/runs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <utility>

#include <pwd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <cerrno>
#include <stdlib.h>
#include <unistd.h>

namespace {

// Page caches take their pages as they need them, not twenty at once. Every temporary b-tree of a
// query (an IN list, an ORDER BY with a LIMIT) has a cache of its own, and a block of twenty pages
// taken and given back by every query made the C library give the top of its heap back to the
// system and take it again each time (two system calls and the page faults, up to a millisecond a
// query). Set when the program is loaded: the engine takes it only before it first starts.
[[maybe_unused]] const int kPagesOnDemand = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);

} // namespace

namespace dao {
namespace detail {

namespace {

// Never destroyed: the default workspace, a static too, still uses it at exit.
std::set<qint64>& liveSerials()
{
    static auto* s = new std::set<qint64>;
    return *s;
}

qint64 nextSerial()
{
    static qint64 n = 0;
    return ++n;
}

// Value of a row being written, in the form the field checks take.
QVariant hookValue(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant();
    }
}

bool sameValue(sqlite3_value* a, sqlite3_value* b)
{
    const int t = sqlite3_value_type(a);
    if (t != sqlite3_value_type(b))
        return false;
    switch (t) {
    case SQLITE_INTEGER: return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT: return sqlite3_value_double(a) == sqlite3_value_double(b);
    case SQLITE_NULL: return true;
    default: {
        const int n = sqlite3_value_bytes(a);
        return n == sqlite3_value_bytes(b) && std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), size_t(n)) == 0;
    }
    }
}

// The size and type checks of an assignment, on each value a statement writes (a value an
// update leaves as it was is not checked again). Raises as the assignment does.
void checkFields(sqlite3* db, const WorkspaceState::HookTable& h, bool update)
{
    const auto& t = h.table;
    if (!t)
        return;
    const int n = std::min(sqlite3_preupdate_count(db), int(t->cols.size()));
    // An update changes only the columns it assigns.
    const bool some = update && !h.allColumns;
    for (int k = 0, end = some ? int(h.columns.size()) : n; k < end; ++k) {
        const int i = some ? h.columns[size_t(k)] : k;
        if (i >= n)
            continue;
        sqlite3_value* v = nullptr;
        if (sqlite3_preupdate_new(db, i, &v) != SQLITE_OK || !v || sqlite3_value_type(v) == SQLITE_NULL)
            continue;
        const ColumnInfo& c = t->cols[size_t(i)];
        // A text within the size in bytes is within it in characters.
        if ((c.type == FieldType::Text || c.type == FieldType::Memo) && sqlite3_value_type(v) == SQLITE_TEXT &&
            (c.type == FieldType::Memo || sqlite3_value_bytes(v) <= c.size))
            continue;
        try {
            toStorage(c, hookValue(v));
        } catch (const Error&) {
            sqlite3_value* old = nullptr;
            if (update && sqlite3_preupdate_old(db, i, &old) == SQLITE_OK && old && sameValue(old, v))
                continue;
            throw;
        }
    }
}

// The running statement's table `zName` of the file `zDb`, looked up at its first row since the
// schema last changed.
WorkspaceState::HookTable& hookTable(WorkspaceState& ws, DatabaseState& d, const char* zDb, const char* zName)
{
    WorkspaceState::StatementInfo& s = *ws.running;
    if (s.schemaGen != ws.schemaGen) {
        s.tables.clear();
        s.schemaGen = ws.schemaGen;
    }
    for (WorkspaceState::HookTable& h : s.tables)
        if (h.d == &d && h.db == zDb && h.name == zName)
            return h;
    WorkspaceState::HookTable h;
    h.db = zDb;
    h.name = zName;
    h.d = &d;
    const QString name = QString::fromUtf8(zName);
    h.table = d.findTable(name);
    h.lower = name.toLower();
    if (h.table) {
        const QByteArray prefix = zDb + ('.' + h.name) + '.';
        for (const QByteArray& a : s.assigns) {
            if (!a.startsWith(prefix))
                continue;
            const int c = h.table->columnIndex(QString::fromUtf8(a.mid(prefix.size())));
            if (c < 0) {
                h.columns.clear(); // a column not known here: every one is checked
                break;
            }
            h.columns.push_back(c);
        }
        h.allColumns = h.columns.empty(); // the rows of a trigger or a key's action: all checked
    }
    s.tables.push_back(std::move(h));
    return s.tables.back();
}

// A PRAGMA whose argument only names what it tells (a table, an index, how many faults).
bool pragmaThatTells(const char* name)
{
    static const char* const telling[] = {"table_info",        "table_xinfo",     "index_info",
                                          "index_xinfo",       "index_list",      "foreign_key_list",
                                          "foreign_key_check", "integrity_check", "quick_check"};
    return std::any_of(std::begin(telling), std::end(telling),
                       [name](const char* t) { return sqlite3_stricmp(name, t) == 0; });
}

// PRAGMAs without an argument the engine judges wrongly by what they do: journal_mode only tells
// the mode (counted as writing: the same step sets it), optimize runs ANALYZE on the tables a query
// of the connection used (counted as reading: it writes the statistics). Every other one is what
// the engine says.
bool pragmaOnlyTells(const char* name) { return sqlite3_stricmp(name, "journal_mode") == 0; }
bool pragmaThatWrites(const char* name) { return sqlite3_stricmp(name, "optimize") == 0; }

// Notes, while a statement is prepared, the columns an UPDATE assigns and whether it changes the
// connection; for a reader, one that changes it is not prepared.
int authorize(void* ctx, int action, const char* table, const char* column, const char* schema, const char*)
{
    auto* ws = static_cast<WorkspaceState*>(ctx);
    if (!ws->preparing)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_UPDATE:
        if (table && column && schema)
            ws->preparing->assigns.push_back(QByteArray(schema) + '.' + table + '.' + column);
        break;
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_ATTACH:
    case SQLITE_DETACH: ws->preparing->changesConnection = true; break;
    case SQLITE_PRAGMA: // its name, its argument (null when none)
        if (table && column && !pragmaThatTells(table))
            ws->preparing->changesConnection = true;
        else if (table && !column && pragmaThatWrites(table))
            ws->preparing->changesConnection = true;
        else if (table && !column && pragmaOnlyTells(table))
            ws->preparing->onlyTells = true;
        break;
    default: break;
    }
    return ws->preparing->reading && ws->preparing->changesConnection ? SQLITE_DENY : SQLITE_OK;
}

void preupdateHook(void* ctx, sqlite3* db, int op, const char* zDb, const char* zName, sqlite3_int64 key1,
                   sqlite3_int64)
{
    auto* ws = static_cast<WorkspaceState*>(ctx);
    if (!ws->checkingLocks || ws->lockErrorNumber != 0)
        return;
    DatabaseState* d = ws->databaseByAlias(zDb);
    if (!d || d->readOnly || std::strstr(zName, kContainsSuffix))
        return; // a contains index follows its table
    try {
        WorkspaceState::HookTable& h = hookTable(*ws, *d, zDb, zName);
        if (op != SQLITE_DELETE)
            checkFields(db, h, op == SQLITE_UPDATE);
        if (op != SQLITE_INSERT) {
            // One look at the lock file a statement: a table no other workspace holds a row of
            // has none of its rows held.
            if (h.lookedIn != ws->executions) {
                h.othersHold = d->lockFile().othersHold(h.lower);
                h.lookedIn = ws->executions;
            }
            if (h.othersHold)
                d->lockFile().check(h.lower, key1);
        }
    } catch (const Error& e) {
        ws->lockErrorNumber = e.number();
        ws->lockError = e.description();
        sqlite3_interrupt(db); // the statement stops here; its changes are rolled back
    }
}

WaitNotice& waitNotice()
{
    static auto* n = new WaitNotice;
    return *n;
}

WaitNotice& longWaitNotice()
{
    static auto* n = new WaitNotice;
    return *n;
}

WaitNotice& pauseNotice()
{
    static auto* n = new WaitNotice;
    return *n;
}

// The waits of the action at hand: when the first began (none yet: invalid), and whether the
// long-wait notice was given.
struct WaitBudget {
    QElapsedTimer since;
    bool told = false;
};

WaitBudget& waitBudget()
{
    static auto* b = new WaitBudget;
    return *b;
}

void notify(const WaitNotice& notice)
{
    if (!notice)
        return;
    try {
        notice();
    } catch (...) {
        detail::traceSwallowed(Q_FUNC_INFO);
    }
}

// The wait for a file another program is writing: pauses growing from 1 to 100 ms, while the
// action has waited less than the workspace's busy timeout in all; the notice before the first
// pause of each wait, the long-wait notice once the action has waited about a second, the pause
// notice before every pause.
int busyWait(void* ctx, int count)
{
    static constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = int(std::size(kPauses));
    const int timeout = static_cast<WorkspaceState*>(ctx)->busyTimeout;
    WaitBudget& budget = waitBudget();
    if (!budget.since.isValid())
        budget.since.start();
    const qint64 spent = budget.since.elapsed();
    const int pause = int(std::min<qint64>(kPauses[std::min(count, kSteps - 1)], timeout - spent));
    if (pause <= 0)
        return 0;
    if (count == 0)
        notify(waitNotice());
    if (spent >= kLongWait && !budget.told) {
        budget.told = true;
        notify(longWaitNotice());
    }
    notify(pauseNotice());
    sqlite3_sleep(pause);
    return 1;
}

int progressStep(void* ctx)
{
    try {
        static_cast<WorkspaceState*>(ctx)->progressNotice();
    } catch (...) {
        detail::traceSwallowed(Q_FUNC_INFO);
    }
    return 0; // the statement goes on
}

// Folder of the workspaces' private main files when the data folder cannot hold them. It must
// outlive a crash or a power cut: a super-journal there decides whether the journals left beside
// the database files are rolled back, so a folder emptied at boot (the runtime or temp folder)
// would let a half-written commit stand.
QString privateFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!base.isEmpty())
        base += QStringLiteral("/sarvelex/transazioni");
    if (base.isEmpty() || !QDir().mkpath(base) || ::access(QFile::encodeName(base).constData(), W_OK | X_OK) != 0)
        base = QDir::tempPath() + QStringLiteral("/sarvelex-transazioni-%1").arg(geteuid());
    QDir().mkpath(base);
    QFile::setPermissions(base, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return base;
}

// Name of the hidden folder, beside the database files, that holds the main files of the
// workspaces using them: every user of the data folder sees a super-journal left by a program
// that died in a commit, and rolls its journals back.
const char* const kSharedName = "/.sarvelex-transazioni";

// Mode, owner and group of a database file, for the folder and the main files made beside it.
struct FileMode {
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
};

bool fileMode(const QString& path, FileMode& m)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    m.mode = st.st_mode & 0666;
    m.uid = st.st_uid;
    m.gid = st.st_gid;
    return true;
}

// Gives a new file or folder the owner (root only) and group of the database file, as SQLite
// does for its journals.
void takeOwner(const QByteArray& path, const FileMode& m)
{
    if (::geteuid() == 0)
        (void)!::chown(path.constData(), m.uid, m.gid);
    else
        (void)!::chown(path.constData(), uid_t(-1), m.gid);
}

// The hidden folder of the data folder of `database`, made with the file's permissions (search
// where it may be read); empty when it cannot be made or written.
QString sharedFolder(const QString& database, FileMode& m)
{
    if (!fileMode(database, m))
        return QString();
    const QString dir = QFileInfo(database).absolutePath() + QLatin1String(kSharedName);
    const QByteArray name = QFile::encodeName(dir);
    mode_t dirMode = m.mode | ((m.mode & 0444) >> 2);
    if (m.mode & 020)
        dirMode |= S_ISGID; // files made inside keep the group
    if (::mkdir(name.constData(), dirMode) == 0) {
        takeOwner(name, m);
        ::chmod(name.constData(), dirMode); // past the umask
    } else if (errno != EEXIST) {
        return QString();
    }
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || ::access(name.constData(), W_OK | X_OK) != 0)
        return QString();
    return dir;
}

// Main files are named "ws_PID_START_XXXXXX@HOST.db": a program finds those of its own machine
// whose process has died.
QString mainFilePattern(const QString& dir)
{
    return QStringLiteral("%1/ws_%2_%3_XXXXXX@%4.db")
        .arg(dir)
        .arg(getpid())
        .arg(processStart(getpid()))
        .arg(QSysInfo::machineHostName());
}

// Removes a main file, never a super-journal beside it: that one goes when SQLite has rolled
// back every journal that names it (deleting it first would commit them).
void removeMainFile(const QString& file)
{
    QFile::remove(file);
    QFile::remove(file + QStringLiteral("-journal"));
}

// The name of the super-journal a journal file names at its end ("" when none or unreadable):
// the name, its length, a checksum and the journal's magic number close the file.
QByteArray superJournalNamedBy(const QString& journal, bool& readable)
{
    static const char magic[] = "\xd9\xd5\x05\xf9\x20\xa1\x63\xd7";
    readable = false;
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    readable = true;
    const qint64 size = f.size();
    if (size < 16 || !f.seek(size - 16))
        return QByteArray();
    const QByteArray tail = f.read(16);
    if (tail.size() != 16 || tail.mid(8) != QByteArray(magic, 8))
        return QByteArray();
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || length > 4096 || qint64(length) > size - 16 || !f.seek(size - 16 - length)) {
        readable = length == 0;
        return QByteArray();
    }
    const QByteArray name = f.read(length);
    readable = name.size() == qsizetype(length);
    return name;
}

// A super-journal that no journal names any more: every journal it lists is gone or names another
// one. One that cannot be read is kept.
bool superJournalOrphan(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
        return false;
    const QByteArray own = QFile::encodeName(QFileInfo(file).fileName());
    for (const QByteArray& child : f.readAll().split('\0')) {
        if (child.isEmpty())
            continue;
        const QString journal = QFile::decodeName(child);
        if (!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink())
            continue;
        bool readable = false;
        const QByteArray named = superJournalNamedBy(journal, readable);
        if (!readable)
            return false;
        // Compared by name: the folder may be written in another form (a link) in the journal.
        if (!named.isEmpty() && named.mid(named.lastIndexOf('/') + 1) == own)
            return false;
    }
    return true;
}

// Main files left by programs of this machine that died, and their super-journals that no
// journal names any more, once per folder and process.
void removeStaleFiles(const QString& dir)
{
    static QSet<QString> done;
    if (done.contains(dir))
        return;
    done.insert(dir);
    // A share reached through an SMB client may show the '@' of a name as "%40".
    const QString host = QSysInfo::machineHostName() + QStringLiteral(".db");
    const QString suffixes[] = {QLatin1Char('@') + host, QStringLiteral("%40") + host};
    const QStringList names = QDir(dir).entryList({QStringLiteral("ws_*")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        // A super-journal is named after its main file: "<main file>-mjXXXXXXXXX".
        const auto spelled = std::find_if(std::begin(suffixes), std::end(suffixes), [&name](const QString& s) {
            return name.endsWith(s) || name.contains(s + QStringLiteral("-mj"));
        });
        if (spelled == std::end(suffixes))
            continue;
        const QString& suffix = *spelled;
        const qsizetype mj = name.endsWith(suffix) ? -1 : name.lastIndexOf(suffix + QStringLiteral("-mj"));
        const QString main = mj < 0 ? name : name.left(mj + suffix.size());
        const QStringList parts = main.left(main.size() - suffix.size()).split(QLatin1Char('_'));
        bool okPid = false, okStart = false;
        const qint64 pid = parts.value(1).toLongLong(&okPid);
        const qint64 start = parts.value(2).toLongLong(&okStart);
        if (parts.size() != 4 || !okPid || !okStart || pid == getpid() || processAlive(pid, start))
            continue;
        const QString file = dir + QLatin1Char('/') + name;
        if (mj < 0)
            removeMainFile(file);
        else if (superJournalOrphan(file))
            QFile::remove(file);
    }
}

// Makes a new main file in `dir` (with the database file's mode when `m` is given).
QString makeMainFile(const QString& dir, const FileMode* m)
{
    removeStaleFiles(dir);
    const QString pattern = mainFilePattern(dir);
    QByteArray name = QFile::encodeName(pattern);
    const int suffix = int(name.size() - name.lastIndexOf("XXXXXX@") - 6);
    const int fd = ::mkstemps(name.data(), suffix);
    if (fd < 0)
        return QString();
    if (m) {
        ::fchmod(fd, m->mode);
        takeOwner(name, *m);
    }
    ::close(fd);
    return QFile::decodeName(name);
}

} // namespace

bool liveWorkspace(qint64 serial) { return liveSerials().count(serial) != 0; }

} // namespace detail

using namespace detail;

WorkspaceState::WorkspaceState()
{
    const QString file = makeMainFile(privateFolder(), nullptr);
    if (file.isEmpty())
        raise(errDiskOrIo, QStringLiteral("Impossibile creare il file di lavoro in '%1'.").arg(privateFolder()));
    db = openMain(file);
    mainFile = file;
    mainDir = QFileInfo(file).absolutePath();

    serial = int(nextSerial());
    liveSerials().insert(serial);
    if (const passwd* pw = getpwuid(geteuid()))
        me.user = QString::fromLocal8Bit(pw->pw_name);
    if (me.user.isEmpty())
        me.user = qEnvironmentVariable("USER");
    me.host = QSysInfo::machineHostName();
    me.pid = getpid();
    me.start = processStart(me.pid);
    me.ws = serial;
}

sqlite3* WorkspaceState::openMain(const QString& file)
{
    sqlite3* conn = nullptr;
    const QByteArray name = file.toUtf8();
    int rc =
        sqlite3_open_v2(name.constData(), &conn,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    // The main file holds nothing: no sync of its own, so it never counts as a file of the
    // transaction; kept locked by this connection alone.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(conn,
                          "PRAGMA main.locking_mode=EXCLUSIVE; PRAGMA main.synchronous=OFF; "
                          "PRAGMA main.user_version=1;",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(conn);
        removeMainFile(file);
        raise(errDiskOrIo, QStringLiteral("Impossibile creare il file di lavoro '%1'.").arg(file));
    }
    sqlite3_busy_handler(conn, busyWait, this);
    if (progressNotice)
        sqlite3_progress_handler(conn, progressSteps, progressStep, this);
    registerCollation(conn);
    sqlite3_preupdate_hook(conn, preupdateHook, this);
    sqlite3_set_authorizer(conn, authorize, this);
    return conn;
}

void WorkspaceState::placeMainBeside(const QString& database, bool besideIt)
{
    if (level > 0 || !databases.empty() || !pendingDetach.empty())
        return;
    FileMode m;
    QString dir = besideIt ? sharedFolder(database, m) : QString();
    const bool shared = !dir.isEmpty();
    if (!shared)
        dir = privateFolder();
    if (dir == mainDir)
        return;
    const QString file = makeMainFile(dir, shared ? &m : nullptr);
    if (file.isEmpty())
        return; // the main file stays where it is
    sqlite3* conn = nullptr;
    try {
        conn = openMain(file);
    } catch (const Error&) {
        detail::traceSwallowed(Q_FUNC_INFO);
        return;
    }
    clearCache();
    sqlite3_close_v2(db);
    removeMainFile(mainFile);
    db = conn;
    mainFile = file;
    mainDir = dir;
}

WorkspaceState::~WorkspaceState()
{
    for (RecordsetState* rs : std::set<RecordsetState*>(recordsets))
        rs->close();
    std::vector<detail::FileId> attached;
    for (DatabaseState* d : std::set<DatabaseState*>(databases)) {
        if (d->locks)
            d->locks->releaseMine();
        d->locks.reset();
        d->ws = nullptr;
        d->open = false;
        attached.push_back(d->file);
    }
    for (const auto& [canonical, p] : pendingDetach)
        attached.push_back(p.file);
    clearCache();
    if (level > 0)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db);
    for (const detail::FileId& file : attached)
        detail::attachmentClosed(file);
    removeMainFile(mainFile);
    liveSerials().erase(serial);
}

sqlite3_stmt* WorkspaceState::prepare(const QString& sql, bool reading)
{
    Recent& recent = recent_[size_t((quint64(quintptr(sql.constData())) * 0x9E3779B97F4A7C15ull) >> 56)];
    if (recent.epoch == epoch_ && recent.text.constData() == sql.constData() && recent.text.size() == sql.size())
        return recent.st;
    auto it = cache_.find(sql);
    if (it != cache_.end()) {
        it->used = ++tick_;
        recent = Recent{sql, it->st, epoch_};
        return it->st;
    }
    if (cache_.size() >= kCacheSize)
        evictOldest();
    const QByteArray key = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    StatementInfo info;
    info.reading = reading;
    preparing = &info;
    const int rc = sqlite3_prepare_v3(db, key.constData(), int(key.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    preparing = nullptr;
    if (rc != SQLITE_OK) {
        sqlite3_finalize(st);
        if (reading && info.changesConnection)
            raise(errReadOnly);
        raiseSqlite(db, rc);
    }
    if (!st)
        raise(errSyntax, describe(errSyntax) + QStringLiteral(" (istruzione vuota)"));
    // One statement per text: a second one would be ignored without a word.
    if (tail) {
        sqlite3_stmt* next = nullptr;
        const char* end = key.constData() + key.size();
        if (sqlite3_prepare_v2(db, tail, int(end - tail), &next, nullptr) != SQLITE_OK || next) {
            sqlite3_finalize(next);
            sqlite3_finalize(st);
            raise(errTextAfterStatement);
        }
    }
    cache_.insert(sql, Cached{st, ++tick_});
    if (!sqlite3_stmt_readonly(st) || info.changesConnection)
        statements_[st] = std::move(info);
    recent = Recent{sql, st, epoch_};
    return st;
}

WorkspaceState::StatementInfo& WorkspaceState::statementInfo(sqlite3_stmt* st) { return statements_[st]; }

bool WorkspaceState::onlyReads(sqlite3_stmt* st) const
{
    const auto it = statements_.find(st);
    if (it == statements_.end())
        return sqlite3_stmt_readonly(st) != 0;
    return !it->second.changesConnection && (it->second.onlyTells || sqlite3_stmt_readonly(st));
}

// Drops the least recently used quarter of the cache, skipping statements in use.
void WorkspaceState::evictOldest()
{
    ++epoch_;
    std::vector<std::pair<quint64, QString>> idle;
    idle.reserve(size_t(cache_.size()));
    for (auto i = cache_.cbegin(); i != cache_.cend(); ++i) {
        sqlite3_stmt* st = i->st;
        if (sqlite3_stmt_busy(st) || std::find(pinned.begin(), pinned.end(), st) != pinned.end())
            continue;
        idle.emplace_back(i->used, i.key());
    }
    const size_t drop = std::min(idle.size(), size_t(kCacheSize / 4));
    std::partial_sort(idle.begin(), idle.begin() + std::ptrdiff_t(drop), idle.end());
    for (size_t i = 0; i < drop; ++i) {
        auto it = cache_.find(idle[i].second);
        statements_.erase(it->st);
        sqlite3_finalize(it->st);
        cache_.erase(it);
    }
}

void WorkspaceState::releaseHeldLocks()
{
    auto held = std::move(heldLocks);
    heldLocks.clear();
    std::map<DatabaseState*, std::pair<std::shared_ptr<DatabaseState>, std::vector<std::pair<QString, qint64>>>> byFile;
    for (const HeldLock& h : held)
        if (auto d = h.db.lock(); d && d->locks) {
            auto& entry = byFile[d.get()];
            entry.first = d;
            entry.second.emplace_back(h.table, h.rowid);
        }
    for (auto& [file, entry] : byFile)
        entry.first->locks->releaseAll(entry.second);
}

void WorkspaceState::exec(const char* sql)
{
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        raiseSqlite(db, rc);
}

void WorkspaceState::run(const QString& sql)
{
    sqlite3_stmt* st = prepare(sql);
    StmtUse use(st);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        raiseSqlite(db, rc);
}

void WorkspaceState::clearCache()
{
    ++epoch_;
    for (const Cached& c : std::as_const(cache_))
        sqlite3_finalize(c.st);
    cache_.clear();
    statements_.clear();
}

void WorkspaceState::detach(const QString& alias)
{
    endCursors(this);
    clearCache();
    const QByteArray sql = QStringLiteral("DETACH DATABASE %1").arg(quoteId(alias)).toUtf8();
    sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
}

void WorkspaceState::detachPending()
{
    if (level > 0)
        return;
    auto pending = std::move(pendingDetach);
    pendingDetach.clear();
    for (auto& [path, p] : pending) {
        detach(p.alias);
        detail::attachmentClosed(p.file);
    }
}

DatabaseState* WorkspaceState::databaseByAlias(const char* alias)
{
    for (DatabaseState* d : databases)
        if (d->alias.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

// ---- Workspace -----------------------------------------------------------------------------

Workspace::Workspace() : s_(std::make_unique<WorkspaceState>()) { s_->owner = this; }

Workspace::~Workspace() = default;

namespace {

QString aliasFor(WorkspaceState& ws, const QString& path)
{
    QString base = QFileInfo(path).completeBaseName();
    base.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
    if (base.isEmpty() || base.at(0).isDigit())
        base.prepend(QStringLiteral("db_"));
    auto taken = [&](const QString& a) {
        if (a.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 ||
            a.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            return true;
        for (DatabaseState* d : ws.databases)
            if (d->alias.compare(a, Qt::CaseInsensitive) == 0)
                return true;
        for (auto& [p, pending] : ws.pendingDetach)
            if (pending.alias.compare(a, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QString alias = base;
    for (int n = 2; taken(alias); ++n)
        alias = QStringLiteral("%1_%2").arg(base).arg(n);
    return alias;
}

// The file must be a SQLite database; a Jet/Access file gets its own explanation. Read without
// a descriptor of its own: another workspace of this process may hold the file's locks.
void checkHeader(const QString& path, const QString& canonical)
{
    const QByteArray head = readFileHead(canonical, 100);
    if (head.isNull())
        raise(errDiskOrIo, QStringLiteral("Impossibile aprire il file '%1'.").arg(path));
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)) && head.size() == 100)
        return;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB")
        raise(errNotRecognised,
              QStringLiteral("File di database Jet/Access non supportato: convertire '%1' nel formato "
                             "di database del programma.")
                  .arg(path));
    raise(errNotRecognised, QStringLiteral("Formato di database '%1' non riconosciuto.").arg(path));
}

// Reads the schema of the file on a connection of its own, before anything is made for it
// beside the file: a damaged or truncated file is refused naming it. Other failures (busy, a
// journal to play back) are left to the opening itself.
void probeSchema(const QString& path, const QString& canonical)
{
    sqlite3* db = nullptr;
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(canonical, "/") + "?mode=ro";
    int rc =
        sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    bool damaged = false, foreign = false;
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        damaged = (rc & 0xff) == SQLITE_CORRUPT;
        foreign = (rc & 0xff) == SQLITE_NOTADB;
        // Under the read lock the file is whole: the pages its header counts must be in it.
        sqlite3_stmt* st = nullptr;
        if (rc == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT page_count * page_size FROM pragma_page_count(), pragma_page_size()", -1,
                               &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            damaged = sqlite3_column_int64(st, 0) > QFileInfo(canonical).size();
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db); // ends the read
    if (damaged)
        raise(errDamaged, damagedFileText(path));
    if (foreign)
        raise(errNotRecognised, QStringLiteral("Formato di database '%1' non riconosciuto.").arg(path));
}

// The names of the data file `st` beside it that the lock-file rule gives it: itself linked
// as its lock file, or set aside from there. They are never opened as a data file.
int lockFileNames(const QString& canonical, const struct stat& st)
{
    const QFileInfo info(canonical);
    const QRegularExpression lockName(
        QStringLiteral("^%1\\.ldb(\\.\\d+\\.danneggiato)?$").arg(QRegularExpression::escape(info.fileName())));
    const QDir folder = info.absoluteDir();
    int n = 0;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted)) {
        struct stat other {};
        if (lockName.match(name).hasMatch() &&
            ::lstat(QFile::encodeName(folder.filePath(name)).constData(), &other) == 0 && other.st_dev == st.st_dev &&
            other.st_ino == st.st_ino)
            ++n;
    }
    return n;
}

[[noreturn]] void secondName(const QString& path, const QString& file, const QString& why)
{
    // A journal beside it belongs to the file under its other names, never to a copy.
    const QString journal = file + QStringLiteral("-journal");
    struct stat js {};
    const QString without = ::lstat(QFile::encodeName(journal).constData(), &js) == 0
                                ? QStringLiteral(" (senza il file di giornale '%1')").arg(journal)
                                : QString();
    raise(errCannotOpen, QStringLiteral("Impossibile scrivere nel file di database '%1': %2. Per dargli un nome "
                                        "solo, copiare '%3'%5 con un altro nome, cancellarlo e dare alla copia il "
                                        "nome '%4'.")
                             .arg(path, why, file, QFileInfo(file).fileName(), without));
}

FolderNotice& folderNotice()
{
    static FolderNotice notice;
    return notice;
}

// The type of a FUSE file system (statfs).
constexpr decltype(statfs::f_type) kFuseType = 0x65735546;

// The mounts already said (a FUSE file system other programs may reach another way, a disk that
// cannot be written), by mount point.
std::set<QString>& mountsSaid()
{
    static std::set<QString> said;
    return said;
}

// A field of the mount table, its blanks and other characters written as octal escapes.
QString mountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int c = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(c);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QFile::decodeName(out);
}

// A line of the mount table (/proc/self/mountinfo): where it is mounted, the path in its own file
// system of what is mounted there ("/" for a whole file system), its type, its source and the
// file system's device ("major:minor").
struct Mount {
    QString point, root, type, source, device;
};

std::vector<Mount> mountTable()
{
    std::vector<Mount> mounts;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly))
        return mounts;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        mounts.push_back({mountField(fields[4]), mountField(fields[3]), QString::fromUtf8(fields[dash + 1]),
                          mountField(fields[dash + 2]), QString::fromUtf8(fields[2])});
    }
    return mounts;
}

// The mount holding `path` (the last of the longest mount points above it), null when none.
const Mount* mountOf(const std::vector<Mount>& mounts, const QString& path)
{
    const Mount* found = nullptr;
    for (const Mount& m : mounts) {
        const bool holds = path == m.point || path.startsWith(m.point.endsWith('/') ? m.point : m.point + '/');
        if (holds && (!found || m.point.size() >= found->point.size()))
            found = &m;
    }
    return found;
}

bool onFuse(const QString& path)
{
    struct statfs fs {};
    return ::statfs(QFile::encodeName(path).constData(), &fs) == 0 && fs.f_type == kFuseType;
}

// A FUSE file system that keeps its files on a disk or an image of its own (NTFS, exFAT, FAT):
// no other road leads to them. Known by its type, or by its source: a disk or an image file
// (ntfs-3g shows a plain "fuse" whose source is the disk it reads).
bool diskDriver(const Mount& m)
{
    static const char* const drivers[] = {"fuseblk",    "fuse.fusefat",    "fuse.ntfs-3g", "fuse.lowntfs-3g",
                                          "fuse.exfat", "fuse.exfat-fuse", "fuse.fuse2fs"};
    if (std::any_of(std::begin(drivers), std::end(drivers), [&m](const char* d) { return m.type == QLatin1String(d); }))
        return true;
    struct stat source {};
    return m.source.startsWith('/') && ::stat(QFile::encodeName(m.source).constData(), &source) == 0 &&
           (S_ISBLK(source.st_mode) || S_ISREG(source.st_mode));
}

// Tests: fusefat written as the system's own FAT is (the other behaviours of a FAT through FUSE).
bool damagingDriversWritten = false;

// The disk or image `source` holds a FAT file system: its boot sector names it (FAT12 and FAT16
// at byte 54, FAT32 at byte 82). False where it cannot be read (a disk of another user).
bool fatOn(const QString& source)
{
    QFile disk(source);
    if (!source.startsWith('/') || !disk.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray boot = disk.read(512);
    return boot.size() == 512 && boot.at(510) == char(0x55) && boot.at(511) == char(0xAA) &&
           (boot.mid(54, 3) == "FAT" || boot.mid(82, 5) == "FAT32");
}

// A FUSE driver known to damage the files it writes: fusefat (whose write mode it calls
// experimental itself) loses writes as a file grows, the next opening finds a disk I/O error or
// a malformed file, and both FATs are left damaged. Known by its type, by the name it gives
// itself as the source, or, its names set otherwise, by the FAT on the disk or image it mounts:
// no other FUSE driver serves a FAT. The system's own FAT (vfat) is no FUSE mount.
bool damagingDriver(const Mount& m)
{
    if (damagingDriversWritten)
        return false;
    if (m.type == QLatin1String("fuse.fusefat") || m.source == QLatin1String("fusefat"))
        return true;
    struct stat source {};
    return m.source.startsWith('/') && ::stat(QFile::encodeName(m.source).constData(), &source) == 0 &&
           (S_ISBLK(source.st_mode) || S_ISREG(source.st_mode)) && fatOn(m.source);
}

// The mount point of the damaging FUSE driver (damagingDriver) the file `canonical` lies on, ""
// when it lies on none.
QString damagingMount(const QString& canonical)
{
    if (!onFuse(canonical))
        return QString();
    const std::vector<Mount> mounts = mountTable();
    const Mount* m = mountOf(mounts, canonical);
    return m && damagingDriver(*m) ? m->point : QString();
}

// The files of a folder on a damaging driver are opened for reading only: said once a mount.
void sayDamagingDriver(const QString& canonical, const QString& point)
{
    if (!folderNotice() || !mountsSaid().insert(point).second)
        return;
    folderNotice()(QStringLiteral("La cartella '%1' è su un disco FAT montato con fusefat, che danneggia i file "
                                  "mentre li scrive: i suoi archivi si aprono in sola lettura e nessuna modifica "
                                  "viene salvata. Per lavorarci, copiare la cartella su un altro disco, oppure "
                                  "montare il disco dal sistema (vfat).")
                       .arg(QFileInfo(canonical).absolutePath()));
}

// The path of a file on a FUSE file system spelled as its folders list it. A FAT through fusefat
// finds a file under any case of its name, and gives it another inode for each spelling: two
// programs spelling the folder apart would lock apart.
QString listedSpelling(const QString& canonical)
{
    if (!onFuse(canonical))
        return canonical;
    const std::vector<Mount> mounts = mountTable();
    const Mount* m = mountOf(mounts, canonical);
    if (!m)
        return canonical;
    QString spelled = m->point;
    const QStringList parts = canonical.mid(m->point.size()).split('/', Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QDir folder(spelled);
        const QStringList listed =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        QString name = part;
        if (!listed.contains(part)) {
            const auto same = [&part](const QString& n) { return n.compare(part, Qt::CaseInsensitive) == 0; };
            if (std::count_if(listed.cbegin(), listed.cend(), same) == 1)
                name = *std::find_if(listed.cbegin(), listed.cend(), same);
        }
        spelled = folder.filePath(name);
    }
    return spelled;
}

// A FUSE view of a local folder (bindfs: its source the folder's path): the programs that use the
// folder itself lock apart from the ones that use the view, so the view is not written. The file
// behind it is named only when the folder under the source's name holds this very file (the view
// shows its inode): the folder may have been renamed since, another one taken its name.
void refuseView(const QString& path, const QString& canonical, const struct stat& st, const Mount& m)
{
    if (!m.source.startsWith('/'))
        return;
    const QByteArray source = QFile::encodeName(m.source);
    struct stat local {};
    const bool there = ::stat(source.constData(), &local) == 0;
    if (there && (!S_ISDIR(local.st_mode) || onFuse(m.source)))
        return; // an image, a device, a view of another FUSE folder
    const QString real = QDir::cleanPath(m.source + '/' + canonical.mid(m.point.size()));
    struct stat behind {};
    if (there && ::stat(QFile::encodeName(real).constData(), &behind) == 0 && S_ISREG(behind.st_mode) &&
        behind.st_ino == st.st_ino)
        raise(errCannotOpen, QStringLiteral("Impossibile scrivere nel file di database '%1': la cartella '%2' è una "
                                            "vista (FUSE) della cartella '%3', e i programmi che usano l'una non "
                                            "vedono i blocchi di quelli che usano l'altra. Aprire il file '%4'.")
                                 .arg(path, m.point, m.source, real));
    raise(errCannotOpen, QStringLiteral("Impossibile scrivere nel file di database '%1': la cartella '%2' è una vista "
                                        "(FUSE) di una cartella che si chiamava '%3' e ora ha un altro nome, e i "
                                        "programmi che usano l'una non vedono i blocchi di quelli che usano "
                                        "l'altra. Aprire il file dalla cartella stessa.")
                             .arg(path, m.point, m.source));
}

// The file a mount of a file (mount --bind) shows, under its own name: where a mount of the same
// file system shows the path the bind mount took it from, the file there being this one. Empty
// when no mount shows it.
QString boundFrom(const Mount& bound, const std::vector<Mount>& mounts, const struct stat& st)
{
    for (const Mount& m : mounts) {
        if (&m == &bound || m.device != bound.device)
            continue;
        const QString root = m.root == QLatin1String("/") ? QString() : m.root;
        if (!bound.root.startsWith(root + '/'))
            continue;
        const QString file = QDir::cleanPath(m.point + '/' + bound.root.mid(root.size()));
        struct stat there {};
        if (file != bound.point && ::stat(QFile::encodeName(file).constData(), &there) == 0 && S_ISREG(there.st_mode) &&
            there.st_dev == st.st_dev && there.st_ino == st.st_ino)
            return file;
    }
    return QString();
}

// The data file mounted over another file, or over it (mount --bind of a file): the two paths are
// two names to SQLite, each with a journal of its own.
void refuseMountedFile(const QString& path, const QString& canonical, const struct stat& st,
                       const std::vector<Mount>& mounts)
{
    for (const Mount& m : mounts) {
        if (m.root == QLatin1String("/"))
            continue; // a whole file system: never a file
        struct stat there {};
        if (::stat(QFile::encodeName(m.point).constData(), &there) != 0 || !S_ISREG(there.st_mode) ||
            there.st_dev != st.st_dev || there.st_ino != st.st_ino)
            continue;
        if (m.point == canonical) {
            const QString source = boundFrom(m, mounts, st);
            raise(errCannotOpen,
                  QStringLiteral("Impossibile scrivere nel file di database '%1': al suo posto è montato "
                                 "un altro file (mount --bind), che altri programmi aprono con il suo "
                                 "nome, e le modifiche degli uni andrebbero perse per gli altri. "
                                 "Smontare '%2' e aprire %3.")
                      .arg(path, canonical,
                           source.isEmpty() ? QStringLiteral("il file stesso")
                                            : QStringLiteral("il file '%1'").arg(source)));
        }
        raise(errCannotOpen, QStringLiteral("Impossibile scrivere nel file di database '%1': il file è montato "
                                            "(mount --bind) anche al posto di '%2', e due programmi che lo aprissero "
                                            "per le due strade perderebbero l'uno le modifiche dell'altro. Smontare "
                                            "'%2'.")
                                 .arg(path, m.point));
    }
}

// A data file written under two names (hard links) is two files to SQLite and to the record
// locks: each name has a journal and a lock file of its own, so two programs on two names write
// over each other, and the journal of a commit cut off is played back only under the name it was
// written with. Such a file is not written; nor is one mounted over another name or seen through a
// view of its folder.
void refuseSecondRoads(const QString& path, const QString& canonical)
{
    struct stat st {};
    if (::stat(QFile::encodeName(canonical).constData(), &st) != 0)
        return; // the opening says why
    if (st.st_nlink > 1 && qint64(st.st_nlink) - lockFileNames(canonical, st) > 1)
        secondName(path, canonical,
                   QStringLiteral("il file ha più di un nome (collegamento fisico) e due programmi che lo "
                                  "aprissero con nomi diversi perderebbero l'uno le modifiche dell'altro"));
    const std::vector<Mount> mounts = mountTable();
    refuseMountedFile(path, canonical, st, mounts);
    const QString folder = QFileInfo(canonical).absolutePath();
    const Mount* m = onFuse(folder) ? mountOf(mounts, folder) : nullptr;
    if (!m || diskDriver(*m))
        return;
    refuseView(path, canonical, st, *m);
    // Other FUSE file systems (a share) are said once a mount.
    if (mountsSaid().insert(m->point).second && folderNotice())
        folderNotice()(QStringLiteral("La cartella '%1' è su un file system FUSE (%2): i programmi che "
                                      "raggiungono i suoi file per un'altra strada non ne vedono i blocchi, e le "
                                      "modifiche dell'uno possono andare perse. Tutti i programmi usino la "
                                      "stessa cartella.")
                           .arg(folder, m->source));
}

// A file on a disk mounted read-only (a write-protected stick): said once a mount, as no change
// can be saved there.
void sayReadOnlyMount(const QString& canonical)
{
    struct statvfs vfs {};
    if (::statvfs(QFile::encodeName(canonical).constData(), &vfs) != 0 || !(vfs.f_flag & ST_RDONLY) || !folderNotice())
        return;
    const QString folder = QFileInfo(canonical).absolutePath();
    const std::vector<Mount> mounts = mountTable();
    const Mount* m = mountOf(mounts, folder);
    if (mountsSaid().insert(m ? m->point : folder).second)
        folderNotice()(QStringLiteral("La cartella '%1' è su un disco in sola lettura (protetto da scrittura): i suoi "
                                      "archivi si possono consultare, ma nessuna modifica può essere salvata.")
                           .arg(folder));
}

// The time a file was made (nanoseconds), false where the file system does not keep it.
bool birthTime(const QString& file, qint64& ns)
{
    struct statx sx {};
    if (::statx(AT_FDCWD, QFile::encodeName(file).constData(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &sx) != 0 ||
        !(sx.stx_mask & STATX_BTIME))
        return false;
    ns = qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    return true;
}

// A journal SQLite would play back: it begins with the journal's magic number.
bool hotJournal(const QString& journal)
{
    QFile f(journal);
    return f.open(QIODevice::ReadOnly) && f.read(8) == QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
}

// The files SQLite makes beside a data file (its journal, the log and the index of WAL mode) are
// written through whatever stands at their names: one of another name (a user's file linked there)
// or that is no file is refused before any connection, as an index is emptied at the first one,
// for reading too. A journal made before its data file was left beside another file (a copy put in
// its place after a change cut off): played back, it would undo saved changes.
void refuseCompanions(const QString& path, const QString& canonical, bool readOnly)
{
    const QString lead = readOnly ? QStringLiteral("Impossibile aprire il file di database '%1'").arg(path)
                                  : QStringLiteral("Impossibile scrivere nel file di database '%1'").arg(path);
    const QString journal = canonical + QStringLiteral("-journal");
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString file = canonical + QLatin1String(suffix);
        struct stat st {};
        if (::lstat(QFile::encodeName(file).constData(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_nlink == 1))
            continue;
        // A journal of a change cut off is kept, under one name; anything else is moved away
        // whole, its other names untouched.
        if (file == journal && hotJournal(file))
            raise(errCannotOpen, QStringLiteral("%1: il suo file di giornale '%2' ha più di un nome o non è un file, e "
                                                "una modifica interrotta non sarebbe annullata sotto ogni nome. Per "
                                                "dargli un nome solo, copiare '%2' con un altro nome, cancellarlo e "
                                                "dare alla copia il nome '%3'.")
                                     .arg(lead, file, QFileInfo(file).fileName()));
        raise(errCannotOpen,
              QStringLiteral("%1: al nome '%2', dove il programma scrive il %3 del file, c'è un file "
                             "con altri nomi o che non è un file, e il programma ci scriverebbe "
                             "sopra. Spostare '%2' in un'altra cartella e riprovare.")
                  .arg(lead, file, file == journal ? QStringLiteral("giornale") : QStringLiteral("giornale WAL")));
    }
    // What the journal holds of its file is judged when SQLite is about to play it back
    // (journal.cpp). A copy of the company folder made of links while a change was being saved
    // holds the file and its journal as they stood then, which nothing in them tells from a change
    // cut off: a journal made before its file is not the file's.
    qint64 made = 0, fileMade = 0;
    if (birthTime(journal, made) && birthTime(canonical, fileMade) && made < fileMade && hotJournal(journal))
        refuseForeignJournal(lead, journal);
}

} // namespace

std::shared_ptr<Database> Workspace::openDatabase(const QString& path, bool readOnly)
{
    WorkspaceState& ws = *s_;
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists() || !fi.isFile())
        raise(errFileNotFound, QStringLiteral("Impossibile trovare il file '%1'.").arg(path));
    QString canonical = listedSpelling(fi.canonicalFilePath());
    const bool forWriting = !readOnly;

    auto found = ws.files.find(canonical);
    if (found != ws.files.end()) {
        if (auto live = found->second.lock())
            return std::shared_ptr<Database>(new Database(live));
    }
    // The same file under another name or road (a hard link, a bind mount): the attachment the
    // workspace has. A second one would take SQLite's locks apart from the first, and a commit of
    // the first would meet its own workspace as another user.
    if (const detail::FileId id = detail::fileIdOf(canonical); id != detail::FileId{}) {
        for (const auto& [name, weak] : ws.files)
            if (auto live = weak.lock(); live && live->file == id)
                return std::shared_ptr<Database>(new Database(live));
        for (const auto& [name, pending] : ws.pendingDetach)
            if (pending.file == id)
                canonical = name; // closed in a transaction, still attached
    }
    // A file on a driver that damages what it writes is only read, and nothing is made beside it.
    const QString damaging = damagingMount(canonical);
    if (!damaging.isEmpty() && !readOnly) {
        readOnly = true;
        sayDamagingDriver(canonical, damaging);
    }
    if (!readOnly)
        refuseSecondRoads(path, canonical);
    refuseCompanions(path, canonical, readOnly);
    checkHeader(path, canonical);
    probeSchema(path, canonical);
    // With nothing attached the main file moves beside the first file opened.
    ws.placeMainBeside(canonical, damaging.isEmpty());

    QString alias;
    detail::FileId file;
    auto pending = ws.pendingDetach.find(canonical);
    const bool wasPending = pending != ws.pendingDetach.end();
    if (wasPending) {
        alias = pending->second.alias; // still attached: the last handle was closed in a transaction
        file = pending->second.file;
        ws.pendingDetach.erase(pending);
    } else {
        alias = aliasFor(ws, canonical);
        QByteArray uri = "file:" + QUrl::toPercentEncoding(canonical, "/") + (readOnly ? "?mode=ro" : "?mode=rw") +
                         "&vfs=" + journalCheckingVfs();
        takeRefusedJournal();
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteId(alias)).toUtf8();
        int rc = sqlite3_prepare_v2(ws.db, sql.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_bind_text(st, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(st);
        }
        sqlite3_finalize(st);
        // Attaching reads the schema, playing back a hot journal or refusing to; reading it
        // again finds a damaged file here and not at the first table.
        const auto refused = [&](int code, bool attached) {
            const int number = jetNumberOf(ws.db, code);
            const bool toUndo = sqlite3_extended_errcode(ws.db) == SQLITE_READONLY_ROLLBACK;
            const QString foreign = takeRefusedJournal();
            if (attached)
                ws.detach(alias);
            const QString journal = canonical + QStringLiteral("-journal");
            if (!foreign.isEmpty())
                refuseForeignJournal(QStringLiteral("Impossibile scrivere nel file di database '%1'").arg(path),
                                     foreign);
            if (toUndo && hotJournalForeign(journal, canonical))
                refuseForeignJournal(QStringLiteral("Impossibile aprire il file di database '%1'").arg(path), journal);
            if (toUndo)
                raise(errCannotOpen, QStringLiteral("Impossibile aprire il file di database '%1' per leggerlo: "
                                                    "accanto ad esso c'è il file di giornale '%2' di una modifica "
                                                    "interrotta, che si annulla aprendo il file per scriverlo.")
                                         .arg(path, journal));
            if (number == errDamaged)
                raise(errDamaged, damagedFileText(path));
            if (number == errNotRecognised)
                raise(errNotRecognised, QStringLiteral("Formato di database '%1' non riconosciuto.").arg(path));
            raiseSqlite(ws.db, code);
        };
        if (rc != SQLITE_DONE && rc != SQLITE_OK)
            refused(rc, false);
        // Every commit reaches the disk before it is reported done. A page cache of up to 32 MB
        // keeps a code table of 100,000 rows in memory across full scans of it.
        const QByteArray sync =
            QStringLiteral("PRAGMA %1.synchronous=FULL; PRAGMA %1.cache_size=-32768").arg(quoteId(alias)).toUtf8();
        sqlite3_exec(ws.db, sync.constData(), nullptr, nullptr, nullptr);
        const QByteArray probe = QStringLiteral("SELECT count(*) FROM %1.sqlite_schema").arg(quoteId(alias)).toUtf8();
        rc = sqlite3_exec(ws.db, probe.constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            refused(rc, true);
        // A write-ahead log keeps a commit over two files from being all-or-nothing: the file
        // goes back to a rollback journal, or is refused.
        QString mode;
        const QByteArray journal = QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(quoteId(alias)).toUtf8();
        rc = sqlite3_prepare_v2(ws.db, journal.constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            mode = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0) {
            // Only a file that may be written goes back; one that may not is in the mode it was left in.
            const bool unwritable = sqlite3_db_readonly(ws.db, alias.toUtf8().constData()) == 1;
            ws.detach(alias);
            if (unwritable)
                raise(errReadOnly, QStringLiteral("Impossibile aprire '%1': il file è in modalità WAL e può essere "
                                                  "aperto solo per leggerlo. Aprirlo una volta da un programma che "
                                                  "possa scriverlo.")
                                       .arg(path));
            raise(errCurrentlyLocked, QStringLiteral("Impossibile aprire '%1': il file è in modalità WAL e un altro "
                                                     "programma lo sta usando. Chiudere gli altri programmi e "
                                                     "riprovare.")
                                          .arg(path));
        }
    }
    // A file the user may not write is opened for reading: every change is refused before any
    // lock is taken. So is a file in a folder the user may not write: no journal and no lock
    // file could be made beside it.
    if (!readOnly && sqlite3_db_readonly(ws.db, alias.toUtf8().constData()) == 1)
        readOnly = true;
    if (!readOnly && ::access(QFile::encodeName(QFileInfo(canonical).absolutePath()).constData(), W_OK | X_OK) != 0)
        readOnly = true;
    if (forWriting && readOnly && !wasPending)
        sayReadOnlyMount(canonical);
    auto state = std::make_shared<DatabaseState>(&ws, path, canonical, alias, readOnly);
    state->file = wasPending ? file : detail::attachmentOpened(canonical);
    ws.files[canonical] = state;
    if (!readOnly)
        state->prepareReserve();
    return std::shared_ptr<Database>(new Database(state));
}

void Workspace::beginTrans()
{
    WorkspaceState& ws = *s_;
    endCursors(&ws);
    // Each file is reserved when the transaction first touches it: a writer of one file does
    // not hold up a writer of another.
    if (ws.level == 0) {
        ws.exec("BEGIN");
        ++ws.transactionNo;
    } else
        ws.exec(QStringLiteral("SAVEPOINT dao_t%1").arg(ws.level).toUtf8().constData());
    ++ws.level;
}

void Workspace::commitTrans()
{
    WorkspaceState& ws = *s_;
    endCursors(nullptr); // a read of another workspace would hold up the commit
    if (ws.level == 0)
        raise(errNoTransaction);
    if (ws.level == 1) {
        if (!sqlite3_get_autocommit(ws.db))
            ws.exec("COMMIT");
    } else {
        ws.exec(QStringLiteral("RELEASE dao_t%1").arg(ws.level - 1).toUtf8().constData());
    }
    --ws.level;
    if (ws.level == 0)
        ws.releaseHeldLocks();
    ws.detachPending();
}

void Workspace::rollback()
{
    WorkspaceState& ws = *s_;
    endCursors(&ws);
    if (ws.level == 0)
        raise(errNoTransaction);
    ++ws.gen;
    if (ws.level == 1) {
        if (!sqlite3_get_autocommit(ws.db))
            ws.exec("ROLLBACK");
    } else {
        const QString sp = QStringLiteral("dao_t%1").arg(ws.level - 1);
        ws.exec(QStringLiteral("ROLLBACK TO %1").arg(sp).toUtf8().constData());
        ws.exec(QStringLiteral("RELEASE %1").arg(sp).toUtf8().constData());
    }
    --ws.level;
    if (ws.level == 0)
        ws.releaseHeldLocks();
    ws.detachPending();
}

void Workspace::setBusyTimeout(int milliseconds) { s_->busyTimeout = milliseconds; }

int Workspace::busyTimeout() const { return s_->busyTimeout; }

void Workspace::setProgressNotice(std::function<void()> notice, int steps)
{
    s_->progressNotice = std::move(notice);
    s_->progressSteps = std::max(1, steps);
    if (s_->db) {
        if (s_->progressNotice)
            sqlite3_progress_handler(s_->db, s_->progressSteps, progressStep, s_.get());
        else
            sqlite3_progress_handler(s_->db, 0, nullptr, nullptr);
    }
}

int Workspace::transactionLevel() const { return s_->level; }

QString Workspace::userName()
{
    if (const passwd* pw = getpwuid(geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString Workspace::hostName() { return QSysInfo::machineHostName(); }

qint64 processStart() { return detail::processStart(qint64(::getpid())); }

bool runAlive(qint64 pid, qint64 start) { return detail::processAlive(pid, start); }

void Workspace::releaseAllLocks()
{
    for (DatabaseState* d : s_->databases)
        if (d->locks)
            d->locks->releaseProcess();
}

// ---- default workspace ---------------------------------------------------------------------

namespace {
std::unique_ptr<Workspace>& defaultSlot()
{
    static std::unique_ptr<Workspace> w;
    return w;
}
} // namespace

Workspace& defaultWorkspace()
{
    auto& w = defaultSlot();
    if (!w)
        w = std::make_unique<Workspace>();
    return *w;
}

void resetDefaultWorkspace() { defaultSlot().reset(); }

bool lockHeldInTransaction()
{
    const auto& w = defaultSlot();
    if (!w || w->state()->level == 0)
        return false;
    const WorkspaceState& ws = *w->state();
    auto held = [&](const QString& alias) {
        return sqlite3_txn_state(ws.db, alias.toUtf8().constData()) > SQLITE_TXN_NONE;
    };
    for (const DatabaseState* d : ws.databases)
        if (held(d->alias))
            return true;
    for (const auto& [path, p] : ws.pendingDetach) // closed in the transaction, still attached
        if (held(p.alias))
            return true;
    return false;
}

WaitNotice setWaitNotice(WaitNotice notice) { return std::exchange(waitNotice(), std::move(notice)); }

WaitNotice setLongWaitNotice(WaitNotice notice) { return std::exchange(longWaitNotice(), std::move(notice)); }

WaitNotice setPauseNotice(WaitNotice notice) { return std::exchange(pauseNotice(), std::move(notice)); }

namespace detail {
void setDamagingDriversWritten(bool written) { damagingDriversWritten = written; }
} // namespace detail

FolderNotice setFolderNotice(FolderNotice notice) { return std::exchange(folderNotice(), std::move(notice)); }

void newWaitBudget()
{
    waitBudget().since.invalidate();
    waitBudget().told = false;
}

// ---- new database files --------------------------------------------------------------------

void createDatabase(const QString& path, const QString& schemaSql)
{
    if (QFileInfo::exists(path))
        raise(errDatabaseExists, QStringLiteral("Il database '%1' esiste già.").arg(path));
    const QString folder = QFileInfo(path).absolutePath();
    if (!damagingMount(QFileInfo(folder).canonicalFilePath()).isEmpty())
        raise(errReadOnly, QStringLiteral("Impossibile creare il file '%1': la cartella '%2' è su un disco FAT "
                                          "montato con fusefat, che danneggia i file mentre li scrive. Creare "
                                          "il file su un altro disco, oppure montare il disco dal sistema (vfat).")
                               .arg(path, folder));
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // Through the layer's own files, as every later write: its journal marked, and removed at the
    // commit also where a share still holds it a moment after its close.
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, journalCheckingVfs());
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        raise(errDiskOrIo, QStringLiteral("Impossibile creare il file '%1'.").arg(path));
    }
    registerCollation(db);
    const QByteArray sql = ("PRAGMA journal_mode=DELETE; BEGIN; " + schemaSql + "\n; COMMIT;").toUtf8();
    rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        try {
            raiseSqlite(db, rc);
        } catch (...) {
            sqlite3_close(db);
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
            throw;
        }
    }
    sqlite3_close(db);
}

} // namespace dao
