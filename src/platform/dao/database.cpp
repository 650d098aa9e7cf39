// An attached database file: schema of its tables, recordsets, statements run on it.
#include "platform/dao/dao_internal.h"

namespace dao {

using namespace detail;

// Keeps one attached database file ready for use: its alias on the workspace's connection, the
// descriptions of its tables, its lock file, and the statements run against it. A call on a
// Database handle passes live(), which refuses a closed handle, then reaches DatabaseState and the
// SQLite connection of the workspace. Before any read or write the file is touched, so that inside
// a transaction its write lock comes before the first read. Table descriptions are built on first
// request and kept until a schema statement run through execute() drops them. Rows reach the
// caller through readRows() as TextRow views that last only for the callback.
DatabaseState::DatabaseState(WorkspaceState* w, QString p, QString c, QString a, bool ro)
    : ws(w), path(std::move(p)), canonical(std::move(c)), alias(std::move(a)), readOnly(ro)
{
    // The dot is part of the stored text, so SQL templates write %1sqlite_schema with no separator
    // and a table's target is this text followed by its quoted name.
    qualifiedAlias = quoteId(alias) + QLatin1Char('.');
    ws->databases.insert(this);
}

DatabaseState::~DatabaseState()
{
    // The set of databases, the file map and the detach are all reached through ws, so with a null
    // ws there is nothing to undo here.
    if (!ws)
        return;
    locks.reset(); // this workspace's locks on the file were released with its recordsets
    ws->databases.erase(this);
    // The map holds weak references. The entry goes only if it has expired: one that already
    // points to a newer live state for the same file must stay.
    auto it = ws->files.find(canonical);
    if (it != ws->files.end() && it->second.expired())
        ws->files.erase(it);
    // SQLite refuses DETACH inside a transaction, so at a level above 0 the alias and file are
    // only noted under the canonical path, for a detach later.
    if (ws->level > 0) {
        ws->pendingDetach[canonical] = {alias, file};
    } else {
        ws->detach(alias);
        attachmentClosed(file);
    }
}

WorkspaceState& DatabaseState::workspace() const
{
    // Callers use the returned reference without a check of their own, so a missing workspace and
    // a closed file both end here as errObjectClosed.
    if (!ws || !open)
        raise(errObjectClosed);
    return *ws;
}

LockFile& DatabaseState::lockFile()
{
    // Made on first need, so a file on which no lock is asked gets no LockFile object. The name is
    // the canonical path with a suffix added, not replaced: /d/a.db gives /d/a.db.ldb.
    if (!locks)
        locks = std::make_unique<LockFile>(canonical + QStringLiteral(".ldb"), workspace().me);
    return *locks;
}

void DatabaseState::prepareReserve()
{
    WorkspaceState& w = workspace();
    // Any one ordinary table will do, since the DELETE built from it matches no row. The
    // underscore is escaped because LIKE would otherwise take it as any character and also pass
    // over a table named, say, sqliteXdata.
    sqlite3_stmt* st =
        w.prepare(QStringLiteral("SELECT name FROM %1sqlite_schema WHERE type='table' AND "
                                 "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND instr(name, '.contains') = 0 LIMIT 1")
                      .arg(qualifiedAlias));
    StmtUse use(st);
    // SQLITE_DONE means the file has no table to use. That is no error: reserveSql stays empty,
    // and reserve() takes that as nothing to lock with.
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        reserveSql = QStringLiteral("DELETE FROM %1%2 WHERE 0")
                         .arg(qualifiedAlias,
                              quoteId(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))));
    else if (rc != SQLITE_DONE)
        raiseSqlite(w.db, rc);
}

void DatabaseState::reserve()
{
    WorkspaceState& w = workspace();
    // Marks the file as reserved in this transaction, even when it turns out to have no table to
    // write to.
    reservedIn = w.transactionNo;
    if (reserveSql.isEmpty())
        prepareReserve(); // a file that had no table when attached
    if (reserveSql.isEmpty())
        return;
    // A write that changes nothing takes the file's write lock alone, waiting for it as any write.
    sqlite3_stmt* st = nullptr;
    // The kept statement names one table, and preparing it fails once that table is gone. Another
    // is then looked for and tried once more; a second failure is outside the try and reaches the
    // caller.
    try {
        st = w.prepare(reserveSql);
    } catch (const Error&) {
        detail::traceExpected(Q_FUNC_INFO);
        reserveSql.clear(); // its table was dropped
        prepareReserve();
        if (reserveSql.isEmpty())
            return;
        st = w.prepare(reserveSql);
    }
    StmtUse use(st);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) {
        // The lock was not obtained, for instance because another program is writing, so the mark
        // set above is taken back before the error is raised.
        reservedIn = 0;
        raiseSqlite(w.db, rc);
    }
}

std::shared_ptr<TableInfo> DatabaseState::findTable(const QString& name)
{
    // Descriptions are kept under the lower-cased name, so Clienti and CLIENTI share one entry and
    // one TableInfo.
    const QString lower = name.toLower();
    if (lower.contains(QLatin1String(kContainsSuffix)))
        return nullptr; // a contains index and its tables: the engine's own
    auto it = tables_.constFind(lower);
    if (it != tables_.constEnd())
        return *it;
    WorkspaceState& w = workspace();
    // In a transaction the file is reserved before its schema is read: a read first would make a
    // later wait for the write lock fail at once while another program writes the file.
    touch();

    // The query returns the name as the file spells it, and everything below is built on that
    // spelling instead of the caller's.
    sqlite3_stmt* st = w.prepare(QStringLiteral("SELECT name FROM %1sqlite_schema WHERE type='table' "
                                                "AND name=?1 COLLATE NOCASE")
                                     .arg(qualifiedAlias));
    QString stored;
    {
        StmtUse use(st);
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW)
            stored = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else if (rc != SQLITE_DONE)
            raiseSqlite(w.db, rc);
    }
    // A miss is not remembered, so a table created later is found by the next call.
    if (stored.isEmpty())
        return nullptr;

    auto t = std::make_shared<TableInfo>();
    t->name = stored;
    t->lower = stored.toLower();
    t->target = qualifiedAlias + quoteId(stored);
    const QByteArray tname = stored.toUtf8();
    const QByteArray schema = alias.toUtf8();
    {
        sqlite3_stmt* ti =
            w.prepare(QStringLiteral("SELECT name, type, \"notnull\" FROM pragma_table_info(?1, ?2) ORDER BY cid"));
        StmtUse use(ti);
        sqlite3_bind_text(ti, 1, tname.constData(), int(tname.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ti, 2, schema.constData(), int(schema.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(ti)) == SQLITE_ROW) {
            ColumnInfo c;
            c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ti, 0)));
            parseDeclaredType(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(ti, 1))), c);
            c.computed = false;
            c.notNull = sqlite3_column_int(ti, 2) != 0;
            // Only the first Counter column is taken: with such columns at positions 0 and 3,
            // counterCol stays 0. A negative value means the table has none.
            if (c.type == FieldType::Counter && t->counterCol < 0)
                t->counterCol = int(t->cols.size());
            // The size before push_back is the position the column is about to get, so both maps
            // must be filled first: the first column is entered as 0.
            t->byName.insert(c.name, int(t->cols.size()));
            t->byLower.insert(c.name.toLower(), int(t->cols.size()));
            t->cols.push_back(c);
        }
        if (rc != SQLITE_DONE)
            raiseSqlite(w.db, rc);
    }
    std::vector<std::pair<QString, bool>> indexNames;
    {
        sqlite3_stmt* il = w.prepare(QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1, ?2)"));
        StmtUse use(il);
        sqlite3_bind_text(il, 1, tname.constData(), int(tname.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(il, 2, schema.constData(), int(schema.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(il) == SQLITE_ROW) {
            IndexInfo ix;
            ix.fullName = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(il, 0)));
            if (ix.fullName.contains(QLatin1String(kContainsSuffix), Qt::CaseInsensitive))
                continue; // the walk index of the contains searches: the engine's own
            ix.unique = sqlite3_column_int(il, 1) != 0;
            const QString origin = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(il, 2)));
            const QString prefix = stored + QLatin1Char('.');
            // An index stored as Clienti.Nome on table Clienti is known to callers as Nome.
            // SQLite's own index for a primary key, such as sqlite_autoindex_Clienti_1, has no
            // such prefix and is recognised by its origin instead. Any other index keeps its full
            // name.
            if (ix.fullName.startsWith(prefix, Qt::CaseInsensitive))
                ix.name = ix.fullName.mid(prefix.size());
            else if (origin == QLatin1String("pk"))
                ix.name = QStringLiteral("PrimaryKey");
            else
                ix.name = ix.fullName;
            t->indexes.push_back(ix);
        }
    }
    // SQLite knows the index only by its full name, so that is the one bound here, not the
    // shortened one.
    for (IndexInfo& ix : t->indexes) {
        sqlite3_stmt* ii = w.prepare(QStringLiteral("SELECT cid FROM pragma_index_info(?1, ?2) ORDER BY seqno"));
        StmtUse use(ii);
        const QByteArray iname = ix.fullName.toUtf8();
        sqlite3_bind_text(ii, 1, iname.constData(), int(iname.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ii, 2, schema.constData(), int(schema.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(ii) == SQLITE_ROW) {
            const int cid = sqlite3_column_int(ii, 0);
            // SQLite gives a negative cid for the rowid or an expression, which has no position in
            // cols. Such a part is left out of the index's column list.
            if (cid >= 0)
                ix.cols.push_back(cid);
        }
    }
    // rowid comes first, so column i of the table is result column i + 1 in a select that uses
    // this list.
    QStringList sel{QStringLiteral("rowid")};
    for (const ColumnInfo& c : t->cols)
        sel << quoteId(c.name);
    t->selectList = sel.join(QLatin1Char(','));
    // Stored only when complete: an error raised above leaves no half-filled description for later
    // calls.
    tables_.insert(lower, t);
    return t;
}

std::shared_ptr<TableInfo> DatabaseState::table(const QString& name)
{
    auto t = findTable(name);
    if (!t)
        raise(errNoSuchTable, QStringLiteral("Impossibile trovare la tabella o la query di input '%1'. Verificare che "
                                             "esista e che il nome sia stato digitato correttamente.")
                                  .arg(name));
    return t;
}

QStringList DatabaseState::tableNames()
{
    WorkspaceState& w = workspace();
    touch();
    sqlite3_stmt* st = w.prepare(
        QStringLiteral("SELECT name FROM %1sqlite_schema WHERE type='table' AND "
                       "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND instr(name, '.contains') = 0 ORDER BY name")
            .arg(qualifiedAlias));
    StmtUse use(st);
    QStringList out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    return out;
}

Database::Database(std::shared_ptr<DatabaseState> s) : s_(std::move(s)) {}

Database::~Database() = default;

// Checked at each call, since a handle can outlive what it points to: its pointer may have been
// reset by close(), or the state may have been closed or cut off from its workspace.
static DatabaseState& live(const std::shared_ptr<DatabaseState>& s)
{
    if (!s || !s->open || !s->ws)
        raise(errObjectClosed);
    return *s;
}

QString Database::path() const { return live(s_).path; }

Workspace& Database::workspace() const { return *live(s_).workspace().owner; }

QString Database::alias() const { return live(s_).alias; }

// Gives up only this handle's share. The state is destroyed, and the file detached, when the last
// holder lets go; a second close() does nothing.
void Database::close() { s_.reset(); }

bool Database::isOpen() const { return s_ && s_->open && s_->ws; }

QStringList Database::tableNames() const { return live(s_).tableNames(); }

bool Database::hasTable(const QString& table) const { return live(s_).findTable(table) != nullptr; }

// For a table not yet described, one query on the single column spares building the whole
// TableInfo. That path fills in the name as the caller wrote it and what the declared type gives,
// and keeps nothing for later calls. The callers in this file read the type and the size from it.
ColumnInfo DatabaseState::column(const QString& table, const QString& field)
{
    const QString lower = table.toLower();
    if (!tables_.contains(lower) && !lower.contains(QLatin1String(kContainsSuffix))) {
        WorkspaceState& w = workspace();
        touch(); // as findTable: the file reserved first in a transaction
        sqlite3_stmt* st =
            w.prepare(QStringLiteral("SELECT t.type FROM %1sqlite_schema AS s, pragma_table_info(s.name, "
                                     "?3) AS t WHERE s.type='table' AND s.name=?1 COLLATE NOCASE AND "
                                     "t.name=?2 COLLATE NOCASE ORDER BY t.cid LIMIT 1")
                          .arg(qualifiedAlias));
        StmtUse use(st);
        const QByteArray t = table.toUtf8(), f = field.toUtf8(), schema = alias.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, f.constData(), int(f.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, schema.constData(), int(schema.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            ColumnInfo c;
            c.name = field;
            parseDeclaredType(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), c);
            return c;
        }
        if (rc != SQLITE_DONE)
            raiseSqlite(w.db, rc);
        // No such table or column: the whole description names which.
    }
    // Reached when the table is already described or the query found nothing. table() raises if
    // the table is missing, so a negative index afterwards can only mean a missing field.
    auto t = this->table(table);
    const int i = t->columnIndex(field);
    if (i < 0)
        raise(errItemNotFound);
    return t->cols[size_t(i)];
}

FieldType Database::fieldType(const QString& table, const QString& field) const
{
    return live(s_).column(table, field).type;
}

int Database::fieldSize(const QString& table, const QString& field) const { return live(s_).column(table, field).size; }

int Database::recordsAffected() const { return live(s_).recordsAffected; }

void Database::execute(const QString& sql, const QVariantList& params)
{
    DatabaseState& d = live(s_);
    WorkspaceState& ws = d.workspace();
    d.touch();
    sqlite3_stmt* st = ws.prepare(sql);
    // SQLite reports the highest parameter number, not how many are written: a statement using
    // only ?3 expects 3 values. Surplus values are ignored.
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected > params.size())
        raise(errTooFewParameters, QStringLiteral("Parametri insufficienti. Previsto %1.").arg(expected));
    const bool writes = !sqlite3_stmt_readonly(st);
    // Six letters are enough for the longest verb, CREATE; "drop index x" becomes "DROP I" and
    // still matches. The result decides whether the read-only check applies and whether the
    // descriptions are dropped at the end.
    const QString head = sql.trimmed().left(6).toUpper();
    const bool ddl = head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP")) ||
                     head.startsWith(QLatin1String("ALTER"));
    if (writes && d.readOnly && !ddl)
        raise(errReadOnly);
    if (writes)
        endCursors(nullptr); // a write in autocommit is committed only once no read is under way

    // Lets the statement be undone as a whole, also when SQLite itself finished it but a lock
    // error was recorded while it ran.
    if (writes)
        ws.run(QStringLiteral("SAVEPOINT dao_exec"));
    // The lock error is cleared before the step because it is read right after it; one left from
    // an earlier statement would undo this one.
    ws.checkingLocks = writes;
    ws.lockErrorNumber = 0;
    ws.lockError.clear();
    ++ws.executions;
    ws.running = writes ? &ws.statementInfo(st) : nullptr;
    int rc;
    {
        StmtUse use(st);
        for (int i = 0; i < expected; ++i)
            bindValue(st, i + 1, params.at(i));
        // Rows are stepped over and discarded, so a statement that returns some still runs to its
        // end.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
    }
    ws.checkingLocks = false;
    d.recordsAffected = writes ? sqlite3_changes(ws.db) : 0;
    if (writes) {
        ++ws.gen;
        // Two ways to fail: SQLite stopped the statement, or it reached SQLITE_DONE with a lock
        // error noted. In the second case errc becomes SQLITE_OK and only the recorded number and
        // text are raised.
        if (rc != SQLITE_DONE || ws.lockErrorNumber != 0) {
            const int number = ws.lockErrorNumber;
            const QString text = ws.lockError;
            const int errc = rc == SQLITE_DONE ? SQLITE_OK : rc;
            QString sqliteText = QString::fromUtf8(sqlite3_errmsg(ws.db));
            int sqliteNumber = errc != SQLITE_OK ? jetNumberOf(ws.db, errc) : 0;
            QString described;
            if (errc != SQLITE_OK) {
                // raiseSqlite is called just for its wording, which is caught and kept. This must
                // come before the rollback, whose own calls replace the connection's error
                // message.
                try {
                    raiseSqlite(ws.db, errc);
                } catch (const Error& e) {
                    described = e.description();
                }
            }
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so the RELEASE after
            // it is needed to close it.
            sqlite3_exec(ws.db, "ROLLBACK TO dao_exec", nullptr, nullptr, nullptr);
            sqlite3_exec(ws.db, "RELEASE dao_exec", nullptr, nullptr, nullptr);
            d.recordsAffected = 0;
            // The recorded lock error goes before whatever SQLite reported.
            if (number != 0)
                raise(number, text);
            Q_UNUSED(sqliteText);
            raise(sqliteNumber, described);
        }
        // With no transaction open, releasing this outermost savepoint is what commits the write.
        ws.run(QStringLiteral("RELEASE dao_exec"));
        if (ddl) {
            ++ws.schemaGen;
            // The statement may name any attached file by its alias, so the descriptions of all of
            // them are dropped, not just this one's.
            for (DatabaseState* x : ws.databases)
                x->dropSchema();
        }
    } else if (rc != SQLITE_DONE) {
        raiseSqlite(ws.db, rc);
    }
}

int TextRow::count() const { return sqlite3_column_count(st_); }

bool TextRow::isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }

// The text is asked for before its length, because sqlite3_column_text may convert the value and
// sqlite3_column_bytes then counts the converted form. The view points into SQLite's memory and
// ends with the next step.
QByteArrayView TextRow::bytes(int column) const
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    return t ? QByteArrayView(t, sqlite3_column_bytes(st_, column)) : QByteArrayView();
}

// NULL and empty text both give a null QString; isNull() tells them apart.
QString TextRow::text(int column) const
{
    const QByteArrayView b = bytes(column);
    return b.isEmpty() ? QString() : QString::fromUtf8(b);
}

bool TextRow::isInteger(int column) const { return sqlite3_column_type(st_, column) == SQLITE_INTEGER; }

qint64 TextRow::integer(int column) const { return sqlite3_column_int64(st_, column); }

QVariant TextRow::value(int column) const
{
    // The type is that of the value stored in this row, not the column's declared one, so it can
    // differ from row to row. NULL gives an invalid QVariant.
    switch (sqlite3_column_type(st_, column)) {
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(st_, column));
    case SQLITE_FLOAT: return sqlite3_column_double(st_, column);
    case SQLITE_TEXT: return text(column);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, column)),
                          sqlite3_column_bytes(st_, column));
    default: return {};
    }
}

// Returns how many rows were handed to the callback, including the one on which it returned false:
// stopped at the second of three rows, it returns 2.
int Database::readRows(const QString& sql, const QVariantList& params, const std::function<bool(const TextRow&)>& row)
{
    DatabaseState& d = live(s_);
    WorkspaceState& ws = d.workspace();
    d.touch();
    sqlite3_stmt* st = ws.prepare(sql, true);
    refuseWrite(ws, st);
    // The same text read again from inside a row of its own read: a statement of its own.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> own(nullptr, sqlite3_finalize);
    // Stepping the shared statement here would move the outer read along, so the inner one gets
    // its own copy. own is declared before use, so it is finalized only after use has ended.
    if (sqlite3_stmt_busy(st)) {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(ws.db, text.constData(), int(text.size()), &st, nullptr);
        own.reset(st);
        if (rc != SQLITE_OK)
            raiseSqlite(ws.db, rc);
    }
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected > params.size())
        raise(errTooFewParameters, QStringLiteral("Parametri insufficienti. Previsto %1.").arg(expected));
    StmtUse use(st);
    for (int i = 0; i < expected; ++i)
        bindValue(st, i + 1, params.at(i));
    int n = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!row(TextRow(st, n++)))
            return n;
    }
    if (rc != SQLITE_DONE)
        raiseStep(ws.db, rc, sqlite3_stmt_readonly(st) != 0);
    return n;
}

// The pair is meant to be compared with an earlier one, its values having no meaning alone. The
// first follows changes to this file; the second counts rows changed through the whole connection,
// thus in its other files too, committed or not.
std::pair<qint64, qint64> Database::version()
{
    DatabaseState& d = live(s_);
    // A read of the file's schema begins a read of the file, which takes in what another program
    // committed since the last one; the pager's count of versions then tells it.
    readRows(QStringLiteral("SELECT 1 FROM ") + d.qualifiedAlias + QStringLiteral("sqlite_schema LIMIT 1"), {},
             [](const TextRow&) { return false; });
    WorkspaceState& ws = d.workspace();
    unsigned int versione = 0;
    const QByteArray schema = d.alias.toUtf8();
    const int rc = sqlite3_file_control(ws.db, schema.constData(), SQLITE_FCNTL_DATA_VERSION, &versione);
    if (rc != SQLITE_OK)
        raiseSqlite(ws.db, rc);
    return {qint64(versione), qint64(sqlite3_total_changes64(ws.db))};
}

} // namespace dao
