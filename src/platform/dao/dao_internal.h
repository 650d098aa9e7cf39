#pragma once
// Internals of the data-access layer, shared by its .cpp files only.

#include "platform/dao/dao.h"

// The system library is built with the pre-update hook; its header declares it on request.
#ifndef SQLITE_ENABLE_PREUPDATE_HOOK
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#endif
#include <sqlite3.h>

#include <QHash>
#include <QSet>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace dao::detail {

// ---- errors --------------------------------------------------------------------------------
QString describe(int number);
[[noreturn]] void raise(int number);
[[noreturn]] void raise(int number, const QString& description);
// Maps a SQLite failure of `db` to the Jet number and raises it.
[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& what = QString());
// The same for a statement that failed, `reading` when it only reads: a read refused because the
// file is busy says so as a read.
[[noreturn]] void raiseStep(sqlite3* db, int rc, bool reading);
// A read's statement that would write (an INSERT, a DELETE, a DDL) or change the connection (a
// transaction, a savepoint, an attachment, a PRAGMA that sets or writes): refused with 3027 before it runs,
// so a road that reads never changes the file nor what the workspace does next.
void refuseWrite(const WorkspaceState& ws, sqlite3_stmt* st);
// The description of 3049 for the file.
QString damagedFileText(const QString& file);
int jetNumberOf(sqlite3* db, int rc);

// ---- collation -----------------------------------------------------------------------------
extern const char* const kCollation; // "JETTEXT"
int registerCollation(sqlite3* db);
int compareJetText(const char* a, int na, const char* b, int nb);
// `text` LIKE `pattern` (UTF-8) as the collation compares; `escape` is a byte or -1.
bool likeJetText(const char* pattern, int np, const char* text, int nt, int escape);
// A text as the collation and LIKE compare it: case folded (ASCII letters lowered, any other
// text folded whole), trailing blanks dropped when `trimTrailing`.
QByteArray foldJetText(const char* text, int n, bool trimTrailing);
// jetfold(text) of SQL: the folded text without trailing blanks.
void foldFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv);
// Suffix of the name of a table's contains index (its shadow tables and triggers carry it too):
// never a table of the program.
inline constexpr const char* kContainsSuffix = ".contains";

// ---- column types and values ---------------------------------------------------------------
struct ColumnInfo {
    QString name;
    FieldType type = FieldType::Text;
    int size = 255;
    bool notNull = false;
    bool computed = false; // snapshot column with no declared type: read as stored
};

// Declared type of a schema column ("TEXT(10)", "LONG", ...).
void parseDeclaredType(const QString& decl, ColumnInfo& c);
int defaultSize(FieldType t);

// Converts an assigned value into the stored form of the column (qint64, double, QString, or
// null) or raises 3163/3349/3421.
QVariant toStorage(const ColumnInfo& c, const QVariant& v);
// How `v` is stored without a conversion: AsIs (a text that fits, a finite double for a double
// column), Whole (a whole number in the column's range, stored as the qint64 `whole`), or
// Converted (toStorage converts it or refuses it).
enum class StoredForm { AsIs, Whole, Converted };
StoredForm storedForm(const ColumnInfo& c, const QVariant& v, qint64& whole);
// A whole number a column of type `t` keeps as it is (Byte, Integer, Long or Counter in range).
bool wholeFits(FieldType t, qint64 n);
// Value as the program sees it, from the stored form.
QVariant present(const ColumnInfo& c, const QVariant& stored);
// Room for the texts bound to one statement run: bound without a copy of SQLite's own, valid
// until the arena is reset (the statement's bindings are cleared before that).
class TextArena {
public:
    char* take(size_t n)
    {
        if (block_ < sizes_.size() && used_ + n <= sizes_[block_]) {
            char* p = blocks_[block_].get() + used_;
            used_ += n;
            return p;
        }
        return takeNext(n);
    }
    void keepUpTo(const char* end) { used_ = size_t(end - blocks_[block_].get()); }
    // The text in UTF-8, kept here until the next reset.
    std::string_view utf8(QStringView s);
    void reset() { block_ = used_ = 0; }

private:
    char* takeNext(size_t n);
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::vector<size_t> sizes_;
    size_t block_ = 0, used_ = 0;
};

// Binds a parameter value (QDate as day serial, bool as -1/0); texts go into `arena` when given.
int bindValue(sqlite3_stmt* st, int i, const QVariant& v, TextArena* arena = nullptr);

// A field's value set without a QVariant, in the form it is bound: a whole number, a double or
// a UTF-8 text (its bytes in the recordset's arena).
struct SetValue {
    int kind = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT or SQLITE_TEXT
    int len = 0;
    union {
        qint64 i;
        double d;
        const char* text;
    };
    SetValue() : i(0) {}
    QVariant value() const;
    int bind(sqlite3_stmt* st, int at) const;
};
// Converts a seek key to the column's stored form when possible (never raises).
QVariant keyToStorage(const ColumnInfo& c, const QVariant& v);

// ---- rows ----------------------------------------------------------------------------------
// Kind of a cell a batch did not read (its column was not asked for yet).
constexpr int kNotRead = 0;

struct Cell {
    int kind = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB, SQLITE_NULL
    int len = 0;
    union {
        qint64 i;
        double d;
        qint64 off;
    };
    Cell() : i(0) {}
};

// Rows read from a statement, kept in one arena (no allocation per row).
struct RowSet {
    int ncol = 0;
    bool mapped = false;  // statement columns are those of `map`, else every column in order
    std::vector<int> map; // column of the cell of each statement column
    std::vector<qint64> rowids;
    std::vector<Cell> cells;
    std::string bytes;

    int size() const { return int(rowids.size()); }
    void clear()
    {
        rowids.clear();
        cells.clear();
        bytes.clear();
    }
    // Appends the current row of st: column 0 is the rowid when withRowid, then ncol columns (or
    // the columns of `map`; the others are kNotRead).
    void append(sqlite3_stmt* st, bool withRowid);
    const Cell& cell(int row, int col) const { return cells[size_t(row) * ncol + col]; }
    QVariant stored(int row, int col) const { return value(cell(row, col)); }
    QVariant value(const Cell& c) const;
    void replaceRow(int row, const RowSet& from, int fromRow);
};

// ---- statements ----------------------------------------------------------------------------
// Resets a statement when leaving a scope, so no read lock is kept between calls.
struct StmtUse {
    sqlite3_stmt* st;
    explicit StmtUse(sqlite3_stmt* s) : st(s) {}
    ~StmtUse()
    {
        if (st) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    }
    StmtUse(const StmtUse&) = delete;
    StmtUse& operator=(const StmtUse&) = delete;
};

// A statement whose every parameter is bound before each run (the writes of a recordset): only
// reset after use, its bindings left to the next run's.
struct StmtRun {
    sqlite3_stmt* st;
    explicit StmtRun(sqlite3_stmt* s) : st(s) {}
    ~StmtRun()
    {
        if (st)
            sqlite3_reset(st);
    }
    StmtRun(const StmtRun&) = delete;
    StmtRun& operator=(const StmtRun&) = delete;
};

QString quoteId(const QString& name);

// ---- schema --------------------------------------------------------------------------------
struct IndexInfo {
    QString name;     // short name ("primaria")
    QString fullName; // stored name ("Clienti.primaria")
    std::vector<int> cols;
    bool unique = false;
};

struct TableInfo {
    QString name;   // as stored
    QString lower;  // the name in lower case, as record locks name the table
    QString target; // the table as statements name it: alias and quoted name
    std::vector<ColumnInfo> cols;
    QHash<QString, int> byName;  // exact
    QHash<QString, int> byLower; // case-insensitive
    std::vector<IndexInfo> indexes;
    int counterCol = -1;
    QString selectList; // rowid, "c1", "c2", ...
    int columnIndex(const QString& name) const;
};

// ---- locks ---------------------------------------------------------------------------------
struct Owner {
    QString user, host;
    qint64 pid = 0, start = 0, ws = 0;
    int slot = -1; // byte of the lock file the holder keeps locked while it lives
};

// Bytes of the lock file held by the workspaces, one each, far from the bytes SQLite locks.
inline constexpr qint64 kSlotBase = 0x20000000;
inline constexpr int kSlots = 4096;
// A row lock covers the first slot+1 bytes of the row's region (2 * kSlots bytes, by a hash of
// the table and the rowid); a workspace holding rows of a table keeps a shared lock on its byte.
inline constexpr qint64 kTableBase = qint64(1) << 34;
inline constexpr qint64 kTableBytes = qint64(1) << 24;
inline constexpr qint64 kRowBase = qint64(1) << 40;
inline constexpr qint64 kRowRegions = qint64(1) << 38;
qint64 rowRegion(const QString& table, qint64 rowid);
qint64 tableByte(const QString& table);
// A workspace holding rows keeps a shared lock on a byte of the database file itself, found from
// the identity of the lock file it holds them in: whatever happens to the lock file's name, the
// others see that rows are held in a lock file that is no longer the one under the name. Far from
// the bytes SQLite locks.
inline constexpr qint64 kAnchorBase = qint64(1) << 36;
inline constexpr qint64 kAnchorBytes = qint64(1) << 32;
qint64 anchorByte(quint64 inode);
// A file as the system knows it, whatever name it was opened under: a second name (a hard link)
// is the same file.
struct FileId {
    quint64 dev = 0, ino = 0;
    auto operator<=>(const FileId&) const = default;
};
// Attachments of a database file by the workspaces of this process, under any of its names: the
// descriptors of the file this layer opens itself (the anchors, the header check, a lock file
// found to be the file) are closed only once none is left, as closing any descriptor of a file
// drops every lock SQLite holds on it for this process.
FileId attachmentOpened(const QString& canonical);
// The file at `path` (followed through links); empty when it cannot be looked at.
FileId fileIdOf(const QString& path);
void attachmentClosed(FileId file);
// The first `bytes` bytes of a database file (fewer at its end), read through a descriptor kept
// for the anchors; null when the file cannot be read.
QByteArray readFileHead(const QString& canonical, int bytes);
// The same from `at`.
QByteArray readFileBytes(const QString& canonical, qint64 at, int bytes);

// ---- hot journals (journal.cpp) ---------------------------------------------------------------
// The name of the VFS the data files are attached through: SQLite's own, but a hot journal is
// played back only into the file it was written for; another one fails the opening (SQLITE_CANTOPEN)
// and is noted for takeRefusedJournal.
const char* journalCheckingVfs();
// The hot journal this thread's connections refused last (then forgotten); empty when none.
QString takeRefusedJournal();
// Whether the hot journal `journal` beside the data file was not written for it as it stands, read
// outside SQLite's locks: for what a reading that cannot play it back says.
bool hotJournalForeign(const QString& journal, const QString& canonical);
// Refuses, with 3051, a file beside which stands a journal that is not its own.
[[noreturn]] void refuseForeignJournal(const QString& lead, const QString& journal);

class LockFile {
public:
    LockFile(QString path, const Owner& me);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;
    // Takes the row (re-entrant for this workspace); raises 3260 naming the holder.
    void acquire(const QString& table, qint64 rowid);
    void release(const QString& table, qint64 rowid);
    void releaseAll(const std::vector<std::pair<QString, qint64>>& rows);
    // Raises 3260 when another live owner holds the row.
    void check(const QString& table, qint64 rowid);
    // True when another owner holds some row of the table (cheap pre-test).
    bool othersHold(const QString& table);
    void releaseMine();    // every lock of this workspace
    void releaseProcess(); // every lock of this process on the file
    bool heldByMe(const QString& table, qint64 rowid) const;
    // Called by the watch of the folder: a name entered it (empty: any name may have); the watch
    // ended.
    void nameEntered(const QByteArray& name);
    void unwatched();

private:
    // The file under the name, open (made when `create`); false when absent. A file already open
    // is looked at again: when it is no longer the one under the name, the workspace goes on with
    // the one there, its own locks taken again in it.
    bool open(bool create);
    bool openNamed(bool create); // opens the file under the name
    void look(bool create);      // the file open against the name
    void moveTo(bool create);    // to the file now under the name
    void closeFile();
    void checkStrangers(); // raises 3218 while another program holds rows of a lock file not named
    bool strangerHolds(qint64 skip);
    int anchorFd();
    void anchor();
    void dropAnchor();
    bool knownAbsent();
    void moveAside();
    bool ownName(const struct stat& st);
    bool takeBack(const struct stat& st);
    void refuseIfHeldElsewhere(const QByteArray& file);
    sqlite3_stmt* prep(const char* sql);
    // Slot of the workspace holding a byte of the region, or:
    static constexpr int kFree = -2;    // nobody
    static constexpr int kUnknown = -1; // a lock of another shape
    int holderSlot(qint64 region) const;
    Owner holderOf(int slot); // as named in the holders table
    void takeRegion(qint64 region);
    void dropRegionRef(qint64 region, bool held);
    void dropTableRef(qint64 byte);
    QString path_;
    Owner me_;
    sqlite3* db_ = nullptr;
    int fd_ = -1;   // open-file locks of this workspace
    int slot_ = -1; // the byte it holds
    std::map<std::string, sqlite3_stmt*> stmts_;
    std::map<std::pair<QString, qint64>, int> mine_;
    std::map<qint64, int> regionRefs_; // rows of mine in each region held (two rows may share one)
    std::map<qint64, int> tableRefs_;  // rows of mine under each table byte
    // Absent at the last look, the folder watched since and no name of the file entered it.
    bool absent_ = false;
    int watch_ = -1;            // the folder's watch, while this file is not open
    QByteArray name_;           // path_ as the system takes it
    quint64 dev_ = 0, ino_ = 0; // the file open
    int anchorFd_ = -1;         // the database file, for the anchor
    qint64 anchored_ = -1;      // the anchor byte held while rows are
    bool strangers_ = false;    // another program held rows of a lock file not named, at the last look
};

// Tests: the folder watch refused, as on a folder that cannot be watched (a network share).
void setFolderWatchRefused(bool refused);

// Tests: a FAT through fusefat written as the system's own FAT (vfat) is, for the tests of what
// else such a disk does (no links, no birth times, names in any case); false, the default: its
// files are only read.
void setDamagingDriversWritten(bool written);

// Looks at lock files by this process so far: a name looked up, or the locks of the others on
// a file read.
quint64 lockFileLooks();

bool processAlive(qint64 pid, qint64 start);
qint64 processStart(qint64 pid);

bool liveWorkspace(qint64 serial);

} // namespace dao::detail

namespace dao {

// ---- objects -------------------------------------------------------------------------------
class WorkspaceState;

class DatabaseState {
public:
    DatabaseState(WorkspaceState* ws, QString path, QString canonical, QString alias, bool readOnly);
    ~DatabaseState();

    WorkspaceState* ws = nullptr; // null once the workspace is gone
    QString path, canonical, alias;
    detail::FileId file; // the file attached, whatever its name
    bool readOnly = false;
    bool open = true;
    int recordsAffected = 0;
    std::unique_ptr<detail::LockFile> locks;
    QString qualifiedAlias; // "alias".

    WorkspaceState& workspace() const;
    std::shared_ptr<detail::TableInfo> table(const QString& name); // raises 3078
    std::shared_ptr<detail::TableInfo> findTable(const QString& name);
    // One column of a table, as findTable would describe it: from the table's description when it
    // was read, else from the column's own declaration (a wide table is not described for one
    // column). Raises 3078 for no such table, 3265 for no such column.
    detail::ColumnInfo column(const QString& table, const QString& field);
    QStringList tableNames();
    void dropSchema() { tables_.clear(); }
    // In a transaction, takes the file's write lock before the transaction first touches it, so
    // that a read followed by a write never meets another writer half-way (no deadlock, and a key
    // read is still free when written). Files the transaction does not touch stay free.
    inline void touch();
    void reserve();
    // Finds the statement of reserve(): a read, so done when the file is attached.
    void prepareReserve();
    quint64 reservedIn = 0;
    QString reserveSql;
    detail::LockFile& lockFile();

    // Contains searches: the columns of the tables' contains indexes, and the rows holding each
    // three characters (counted up to a limit), as found since this workspace last wrote. The
    // counts only choose how a search reads: one another program has changed since costs time,
    // never a row.
    quint64 containsGen = 0;
    QHash<QString, QStringList> containsColumns;
    QHash<QString, int> trigramRows;
    // The count statement of the last table, column and limit a contains search asked for (one
    // list's keystrokes ask for the same): the index's name, the statement's text and the start
    // of its counts' keys in trigramRows; `index` empty when the table has none.
    struct ContainsCount {
        bool known = false;
        QString table, column;
        int rows = 0;
        QString index, sql, key;
    } containsCount;
    void freshContainsCache();

private:
    QHash<QString, std::shared_ptr<detail::TableInfo>> tables_;
};

class WorkspaceState {
public:
    WorkspaceState();
    ~WorkspaceState();

    Workspace* owner = nullptr; // the workspace this state is of
    sqlite3* db = nullptr;
    // The connection's main database: an empty file of this workspace, so that SQLite keeps a
    // super-journal beside it and a transaction writing several attached files commits them all
    // or none. It lives in a hidden folder of the data folder (every user of the files must see
    // the super-journal of a program that died in a commit), or in a private folder when the
    // data folder cannot hold it.
    QString mainDir, mainFile;
    int busyTimeout = 10000;
    std::function<void()> progressNotice; // Workspace::setProgressNotice
    int progressSteps = 0;
    sqlite3* openMain(const QString& file);
    // With nothing attached, moves the main file to the data folder of `database`.
    // `besideIt` false: never in the database's folder (a driver that damages what it writes).
    void placeMainBeside(const QString& database, bool besideIt = true);
    detail::Owner me;
    int level = 0;             // transaction level
    quint64 transactionNo = 0; // outer transactions begun
    quint64 gen = 1;           // changes by this workspace (rows cached before are stale)
    int serial = 0;
    detail::TextArena arena; // texts bound by a write
    // The buffers of closed snapshots, for the next ones: a model's rows are read often, and
    // buffers this large would each be new pages from the system.
    std::vector<detail::RowSet> rowBuffers;
    void keepRowBuffers(detail::RowSet& rows)
    {
        if (rowBuffers.size() < 8 && rows.cells.capacity() <= (size_t(1) << 16)) {
            rows.clear();
            rowBuffers.push_back(std::move(rows));
        }
    }
    void takeRowBuffers(detail::RowSet& rows)
    {
        if (!rowBuffers.empty()) {
            rows = std::move(rowBuffers.back());
            rowBuffers.pop_back();
        }
    }

    std::map<QString, std::weak_ptr<DatabaseState>> files; // canonical path -> attachment
    struct Pending {
        QString alias;
        detail::FileId file;
    };
    std::map<QString, Pending> pendingDetach; // canonical path -> attachment still to detach
    std::set<RecordsetState*> recordsets;
    std::set<DatabaseState*> databases;
    // Record locks whose edit ended inside a transaction: held until it ends.
    struct HeldLock {
        std::weak_ptr<DatabaseState> db;
        QString table;
        qint64 rowid = 0;
    };
    std::vector<HeldLock> heldLocks;
    void releaseHeldLocks();

    // Statement cache, keyed by SQL text. Past its size the least recently used statements go,
    // never one being stepped or pinned (handed out and still to be used).
    // `reading`: for a reader, which a statement changing the connection is refused (3027) before
    // SQLite has prepared it (a PRAGMA takes effect as it is prepared).
    sqlite3_stmt* prepare(const QString& sql, bool reading = false);
    std::vector<sqlite3_stmt*> pinned;
    struct Pin {
        WorkspaceState& ws;
        Pin(WorkspaceState& w, sqlite3_stmt* st) : ws(w) { ws.pinned.push_back(st); }
        ~Pin() { ws.pinned.pop_back(); }
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;
    };
    static constexpr int kCacheSize = 400;
    int cachedStatements() const { return int(cache_.size()); }
    void exec(const char* sql);
    void run(const QString& sql); // the same, its statement kept
    void clearCache();
    void detachPending();
    void detach(const QString& alias);
    DatabaseState* databaseByAlias(const char* alias);

    // Lock and field checks of Database.execute, done in the pre-update hook.
    bool checkingLocks = false;
    QString lockError;
    int lockErrorNumber = 0;
    // What the checks of a writing statement of the cache need, kept with it: the columns it
    // assigns ("schema.table.column", SQLite's names, read while it is prepared) and the tables
    // its rows are in.
    struct HookTable {
        QByteArray db, name; // as SQLite names them to the hook
        DatabaseState* d = nullptr;
        std::shared_ptr<detail::TableInfo> table;
        QString lower;
        std::vector<int> columns; // those the statement assigns, when it names them
        bool allColumns = true;
        quint64 lookedIn = 0; // the execution that looked whether others hold a row of it
        bool othersHold = false;
    };
    struct StatementInfo {
        std::vector<QByteArray> assigns;
        std::vector<HookTable> tables;
        quint64 schemaGen = 0;
        // It begins or ends a transaction, sets a savepoint, attaches or detaches a file, or sets
        // a PRAGMA: SQLite counts such a statement as reading.
        bool changesConnection = false;
        // A PRAGMA that only tells a setting, though the engine counts it as writing.
        bool onlyTells = false;
        bool reading = false; // prepared for a reader
    };
    StatementInfo& statementInfo(sqlite3_stmt* st);
    // Whether a statement of the cache only reads, and leaves the connection as it was.
    bool onlyReads(sqlite3_stmt* st) const;
    StatementInfo* preparing = nullptr; // the statement being prepared
    StatementInfo* running = nullptr;
    quint64 executions = 0; // writing statements run, counted from 1
    quint64 schemaGen = 0;  // changes of the schema by this workspace

private:
    struct Cached {
        sqlite3_stmt* st = nullptr;
        quint64 used = 0;
    };
    void evictOldest();
    QHash<QString, Cached> cache_;
    std::map<sqlite3_stmt*, StatementInfo> statements_;
    quint64 tick_ = 0;
    // The texts asked for lately, by the address of their characters: a recordset asks for the
    // same text object over and over, and a long text costs more to hash than to run. An entry
    // holds its text (so the address cannot be reused; no text here borrows its characters) and
    // counts only while the cache has finalized nothing since.
    struct Recent {
        QString text;
        sqlite3_stmt* st = nullptr;
        quint64 epoch = 0;
    };
    std::array<Recent, 256> recent_; // by the top eight bits of the address's hash
    quint64 epoch_ = 1;
};

inline void DatabaseState::touch()
{
    if (ws && ws->level > 0 && reservedIn != ws->transactionNo && !readOnly)
        reserve();
}

class RecordsetState {
public:
    RecordsetState(WorkspaceState* ws, std::shared_ptr<DatabaseState> db);
    ~RecordsetState();
    void close();
    void checkOpen() const
    {
        if (!open || !ws || !db || !db->open) [[unlikely]]
            detail::raise(errObjectClosed);
    }

    WorkspaceState* ws = nullptr;
    std::shared_ptr<DatabaseState> db;
    const quint64 serial;
    RecordsetType type = RecordsetType::Table;
    QString name;
    bool open = true;

    // Columns (table recordset: those of the table).
    std::shared_ptr<detail::TableInfo> table;
    std::vector<detail::ColumnInfo> cols;
    QHash<QString, int> byName;
    QHash<QString, int> byLower;
    int columnIndex(const QString& n) const;
    int columnIndex(const char* n);
    std::vector<std::pair<const char*, int>> literalNames; // names asked as C strings
    // SQL texts built for this recordset, by kind.
    QHash<qint64, QString> sqlTexts;
    QHash<QByteArray, QString> writeTexts; // INSERT/UPDATE by the fields written
    // The UPDATE statements of this recordset, by the fields written (a few: past them the
    // workspace's cache serves), prepared for it alone so that what each parameter holds is
    // known: a value bound by the write before is not bound again. A text is bound from the
    // statement's own copy, which stays until the parameter is bound anew.
    struct BoundParam {
        bool known = false; // holds `kind` and the value below
        int kind = SQLITE_NULL;
        qint64 i = 0;
        double d = 0;
        std::string text;
    };
    struct WriteStatement {
        sqlite3_stmt* st = nullptr;
        std::vector<BoundParam> params;
    };
    static constexpr int kWriteStatements = 8;
    QHash<QByteArray, std::shared_ptr<WriteStatement>> writeStatements;
    WriteStatement* writeStatement(const QByteArray& key, const QString& sql, int params);
    void dropWriteStatements();
    QByteArray writtenKey; // of the write under way
    std::vector<int> written;
    // kind: 1 first, 2 last, 3 after, 4 before, 5 by rowid, 6 count, 7 delete, 8 counter, 9 by
    // rowid (the columns read so far),
    // 10+op seek, 20+op range seek read on; the text depends on the index too.
    template <class Build>
    const QString& sqlText(int kind, int n, Build build)
    {
        const qint64 key = (qint64(readMaskNo) << 48) | (qint64(indexNo + 1) << 32) | (qint64(kind) << 16) | qint64(n);
        auto it = sqlTexts.find(key);
        if (it == sqlTexts.end())
            it = sqlTexts.insert(key, build());
        return *it;
    }

    // Position.
    enum class Pos { Row, Bof, Eof, Deleted };
    Pos pos = Pos::Bof;
    detail::RowSet rows;      // table: current batch; snapshot: every row
    detail::RowSet spareRows; // buffers of the batch before, reused by a walk
    int cur = -1;
    int dir = 1;         // order of the batch: 1 ascending, -1 descending
    quint64 rowsGen = 0; // workspace generation of the batch
    int streak = 0;      // successive refills in one direction
    bool noMatch = false;
    int indexNo = -1;
    // Columns the moves and seeks read (the keys and the fields asked for so far); a field not
    // read yet is fetched with its row on first use and read by every later batch.
    std::vector<char> readCols;
    std::vector<int> readList;
    int readMaskNo = 0;
    void readAlso(const std::vector<int>& columns);
    QString partialSelect() const;
    void loadRow(); // every column of the current row, by rowid

    // Editing.
    EditMode mode = EditMode::None;
    std::vector<QVariant> buf; // stored form, of the fields set (dirty 1)
    std::vector<int> bufSet;   // the slots of buf given a value since the buffer was started
    // The fields set through setText, setDouble and setWhole (dirty 2), their texts in `setTexts`.
    std::vector<detail::SetValue> setValues;
    detail::TextArena setTexts;
    void startBuffer();     // empty copy buffer of the fields set
    detail::RowSet editRow; // the row as Edit read it, for the fields not set
    int editCur = 0;
    quint64 editGen = 0; // the workspace's writes when Edit read the row
    std::vector<char> dirty;
    qint64 editRowid = 0;
    bool lockHeld = false;
    qint64 lastModified = 0;
    bool hasLastModified = false;

    // Table cursor.
    void fetchFirst(bool last);
    void fetchAfter(bool forward);
    void seek(const QString& op, const QVariantList& keys);
    bool refreshCurrent(bool partial = false); // rereads the current row by rowid; false when gone
    // The columns of the table's first unique index, always read: a row's own identity, where its
    // rowid may have gone to a new row since the row was deleted.
    std::vector<int> identity;
    bool sameRow(const detail::RowSet& one) const; // `one` is the current row, not a new one
    bool readRow(qint64 id, detail::RowSet& one, bool partial);
    // The batch just read: its generation, and the transaction whose reservation of the file it
    // was read under (0: none).
    quint64 rowsTxn = 0;
    void markRead()
    {
        rowsGen = ws->gen;
        rowsTxn = ws->level > 0 && db->reservedIn == ws->transactionNo ? ws->transactionNo : 0;
    }
    void ensureFresh();
    QString orderBy(bool desc) const;
    const std::vector<int>& keyCols() const;
    // Runs a bound statement into `into` (room made for `expect` rows); returns the rows read.
    int runInto(sqlite3_stmt* st, detail::RowSet& into, bool partial, int expect);

    bool hasCurrent() const { return pos == Pos::Row; }
    qint64 currentRowid() const { return rows.rowids[size_t(cur)]; }
    QVariant stored(int col);
    const detail::Cell& cellOf(int col); // cell of the current row, read when not read yet
    void requireCurrent();

    void releaseLock();

    // Forward read under way: a range seek, and a walk in one direction, keep stepping one
    // statement of their own (the text of the read with no limit) instead of starting a read per
    // batch. It ends on a write, a seek, a change of direction, or when the event loop is about
    // to wait.
    enum CursorSlot { WalkBack, WalkOn, SeekBack, SeekOn, CursorSlots };
    sqlite3_stmt* cursorSt[CursorSlots] = {};
    QString cursorText[CursorSlots];
    bool cursorLive = false;
    int cursorSlot = 0;
    bool cursorForward = true;
    int cursorMask = 0, cursorIndex = -1; // columns and index of its text
    bool rowsFromCursor = false;
    bool continueCursor(bool forward, int size);
    bool stepCursor(bool forward, int size);
    bool startCursor(int slot, bool forward, const QString& sql, const std::function<void(sqlite3_stmt*)>& bind,
                     int size);
    void endCursor();   // resets the statement: no read left open on the file
    void dropCursors(); // finalizes the statements
};

// Ends every forward read of `ws` (null: of every workspace).
void endCursors(WorkspaceState* ws);

} // namespace dao
