#pragma once
// Jet-like data access on SQLite: one workspace (one connection) with the database files
// attached under aliases, table recordsets on a named index, snapshots from SQL text with bound
// parameters, record locks kept in a lock file beside each database.
//
// Only this folder includes sqlite3.h. Every failure is a dao::Error with a Jet error number.

#include "platform/dao_values/dao_values.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace dao {

class Recordset;
class DatabaseState;
class RecordsetState;

// One field of the current row (or of the copy buffer while editing).
class Field {
public:
    QString name() const;
    FieldType type() const;
    int size() const; // characters for Text, bytes for numbers, 0 for Memo

    QVariant value() const; // invalid/null QVariant for Null
    bool isNull() const;

    // Explicit readers: Null reads as "" / 0 / invalid date / false.
    QString text() const;
    qint32 toLong() const;
    double toDouble() const;
    QDate toDate() const;
    bool toBool() const;
    // The UTF-8 bytes text() reads, without a QString: true for a Text or Memo field of the
    // current row held as text or Null (empty), the bytes valid until the recordset moves or is
    // edited; false where text() converts (another type or kind of value, a row in edit).
    bool utf8(std::string_view& out) const;

    // Converts and checks like Jet: a text longer than the size raises 3163, a value out of the
    // type's range 3349 (300 into a Byte), a value that cannot be converted 3421. Never cuts.
    // Raises 3020 when the recordset is not in edit mode.
    void setValue(const QVariant& v);
    void setValue(QVariant&& v);
    Field& operator=(const QVariant& v)
    {
        setValue(v);
        return *this;
    }
    Field& operator=(QVariant&& v)
    {
        setValue(std::move(v));
        return *this;
    }
    void setNull() { setValue(QVariant()); }
    // setValue of a text, a double or a whole number, with the same checks and the same result,
    // kept in the form the engine stores without a QVariant (the writers of whole records set
    // thousands of fields per save).
    void setText(QStringView v);
    void setDouble(double v);
    void setWhole(qint64 v);

private:
    friend class Recordset;
    friend class RecordsetState;
    Field(RecordsetState* rs, int index) : rs_(rs), index_(index) {}
    template <typename V>
    void assign(V&& v);
    RecordsetState* rs_;
    int index_;
};

enum class EditMode { None = 0, InProgress = 1, Add = 2 };
enum class RecordsetType { Table = 1, Snapshot = 4 };

// A table recordset (live cursor in the order of its index) or a snapshot (rows of a query,
// read at open). Closes itself when destroyed; an open edit is then dropped and its lock released.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    RecordsetType type() const;
    QString name() const; // table name or SQL text

    // Index of a table recordset by its short name ("primaria"). Moves to the first row.
    void setIndex(const QString& name);
    QString index() const;

    // Seek on the current index: op is "=", ">=", ">", "<=" or "<"; keys may be fewer than the
    // index fields (leading fields). Sets noMatch(); on no match there is no current row.
    void seek(const QString& op, const QVariantList& keys);
    void seek(const QString& op, const QVariant& key) { seek(op, QVariantList{key}); }
    bool noMatch() const;

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    bool eof() const;
    bool bof() const;
    int recordCount() const; // exact count of the rows

    // Position of the current row; setting it makes that row current (3021 when gone).
    QByteArray bookmark() const;
    void setBookmark(const QByteArray& b);
    QByteArray lastModified() const; // row written by the last Update

    int fieldCount() const;
    Field field(int index);
    Field field(const QString& name); // 3265 when there is no such field
    Field field(const char* name);    // same, faster for names written in the code
    Field operator[](const QString& name) { return field(name); }
    Field operator[](const char* name) { return field(name); }
    Field operator[](int index) { return field(index); }
    QStringList fieldNames() const;
    // A number no other opening of a recordset in this process has: it tells a recordset
    // opened anew at the address of a closed one.
    quint64 serial() const;

    // Editing. Edit locks the current row (3260 when another workspace holds it) until
    // update() or cancelUpdate(). After an AddNew + Update the current row stays the one that was
    // current before AddNew, as Jet does.
    void edit();
    void addNew();
    void update();
    void cancelUpdate();
    void deleteRow(); // current row; afterwards there is no current row until a move
    EditMode editMode() const;

    void close();
    bool isOpen() const;

private:
    friend class Database;
    explicit Recordset(std::unique_ptr<RecordsetState> s);
    std::unique_ptr<RecordsetState> s_;
};

class Workspace;

// An open database file of a workspace. Opening the same file twice gives handles on the same
// attachment. Closing the last handle detaches it (after the open transaction, if any).
class Database {
public:
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString path() const;
    // The workspace the database is open in (its waits and progress notices); raises 3420 once
    // closed.
    Workspace& workspace() const;
    QString alias() const;

    std::unique_ptr<Recordset> openTable(const QString& table);
    std::unique_ptr<Recordset> openSnapshot(const QString& sql, const QVariantList& params = {});
    // Runs a query and hands its rows, in order, to `row`, keeping none of them (a list filled
    // once); `row` returns false to stop. Fails as openSnapshot does; rows handed before a failure
    // stay handed. `row` must not write through the workspace. Returns the rows handed over.
    int readRows(const QString& sql, const QVariantList& params, const std::function<bool(const TextRow&)>& row);
    // A read as readRows, `goOn` asked every `steps` steps of the engine: when it returns false
    // the read ends at once, its rows handed until then staying handed, and `*cut` is set (else
    // cleared). For reads only (a write cut short in a transaction rolls the transaction back).
    // The workspace's progress notice is still called. Returns the rows handed over.
    int readRowsWhile(const QString& sql, const QVariantList& params, const std::function<bool(const TextRow&)>& row,
                      const std::function<bool()>& goOn, bool* cut, int steps = 1000);
    // A mark of the file's contents: it changes whenever a program, this one or another, changes
    // the file (a change of this workspace not yet committed too), and stays while nothing does.
    // Read afresh from the file.
    std::pair<qint64, qint64> version();
    // Runs one statement with bound parameters; fails on any error (dbFailOnError).
    // UPDATE/DELETE on a row locked by another workspace raises 3260.
    void execute(const QString& sql, const QVariantList& params = {});
    int recordsAffected() const;

    // Contains searches of text columns served by an index: a trigram index of the columns'
    // text folded as the text collation and LIKE fold it (case folded, trailing blanks dropped),
    // kept in step with the table by triggers stored in the file, so every program writing the
    // table with the collation registered keeps it right. Made, and filled, when the table has
    // none on these columns and the file can be written outside a transaction; true when the
    // table has it afterwards (false: a contains search of the table scans).
    bool ensureContainsIndex(const QString& table, const QStringList& columns);
    // The contains index of the table as SQL text names it, empty when it has none. Its column
    // `C` MATCH `containsMatch(text)` (prefix.h) gives the rows whose C may contain the text.
    QString containsIndex(const QString& table) const;
    // A MATCH on `column` of the table's contains index that gives every row whose column
    // contains `text` (as LIKE '%text%' finds them; more rows may come, the LIKE decides): the
    // text's last two three-character parts held by fewer than `rows` rows each, or the first
    // one held by very few. Null when the table has no index, the text is shorter than three characters, or
    // every part is held by `rows` rows or more. `index`, when given, gets the index's name
    // (containsIndex) whenever the table has one.
    QString containsCandidates(const QString& table, const QString& column, const QString& text, int rows,
                               QString* index = nullptr);
    // An index of `columns` of the table, the first leading, for the contains searches that walk
    // the table in the order of the first column (a text many rows hold): the walk reads the other
    // columns from it, not from the rows. Made when the table has none on these columns and the
    // file can be written outside a transaction; true when the table has it afterwards.
    bool ensureWalkIndex(const QString& table, const QStringList& columns);
    // That index as SQL text names it (INDEXED BY), empty when the table has none on `columns`.
    QString walkIndex(const QString& table, const QStringList& columns) const;

    QStringList tableNames() const;
    bool hasTable(const QString& table) const;
    // Declared type and size of a column (3078/3265 when missing).
    FieldType fieldType(const QString& table, const QString& field) const;
    int fieldSize(const QString& table, const QString& field) const;

    void close();
    bool isOpen() const;

private:
    friend class Workspace;
    explicit Database(std::shared_ptr<DatabaseState> s);
    std::shared_ptr<DatabaseState> s_;
};

class WorkspaceState;

// The engine's workspace: one SQLite connection, every database attached to it, one transaction
// covering all of them. Transactions nest (savepoints inside the outer one).
class Workspace {
public:
    Workspace();
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // Opens an existing file (3024 when missing, never created; 3343 for a Jet/Access or other
    // file that is not a database of this engine).
    std::shared_ptr<Database> openDatabase(const QString& path, bool readOnly = false);

    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionLevel() const;
    // How long a statement waits for a file another program is writing (10 s by default).
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;
    // Called every `steps` steps of the engine while a statement of this workspace runs, so that a
    // long one (an index built on a large table) can show how far it is. Must not throw nor use
    // the workspace. An empty notice removes it.
    void setProgressNotice(std::function<void()> notice, int steps = 1000);

    // Identity written into the record locks.
    static QString userName();
    static QString hostName();

    // Releases every record lock this process holds (forced exit).
    void releaseAllLocks();

    WorkspaceState* state() const { return s_.get(); }

private:
    std::unique_ptr<WorkspaceState> s_;
};

// The default workspace of the run (DBEngine.Workspaces(0)).
Workspace& defaultWorkspace();
// Drops the default workspace with every database and recordset on it (tests).
void resetDefaultWorkspace();

// True while the default workspace is inside a transaction that holds a lock on a database file
// (a file it has written, reserved or read in it): no other program can store anything in that
// file until the transaction ends.
bool lockHeldInTransaction();

// Called when a statement of any workspace starts to wait for a file another program is writing
// (once per wait, before the first pause): the program shows that it is busy. Must not throw.
// Returns the notice it replaces; an empty one shows nothing.
using WaitNotice = std::function<void()>;
WaitNotice setWaitNotice(WaitNotice notice);
// Called once an action has waited about a second in all for files other programs hold: the
// program says the database is in use. Must not throw. Returns the notice it replaces.
WaitNotice setLongWaitNotice(WaitNotice notice);
// Called before every pause of a wait (at most 100 ms apart): the program keeps its windows shown
// as they stand while it waits. Must not throw. Returns the notice it replaces.
WaitNotice setPauseNotice(WaitNotice notice);
// Called once for each mount where a file is opened for writing on a FUSE file system that other
// roads lead to (a share through sshfs or an SMB client; not a disk through ntfs-3g, exfat-fuse or
// fusefat, nor a view of a local folder, refused), with the text that says so: the locks of the
// programs that reach those files another way are not seen there; once for each disk mounted
// read-only where a file to be written is opened: nothing can be saved there; and once for each
// FAT through fusefat, whose files are opened for reading only: it damages what it writes. Must
// not throw.
// Returns the notice it replaces; an empty one says nothing.
using FolderNotice = std::function<void(const QString& text)>;
FolderNotice setFolderNotice(FolderNotice notice);
// The waits of an action share one budget, the busy timeout of the workspace waiting: once it is
// spent, a statement finding a file busy is refused at once. A new action (the program back
// waiting for the user or for events) starts a new budget.
void newWaitBudget();
// Milliseconds of waiting after which the long-wait notice is given.
inline constexpr int kLongWait = 1000;

namespace detail {
// Called inside a catch block of a clean-up that cannot throw: writes the error being handled
// (number and description for an Error) to the data layer's trace category, "sarvelex.dao".
void traceSwallowed(const char* where) noexcept;
// The same at debug level, for an error the layer passes over by design (a fallback it takes).
void traceExpected(const char* where) noexcept;
} // namespace detail

// Rolls back in its destructor unless committed.
class Transaction {
public:
    explicit Transaction(Workspace& ws = defaultWorkspace()) : ws_(ws) { ws_.beginTrans(); }
    // One object per transaction: a copy would roll it back a second time.
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction()
    {
        if (!done_) {
            try {
                ws_.rollback();
            } catch (...) {
                detail::traceSwallowed(Q_FUNC_INFO);
            }
        }
    }
    void commit()
    {
        ws_.commitTrans();
        done_ = true;
    }
    void rollback()
    {
        ws_.rollback();
        done_ = true;
    }

private:
    Workspace& ws_;
    bool done_ = false;
};

// Creates a new database file from a schema text (CREATE TABLE/INDEX statements with the declared
// types above). Fails when the file exists.
void createDatabase(const QString& path, const QString& schemaSql);

} // namespace dao
