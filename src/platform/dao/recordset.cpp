// Table recordsets (a cursor in index order, read in small batches) and snapshots.
#include "platform/dao/dao_internal.h"

#include <QAbstractEventDispatcher>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace dao {

using namespace detail;

namespace {

QByteArray rowidBookmark(qint64 id)
{
    QByteArray b(int(sizeof(id)), Qt::Uninitialized);
    std::memcpy(b.data(), &id, sizeof(id));
    return b;
}

qint64 bookmarkRowid(const QByteArray& b)
{
    if (b.size() != int(sizeof(qint64)))
        raise(errInvalidArgument, QStringLiteral("Segnalibro non valido."));
    qint64 id;
    std::memcpy(&id, b.constData(), sizeof(id));
    return id;
}

} // namespace

// ---- forward reads under way ---------------------------------------------------------------

namespace {

// Never destroyed: recordsets of static objects end their reads at exit. A few at a time: a list.
std::vector<RecordsetState*>& liveCursors()
{
    static auto* s = new std::vector<RecordsetState*>;
    return *s;
}

void forget(std::vector<RecordsetState*>& live, RecordsetState* r)
{
    auto it = std::find(live.begin(), live.end(), r);
    if (it != live.end())
        live.erase(it);
}

// A read left open holds the file's shared lock: it ends before the program waits for events.
void endCursorsWhenIdle()
{
    static QPointer<QAbstractEventDispatcher> watched;
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    if (!d || d == watched)
        return;
    watched = d;
    QObject::connect(d, &QAbstractEventDispatcher::aboutToBlock, d, [] { endCursors(nullptr); });
}

} // namespace

void endCursors(WorkspaceState* ws)
{
    auto& live = liveCursors();
    for (auto it = live.begin(); it != live.end();) {
        RecordsetState* r = *it;
        if (ws && r->ws != ws) {
            ++it;
            continue;
        }
        it = live.erase(it);
        if (r->cursorLive) {
            r->cursorLive = false;
            sqlite3_reset(r->cursorSt[r->cursorSlot]);
        }
    }
}

void RecordsetState::endCursor()
{
    if (!cursorLive)
        return;
    cursorLive = false;
    sqlite3_reset(cursorSt[cursorSlot]);
    forget(liveCursors(), this);
}

RecordsetState::WriteStatement* RecordsetState::writeStatement(const QByteArray& key, const QString& sql, int params)
{
    auto it = writeStatements.constFind(key);
    if (it != writeStatements.constEnd())
        return it->get();
    if (writeStatements.size() >= kWriteStatements)
        return nullptr;
    auto w = std::make_shared<WriteStatement>();
    const QByteArray text = sql.toUtf8();
    const int rc =
        sqlite3_prepare_v3(ws->db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &w->st, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(w->st);
        raiseSqlite(ws->db, rc);
    }
    w->params.resize(size_t(params));
    return writeStatements.insert(key, std::move(w))->get();
}

void RecordsetState::dropWriteStatements()
{
    for (const auto& w : std::as_const(writeStatements))
        sqlite3_finalize(w->st);
    writeStatements.clear();
}

void RecordsetState::dropCursors()
{
    endCursor();
    for (int w = 0; w < CursorSlots; ++w) {
        sqlite3_finalize(cursorSt[w]);
        cursorSt[w] = nullptr;
        cursorText[w].clear();
    }
}

// Steps the read under way for up to `size` rows into the batch; false when it cannot go on
// from the current row.
bool RecordsetState::continueCursor(bool forward, int size)
{
    if (!cursorLive || cursorForward != forward || !rowsFromCursor || dir != (forward ? 1 : -1) || rowsGen != ws->gen ||
        cur != rows.size() - 1 || cursorMask != readMaskNo || cursorIndex != indexNo) {
        endCursor();
        return false;
    }
    return stepCursor(forward, size);
}

// Steps the read of direction `forward` for up to `size` rows into a new batch (Eof or Bof when it
// gives none). Returns true: the move is served.
bool RecordsetState::stepCursor(bool forward, int size)
{
    sqlite3_stmt* st = cursorSt[cursorSlot];
    // The batch before last lends its buffers to the next one.
    RowSet next = std::move(spareRows);
    next.clear();
    next.ncol = int(cols.size());
    next.mapped = true;
    next.map = readList;
    next.rowids.reserve(size_t(size));
    next.cells.reserve(size_t(size) * size_t(next.ncol));
    int rc = SQLITE_ROW;
    while (next.size() < size && (rc = sqlite3_step(st)) == SQLITE_ROW)
        next.append(st, true);
    if (rc != SQLITE_ROW) {
        endCursor();
        if (rc != SQLITE_DONE)
            raiseStep(ws->db, rc, true);
    }
    ++streak;
    if (next.size() == 0) {
        spareRows = std::move(next);
        pos = forward ? Pos::Eof : Pos::Bof;
        return true;
    }
    spareRows = std::move(rows);
    rows = std::move(next);
    markRead();
    rowsFromCursor = true;
    dir = forward ? 1 : -1;
    cur = 0;
    pos = Pos::Row;
    return true;
}

// Starts a read of its own (statement `slot`, bound by `bind`), stepping up to `size` rows into
// the batch.
bool RecordsetState::startCursor(int slot, bool forward, const QString& sql,
                                 const std::function<void(sqlite3_stmt*)>& bind, int size)
{
    endCursors(ws); // one read under way per workspace
    if (cursorText[slot].constData() != sql.constData() && cursorText[slot] != sql) {
        sqlite3_finalize(cursorSt[slot]);
        cursorSt[slot] = nullptr;
        cursorText[slot].clear();
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(ws->db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT,
                                          &cursorSt[slot], nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(cursorSt[slot]);
            cursorSt[slot] = nullptr;
            raiseSqlite(ws->db, rc);
        }
        cursorText[slot] = sql;
    }
    sqlite3_stmt* st = cursorSt[slot];
    sqlite3_clear_bindings(st);
    bind(st);
    db->touch();
    cursorLive = true;
    cursorSlot = slot;
    cursorForward = forward;
    cursorMask = readMaskNo;
    cursorIndex = indexNo;
    if (std::find(liveCursors().begin(), liveCursors().end(), this) == liveCursors().end())
        liveCursors().push_back(this);
    endCursorsWhenIdle();
    return stepCursor(forward, size);
}

// ---- state ---------------------------------------------------------------------------------

namespace {
std::atomic<quint64> openings{0};
} // namespace

RecordsetState::RecordsetState(WorkspaceState* w, std::shared_ptr<DatabaseState> d)
    : ws(w), db(std::move(d)), serial(++openings)
{
    ws->recordsets.insert(this);
}

RecordsetState::~RecordsetState() { close(); }

void RecordsetState::close()
{
    if (!open)
        return;
    open = false;
    dropCursors();
    dropWriteStatements();
    if (ws) {
        try {
            releaseLock();
        } catch (...) {
            detail::traceSwallowed(Q_FUNC_INFO);
        }
        ws->recordsets.erase(this);
    }
    mode = EditMode::None;
    if (ws && type == RecordsetType::Snapshot)
        ws->keepRowBuffers(rows);
    rows.clear();
    ws = nullptr;
    db.reset();
}

void RecordsetState::releaseLock()
{
    if (!lockHeld)
        return;
    lockHeld = false;
    if (ws && ws->level > 0) {
        // Another program must not change the row before this transaction ends.
        ws->heldLocks.push_back({db, table->lower, editRowid});
        return;
    }
    if (db && db->locks)
        db->locks->release(table->lower, editRowid);
}

int RecordsetState::columnIndex(const char* n)
{
    // Names written in the code are literals: remember them by address, check the text.
    for (const auto& [p, i] : literalNames)
        if (p == n && cols[size_t(i)].name == QLatin1StringView(n))
            return i;
    const int i = columnIndex(QString::fromUtf8(n));
    if (i >= 0 && literalNames.size() < 256)
        literalNames.emplace_back(n, i);
    return i;
}

int RecordsetState::columnIndex(const QString& n) const
{
    auto it = byName.constFind(n);
    if (it != byName.constEnd())
        return *it;
    auto jt = byLower.constFind(n.toLower());
    return jt != byLower.constEnd() ? *jt : -1;
}

const std::vector<int>& RecordsetState::keyCols() const
{
    static const std::vector<int> none;
    if (indexNo < 0)
        return none;
    return table->indexes[size_t(indexNo)].cols;
}

QString RecordsetState::orderBy(bool desc) const
{
    QStringList parts;
    for (int c : keyCols())
        parts << (quoteId(cols[size_t(c)].name) + (desc ? QStringLiteral(" DESC") : QString()));
    parts << (desc ? QStringLiteral("rowid DESC") : QStringLiteral("rowid"));
    return QStringLiteral(" ORDER BY ") + parts.join(QLatin1Char(','));
}

// Runs a prepared and bound statement into `into`; returns the number of rows.
int RecordsetState::runInto(sqlite3_stmt* st, RowSet& into, bool partial, int expect)
{
    endCursor();
    rowsFromCursor = false;
    StmtUse use(st);
    db->touch();
    into.clear();
    into.ncol = int(cols.size());
    into.mapped = partial;
    if (partial)
        into.map = readList;
    into.rowids.reserve(size_t(expect));
    into.cells.reserve(size_t(expect) * size_t(into.ncol));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        into.append(st, true);
    if (rc != SQLITE_DONE)
        raiseStep(ws->db, rc, sqlite3_stmt_readonly(st) != 0);
    return into.size();
}

static QString fromClause(const RecordsetState& r)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(r.table->selectList, r.table->target);
}

// The columns read by moves and seeks only.
static QString partialFrom(const RecordsetState& r)
{
    return QStringLiteral("SELECT %1 FROM %2").arg(r.partialSelect(), r.table->target);
}

QString RecordsetState::partialSelect() const
{
    QStringList sel{QStringLiteral("rowid")};
    for (int c : readList)
        sel << quoteId(cols[size_t(c)].name);
    return sel.join(QLatin1Char(','));
}

void RecordsetState::readAlso(const std::vector<int>& columns)
{
    if (readCols.size() != cols.size())
        readCols.assign(cols.size(), 0);
    bool changed = false;
    for (int c : columns) {
        if (!readCols[size_t(c)]) {
            readCols[size_t(c)] = 1;
            readList.push_back(c);
            changed = true;
        }
    }
    if (changed)
        ++readMaskNo;
}

// Reads the row `id` into `one`: every column, or only those read so far; false when it is gone.
bool RecordsetState::readRow(qint64 id, RowSet& one, bool partial)
{
    sqlite3_stmt* st =
        ws->prepare(partial ? sqlText(9, 0, [&] { return partialFrom(*this) + QStringLiteral(" WHERE rowid=?1"); })
                            : sqlText(5, 0, [&] { return fromClause(*this) + QStringLiteral(" WHERE rowid=?1"); }));
    sqlite3_bind_int64(st, 1, id);
    return runInto(st, one, partial, 1) != 0;
}

void RecordsetState::loadRow()
{
    RowSet one;
    if (!readRow(currentRowid(), one, false)) {
        pos = Pos::Deleted; // deleted by another program since the batch was read
        raise(errNoCurrentRecord);
    }
    rows.replaceRow(cur, one, 0);
}

const Cell& RecordsetState::cellOf(int col)
{
    ensureFresh();
    requireCurrent();
    // A field asked for is read by every later batch, also when its row was read whole.
    if (size_t(col) >= readCols.size() || !readCols[size_t(col)])
        readAlso({col});
    const Cell* c = &rows.cell(cur, col);
    if (c->kind == kNotRead) {
        loadRow();
        c = &rows.cell(cur, col);
    }
    return *c;
}

void RecordsetState::fetchFirst(bool last)
{
    sqlite3_stmt* st = ws->prepare(
        sqlText(last ? 2 : 1, 0, [&] { return partialFrom(*this) + orderBy(last) + QStringLiteral(" LIMIT ?1"); }));
    sqlite3_bind_int(st, 1, 8);
    const int n = runInto(st, rows, true, 8);
    markRead();
    streak = 0;
    dir = last ? -1 : 1;
    if (n == 0) {
        pos = last ? Pos::Bof : Pos::Eof;
        cur = -1;
        return;
    }
    cur = 0;
    pos = Pos::Row;
}

// Binds the read from a key: ?1 the limit, then the key's values and the rowid (when the text
// has it: a unique index orders by the key alone).
static void bindBound(sqlite3_stmt* st, int limit, const std::vector<QVariant>& values, qint64 rowid)
{
    sqlite3_bind_int(st, 1, limit);
    for (size_t i = 0; i < values.size(); ++i)
        bindValue(st, int(i) + 2, values[i]);
    if (sqlite3_bind_parameter_count(st) >= int(values.size()) + 2)
        sqlite3_bind_int64(st, int(values.size()) + 2, rowid);
}

// The rows after (or before) the current one, in index order, read from the current key.
void RecordsetState::fetchAfter(bool forward)
{
    static const int sizes[] = {8, 16, 64, 256};
    const int size = sizes[streak < 3 ? streak : 3];
    if (continueCursor(forward, size))
        return;
    const std::vector<int>& keys = keyCols();
    std::vector<QVariant> values;
    bool anyNull = false;
    for (int c : keys) {
        if (rows.cell(cur, c).kind == kNotRead)
            loadRow();
        values.push_back(rows.stored(cur, c));
        anyNull = anyNull || !values.back().isValid();
    }
    const qint64 rowid = rows.rowids[size_t(cur)];

    auto build = [&] {
        QString where;
        if (keys.empty()) {
            where = forward ? QStringLiteral(" WHERE rowid > ?2") : QStringLiteral(" WHERE rowid < ?2");
        } else if (!anyNull) {
            QStringList lhs, rhs;
            for (size_t i = 0; i < keys.size(); ++i) {
                lhs << quoteId(cols[size_t(keys[i])].name);
                rhs << QStringLiteral("?%1").arg(i + 2);
            }
            // Under a unique index the key alone orders the rows, and the index serves the bound.
            if (!table->indexes[size_t(indexNo)].unique) {
                lhs << QStringLiteral("rowid");
                rhs << QStringLiteral("?%1").arg(keys.size() + 2);
            }
            where = QStringLiteral(" WHERE (%1) %2 (%3)")
                        .arg(lhs.join(QLatin1Char(',')), forward ? QStringLiteral(">") : QStringLiteral("<"),
                             rhs.join(QLatin1Char(',')));
        } else {
            // Null sorts first: spell the order out field by field.
            QStringList terms;
            const size_t n = keys.size() + 1;
            for (size_t i = 0; i < n; ++i) {
                QStringList conj;
                for (size_t j = 0; j < i; ++j) {
                    const QString col = j < keys.size() ? quoteId(cols[size_t(keys[j])].name) : QStringLiteral("rowid");
                    conj << QStringLiteral("%1 IS ?%2").arg(col).arg(j + 2);
                }
                const QString col = i < keys.size() ? quoteId(cols[size_t(keys[i])].name) : QStringLiteral("rowid");
                const bool isNull = i < keys.size() && !values[i].isValid();
                if (forward)
                    conj << (isNull ? QStringLiteral("%1 IS NOT NULL").arg(col)
                                    : QStringLiteral("%1 > ?%2").arg(col).arg(i + 2));
                else
                    conj << (isNull ? QStringLiteral("0")
                                    : QStringLiteral("(%1 < ?%2 OR %1 IS NULL)").arg(col).arg(i + 2));
                terms << QStringLiteral("(") + conj.join(QStringLiteral(" AND ")) + QStringLiteral(")");
            }
            where = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" OR "));
        }
        return partialFrom(*this) + where + orderBy(!forward) + QStringLiteral(" LIMIT ?1");
    };
    if (!anyNull && streak > 0) {
        // A walk past its first batch: one read of its own, stepped batch after batch.
        startCursor(
            forward ? WalkOn : WalkBack, forward, sqlText(forward ? 3 : 4, 0, build),
            [&](sqlite3_stmt* st) { bindBound(st, -1, values, rowid); }, size);
        return;
    }
    sqlite3_stmt* st = ws->prepare(anyNull ? build() : sqlText(forward ? 3 : 4, 0, build));
    bindBound(st, size, values, rowid);
    RowSet next;
    const int n = runInto(st, next, true, size);
    ++streak;
    if (n == 0) {
        // Keep the last row, so a move back from EOF/BOF starts from it.
        pos = forward ? Pos::Eof : Pos::Bof;
        return;
    }
    rows = std::move(next);
    markRead();
    dir = forward ? 1 : -1;
    cur = 0;
    pos = Pos::Row;
}

bool RecordsetState::refreshCurrent(bool partial)
{
    if (type != RecordsetType::Table || cur < 0)
        return true;
    RowSet one;
    if (!readRow(rows.rowids[size_t(cur)], one, partial) || !sameRow(one)) {
        if (pos == Pos::Row)
            pos = Pos::Deleted;
        return false;
    }
    rows = std::move(one);
    cur = 0;
    markRead();
    streak = 0;
    return true;
}

bool RecordsetState::sameRow(const RowSet& one) const
{
    for (int c : identity) {
        const Cell& before = rows.cell(cur, c);
        const Cell& now = one.cell(0, c);
        if (before.kind != kNotRead && now.kind != kNotRead && rows.value(before) != one.value(now))
            return false;
    }
    return true;
}

void RecordsetState::ensureFresh()
{
    if (type == RecordsetType::Table && pos == Pos::Row && rowsGen != ws->gen)
        refreshCurrent();
}

void RecordsetState::requireCurrent()
{
    if (pos != Pos::Row)
        raise(errNoCurrentRecord);
}

QVariant RecordsetState::stored(int col)
{
    if (mode == EditMode::InProgress && !dirty[size_t(col)]) {
        if (editRow.cell(editCur, col).kind == kNotRead) {
            RowSet one;
            if (!readRow(editRowid, one, false))
                raise(errNoCurrentRecord);
            editRow.replaceRow(editCur, one, 0);
        }
        return editRow.stored(editCur, col);
    }
    if (mode != EditMode::None)
        return dirty[size_t(col)] == 2 ? setValues[size_t(col)].value() : buf[size_t(col)];
    return rows.value(cellOf(col));
}

void RecordsetState::seek(const QString& op, const QVariantList& keys)
{
    if (type != RecordsetType::Table)
        raise(errNotSupported);
    if (indexNo < 0)
        raise(errNoCurrentIndex);
    const std::vector<int>& kc = keyCols();
    if (keys.isEmpty() || size_t(keys.size()) > kc.size())
        raise(errInvalidArgument);
    const QString o = op.trimmed();
    const bool desc = o == QLatin1String("<=") || o == QLatin1String("<");
    if (!desc && o != QLatin1String("=") && o != QLatin1String(">=") && o != QLatin1String(">"))
        raise(errInvalidArgument);

    std::vector<QVariant> values;
    values.reserve(size_t(keys.size()));
    bool anyNull = false;
    for (int i = 0; i < keys.size(); ++i) {
        values.push_back(keyToStorage(cols[size_t(kc[size_t(i)])], keys.at(i)));
        anyNull = anyNull || !values.back().isValid();
    }
    auto build = [&](bool once) {
        QString where;
        if (o == QLatin1String("=") || values.size() == 1 || anyNull) {
            QStringList conj;
            for (size_t i = 0; i < values.size(); ++i) {
                const QString col = quoteId(cols[size_t(kc[i])].name);
                if (o == QLatin1String("="))
                    conj << QStringLiteral("%1 %2 ?%3")
                                .arg(col, values[i].isValid() ? QStringLiteral("=") : QStringLiteral("IS"))
                                .arg(i + 1);
                else
                    conj << QStringLiteral("%1 %2 ?%3").arg(col, o).arg(i + 1);
            }
            if (o != QLatin1String("=") && values.size() > 1) {
                // Null in a leading key of a range seek: nothing qualifies
                conj = QStringList{QStringLiteral("0")};
            }
            where = QStringLiteral(" WHERE ") + conj.join(QStringLiteral(" AND "));
        } else {
            QStringList lhs, rhs;
            for (size_t i = 0; i < values.size(); ++i) {
                lhs << quoteId(cols[size_t(kc[i])].name);
                rhs << QStringLiteral("?%1").arg(i + 1);
            }
            where =
                QStringLiteral(" WHERE (%1) %2 (%3)").arg(lhs.join(QLatin1Char(',')), o, rhs.join(QLatin1Char(',')));
        }
        return partialFrom(*this) + where + orderBy(desc) + (once ? QStringLiteral(" LIMIT 1") : QString());
    };
    static const QString ops[] = {QStringLiteral("="), QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("<="),
                                  QStringLiteral("<")};
    int opNo = 0;
    while (ops[opNo] != o)
        ++opNo;
    auto bindKeys = [&](sqlite3_stmt* st) {
        for (size_t i = 0; i < values.size(); ++i)
            bindValue(st, int(i) + 1, values[i]);
    };
    if (o != QLatin1String("=") && !anyNull) {
        // A range seek starts a walk more often than not: its read goes on for the moves after it.
        startCursor(desc ? SeekBack : SeekOn, !desc,
                    sqlText(20 + opNo, int(values.size()), [&] { return build(false); }), bindKeys, 1);
        streak = 0;
        noMatch = pos != Pos::Row;
        return;
    }
    sqlite3_stmt* st =
        ws->prepare(anyNull ? build(true) : sqlText(10 + opNo, int(values.size()), [&] { return build(true); }));
    bindKeys(st);
    // The batch before lends its buffers.
    RowSet found = std::move(spareRows);
    const int n = runInto(st, found, true, 1);
    streak = 0;
    if (n == 0) {
        spareRows = std::move(found);
        noMatch = true;
        pos = desc ? Pos::Bof : Pos::Eof;
        return;
    }
    spareRows = std::move(rows);
    rows = std::move(found);
    markRead();
    cur = 0;
    dir = desc ? -1 : 1;
    pos = Pos::Row;
    noMatch = false;
}

// ---- Recordset -----------------------------------------------------------------------------

Recordset::Recordset(std::unique_ptr<RecordsetState> s) : s_(std::move(s)) {}

Recordset::~Recordset()
{
    if (s_)
        s_->close();
}

RecordsetType Recordset::type() const
{
    s_->checkOpen();
    return s_->type;
}

QString Recordset::name() const
{
    s_->checkOpen();
    return s_->name;
}

void Recordset::setIndex(const QString& name)
{
    RecordsetState& r = *s_;
    r.checkOpen();
    if (r.type != RecordsetType::Table)
        raise(errNotSupported);
    int found = -1;
    for (size_t i = 0; i < r.table->indexes.size(); ++i) {
        const IndexInfo& ix = r.table->indexes[i];
        if (ix.name.compare(name, Qt::CaseInsensitive) == 0 || ix.fullName.compare(name, Qt::CaseInsensitive) == 0) {
            found = int(i);
            break;
        }
    }
    if (found < 0)
        raise(errNotInIndex, QStringLiteral("'%1' non è un indice della tabella '%2'.").arg(name, r.table->name));
    if (r.mode != EditMode::None)
        cancelUpdate();
    r.indexNo = found;
    r.readAlso(r.table->indexes[size_t(found)].cols);
    r.noMatch = false;
    r.fetchFirst(false);
}

QString Recordset::index() const
{
    s_->checkOpen();
    return s_->indexNo < 0 ? QString() : s_->table->indexes[size_t(s_->indexNo)].name;
}

void Recordset::seek(const QString& op, const QVariantList& keys)
{
    s_->checkOpen();
    if (s_->mode != EditMode::None)
        cancelUpdate();
    s_->seek(op, keys);
}

bool Recordset::noMatch() const
{
    s_->checkOpen();
    return s_->noMatch;
}

void Recordset::moveFirst()
{
    RecordsetState& r = *s_;
    r.checkOpen();
    if (r.mode != EditMode::None)
        cancelUpdate();
    if (r.type == RecordsetType::Table) {
        r.fetchFirst(false);
        return;
    }
    r.cur = r.rows.size() > 0 ? 0 : -1;
    r.pos = r.cur >= 0 ? RecordsetState::Pos::Row : RecordsetState::Pos::Eof;
}

void Recordset::moveLast()
{
    RecordsetState& r = *s_;
    r.checkOpen();
    if (r.mode != EditMode::None)
        cancelUpdate();
    if (r.type == RecordsetType::Table) {
        r.fetchFirst(true);
        return;
    }
    r.cur = r.rows.size() - 1;
    r.pos = r.cur >= 0 ? RecordsetState::Pos::Row : RecordsetState::Pos::Bof;
}

namespace {

// One step forward (way 1) or back (way -1); from the end it starts at, the first row that way.
void step(Recordset& self, RecordsetState& r, int way)
{
    using Pos = RecordsetState::Pos;
    const bool forward = way > 0;
    const Pos start = forward ? Pos::Bof : Pos::Eof; // the end the step leaves
    const Pos end = forward ? Pos::Eof : Pos::Bof;   // the end it goes towards
    r.checkOpen();
    if (r.mode != EditMode::None)
        self.cancelUpdate();
    if (r.pos == end || (r.pos == start && r.cur < 0)) {
        if (r.pos == start && self.recordCount() > 0) {
            if (forward)
                self.moveFirst();
            else
                self.moveLast();
            return;
        }
        raise(errNoCurrentRecord);
    }
    if (r.type == RecordsetType::Snapshot) {
        if (r.pos == start)
            r.cur = forward ? 0 : r.rows.size() - 1;
        else
            r.cur += way;
        const bool inside = r.cur >= 0 && r.cur < r.rows.size();
        r.pos = inside ? Pos::Row : end;
        if (!inside)
            r.cur = forward ? r.rows.size() : -1;
        return;
    }
    if (r.pos == start) {
        r.fetchFirst(!forward);
        return;
    }
    // After a write the current row is read again first: the step starts from its key as stored.
    if (r.rowsGen != r.ws->gen)
        r.ensureFresh();
    // The batch is in the order of r.dir: a step the other way walks it backwards.
    const int next = r.cur + r.dir * way;
    if (r.rowsGen == r.ws->gen && next >= 0 && next < r.rows.size()) {
        r.cur = next;
        r.pos = Pos::Row;
        return;
    }
    if (r.dir != way)
        r.streak = 0;
    r.fetchAfter(forward);
}

} // namespace

void Recordset::moveNext() { step(*this, *s_, 1); }

void Recordset::movePrevious() { step(*this, *s_, -1); }

bool Recordset::eof() const
{
    using Pos = RecordsetState::Pos;
    const RecordsetState& r = *s_;
    r.checkOpen();
    if (r.pos == Pos::Eof)
        return true;
    if (r.pos == Pos::Bof)
        return r.cur < 0; // empty
    return false;
}

bool Recordset::bof() const
{
    using Pos = RecordsetState::Pos;
    const RecordsetState& r = *s_;
    r.checkOpen();
    if (r.pos == Pos::Bof)
        return true;
    if (r.pos == Pos::Eof)
        return r.cur < 0; // empty
    return false;
}

int Recordset::recordCount() const
{
    RecordsetState& r = *s_;
    r.checkOpen();
    if (r.type == RecordsetType::Snapshot)
        return r.rows.size();
    r.db->touch();
    sqlite3_stmt* st =
        r.ws->prepare(r.sqlText(6, 0, [&] { return QStringLiteral("SELECT count(*) FROM %1").arg(r.table->target); }));
    StmtUse use(st);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
        raiseStep(r.ws->db, rc, true);
    return sqlite3_column_int(st, 0);
}

QByteArray Recordset::bookmark() const
{
    RecordsetState& r = *s_;
    r.checkOpen();
    if (r.mode == EditMode::InProgress)
        return rowidBookmark(r.editRowid);
    r.ensureFresh();
    r.requireCurrent();
    return rowidBookmark(r.currentRowid());
}

void Recordset::setBookmark(const QByteArray& b)
{
    RecordsetState& r = *s_;
    r.checkOpen();
    const qint64 id = bookmarkRowid(b);
    if (r.mode != EditMode::None)
        cancelUpdate();
    if (r.type == RecordsetType::Snapshot) {
        if (id < 0 || id >= r.rows.size())
            raise(errNoCurrentRecord);
        r.cur = int(id);
        r.pos = RecordsetState::Pos::Row;
        return;
    }
    RowSet one;
    if (!r.readRow(id, one, false))
        raise(errNoCurrentRecord);
    r.rows = std::move(one);
    r.cur = 0;
    r.dir = 1;
    r.streak = 0;
    r.markRead();
    r.pos = RecordsetState::Pos::Row;
}

QByteArray Recordset::lastModified() const
{
    s_->checkOpen();
    if (!s_->hasLastModified)
        raise(errNoCurrentRecord);
    return rowidBookmark(s_->lastModified);
}

int Recordset::fieldCount() const
{
    s_->checkOpen();
    return int(s_->cols.size());
}

Field Recordset::field(int index)
{
    s_->checkOpen();
    if (index < 0 || index >= int(s_->cols.size()))
        raise(errItemNotFound);
    return Field(s_.get(), index);
}

Field Recordset::field(const QString& name)
{
    s_->checkOpen();
    const int i = s_->columnIndex(name);
    if (i < 0)
        raise(errItemNotFound, QStringLiteral("Elemento non trovato nell'insieme: '%1'.").arg(name));
    return Field(s_.get(), i);
}

Field Recordset::field(const char* name)
{
    s_->checkOpen();
    const int i = s_->columnIndex(name);
    if (i < 0)
        raise(errItemNotFound, QStringLiteral("Elemento non trovato nell'insieme: '%1'.").arg(QString::fromUtf8(name)));
    return Field(s_.get(), i);
}

quint64 Recordset::serial() const { return s_->serial; }

QStringList Recordset::fieldNames() const
{
    s_->checkOpen();
    QStringList out;
    for (const ColumnInfo& c : s_->cols)
        out << c.name;
    return out;
}

// ---- editing -------------------------------------------------------------------------------

namespace {

// The start of every write of a recordset: open, a table of a file that can be written, any edit
// or addition under way given up.
void startWrite(Recordset& rs, RecordsetState& r)
{
    r.checkOpen();
    if (r.type != RecordsetType::Table || r.db->readOnly)
        raise(errReadOnly);
    if (r.mode != EditMode::None)
        rs.cancelUpdate();
}

// The same for a write of the current row: the row as it stands now, its rowid.
qint64 startRowWrite(Recordset& rs, RecordsetState& r)
{
    startWrite(rs, r);
    r.ensureFresh();
    r.requireCurrent();
    return r.currentRowid();
}

} // namespace

void Recordset::edit()
{
    RecordsetState& r = *s_;
    const qint64 id = startRowWrite(*this, r);
    const QString& table = r.table->lower;
    r.db->lockFile().acquire(table, id);
    r.editRowid = id;
    r.lockHeld = true;
    // The row as it stands now: another program may have changed it since it was read. The
    // fields not used so far are read when first asked for, under the lock. A row read in this
    // transaction with its file reserved is as it stands: no other program has written since.
    const bool heldSinceRead = r.ws->level > 0 && r.rowsTxn == r.ws->transactionNo &&
                               r.db->reservedIn == r.ws->transactionNo && r.rowsGen == r.ws->gen;
    if (!heldSinceRead && !r.refreshCurrent(true)) {
        r.releaseLock();
        raise(errNoCurrentRecord);
    }
    // The copy being edited: the fields set so far, over the row as read here.
    r.editRow = r.rows;
    r.editCur = r.cur;
    r.editGen = r.ws->gen;
    r.startBuffer();
    r.mode = EditMode::InProgress;
}

void Recordset::addNew()
{
    RecordsetState& r = *s_;
    startWrite(*this, r);
    r.startBuffer();
    r.mode = EditMode::Add;
}

void RecordsetState::startBuffer()
{
    // Only the slots given a value are emptied again: most fields are set without a QVariant.
    for (int c : bufSet)
        buf[size_t(c)] = QVariant();
    bufSet.clear();
    if (buf.size() != cols.size())
        buf.assign(cols.size(), QVariant());
    dirty.assign(cols.size(), 0);
    setValues.resize(cols.size());
    setTexts.reset();
}

// True when the stored value `v` (a field's value as assigned) is the value the row holds in
// `row`: written again, it would store the same.
static bool holdsValue(const RowSet& row, int at, int col, const QVariant& v)
{
    const Cell& held = row.cell(at, col);
    switch (held.kind) {
    case SQLITE_NULL: return !v.isValid();
    case SQLITE_INTEGER: return isIntegerValue(v) && v.toLongLong() == held.i;
    case SQLITE_FLOAT:
        return v.typeId() == QMetaType::Double && std::memcmp(v.constData(), &held.d, sizeof(double)) == 0;
    case SQLITE_TEXT:
        return v.typeId() == QMetaType::QString &&
               QAnyStringView::equal(QStringView(*static_cast<const QString*>(v.constData())),
                                     QUtf8StringView(row.bytes.data() + held.off, held.len));
    default: return false; // a blob, or a field not read
    }
}

// The same for a value set without a QVariant: the same kind and the same value (texts byte for
// byte in UTF-8, doubles bit for bit).
static bool holdsValue(const RowSet& row, int at, int col, const SetValue& v)
{
    const Cell& held = row.cell(at, col);
    if (held.kind != v.kind)
        return false;
    switch (held.kind) {
    case SQLITE_INTEGER: return v.i == held.i;
    case SQLITE_FLOAT: return std::memcmp(&v.d, &held.d, sizeof(double)) == 0;
    case SQLITE_TEXT: return v.len == held.len && std::memcmp(v.text, row.bytes.data() + held.off, size_t(v.len)) == 0;
    default: return false;
    }
}

// Binds the field `col` as set, to parameter `at`. A value the engine refuses to bind is never
// written as another.
static void bindSet(RecordsetState& r, sqlite3_stmt* st, int at, int col)
{
    const int rc = r.dirty[size_t(col)] == 2 ? r.setValues[size_t(col)].bind(st, at)
                                             : bindValue(st, at, r.buf[size_t(col)], &r.ws->arena);
    if (rc != SQLITE_OK)
        raiseSqlite(r.ws->db, rc);
}

// The same into a statement of the recordset's own, leaving a parameter that already holds the
// value as it is.
static void bindKept(RecordsetState& r, RecordsetState::WriteStatement& w, int at, int col)
{
    RecordsetState::BoundParam& p = w.params[size_t(at - 1)];
    int rc;
    if (r.dirty[size_t(col)] == 2) {
        const SetValue& v = r.setValues[size_t(col)];
        if (p.known && p.kind == v.kind) {
            switch (v.kind) {
            case SQLITE_INTEGER:
                if (p.i == v.i)
                    return;
                break;
            case SQLITE_FLOAT:
                if (std::memcmp(&p.d, &v.d, sizeof(double)) == 0)
                    return;
                break;
            case SQLITE_TEXT:
                if (p.text.size() == size_t(v.len) && std::memcmp(p.text.data(), v.text, size_t(v.len)) == 0)
                    return;
                break;
            default: break;
            }
        }
        p.known = false;
        switch (v.kind) {
        case SQLITE_INTEGER:
            p.i = v.i;
            rc = sqlite3_bind_int64(w.st, at, v.i);
            break;
        case SQLITE_FLOAT:
            p.d = v.d;
            rc = sqlite3_bind_double(w.st, at, v.d);
            break;
        default:
            p.text.assign(v.text, size_t(v.len));
            rc = sqlite3_bind_text64(w.st, at, p.text.data(), p.text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        p.kind = v.kind;
        p.known = rc == SQLITE_OK;
    } else {
        // From the workspace's arena, gone by the next write: bound again next time.
        p.known = false;
        rc = bindValue(w.st, at, r.buf[size_t(col)], &r.ws->arena);
    }
    if (rc != SQLITE_OK)
        raiseSqlite(r.ws->db, rc);
}

void Recordset::update()
{
    RecordsetState& r = *s_;
    r.checkOpen();
    if (r.mode == EditMode::None)
        raise(errUpdateWithoutEdit);
    WorkspaceState& ws = *r.ws;
    endCursors(nullptr); // a read of another workspace would hold up the commit
    r.db->touch();
    const QString& target = r.table->target;
    // The fields written, and the key of the statement's text (kept by the recordset: no
    // allocation per write). With `compare`, a field set to the value the row holds is not
    // written.
    std::vector<int>& which = r.written;
    auto written = [&](char tag, bool compare) -> const QByteArray& {
        which.clear();
        r.writtenKey.resize(qsizetype(r.dirty.size()) + 1);
        r.writtenKey[0] = tag;
        char* k = r.writtenKey.data() + 1;
        for (size_t c = 0; c < r.cols.size(); ++c) {
            char d = r.dirty[c];
            if (d && compare &&
                (d == 2 ? holdsValue(r.editRow, r.editCur, int(c), r.setValues[c])
                        : holdsValue(r.editRow, r.editCur, int(c), r.buf[c])))
                d = r.dirty[c] = 0;
            k[c] = d ? 1 : 0;
            if (d)
                which.push_back(int(c));
        }
        return r.writtenKey;
    };
    if (r.mode == EditMode::InProgress) {
        // Only the fields set to a value other than the one the row holds are written. The row
        // is as Edit read it under the record lock, so no other program has changed it since;
        // after a write of this program since Edit every field set is written, and so is a
        // field not read before Edit (reading it only to compare costs more than writing it).
        const QByteArray& key = written('U', r.editGen == ws.gen);

        if (!which.empty()) {
            auto it = r.writeTexts.find(key);
            if (it == r.writeTexts.end()) {
                QStringList sets;
                for (size_t i = 0; i < which.size(); ++i)
                    sets << QStringLiteral("%1=?%2").arg(quoteId(r.cols[size_t(which[i])].name)).arg(i + 1);
                it = r.writeTexts.insert(key, QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?%3")
                                                  .arg(target, sets.join(QLatin1Char(',')))
                                                  .arg(which.size() + 1));
            }
            ws.arena.reset();
            sqlite3_stmt* st = nullptr;
            if (RecordsetState::WriteStatement* own = r.writeStatement(key, *it, int(which.size()))) {
                st = own->st;
                for (size_t i = 0; i < which.size(); ++i)
                    bindKept(r, *own, int(i) + 1, which[i]);
            } else {
                st = ws.prepare(*it);
                for (size_t i = 0; i < which.size(); ++i)
                    bindSet(r, st, int(i) + 1, which[i]);
            }
            StmtRun use(st);
            sqlite3_bind_int64(st, int(which.size()) + 1, r.editRowid);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                raiseSqlite(ws.db, rc);
            ++ws.gen;
        }
        // A field of the row's identity this write changed is not compared at its next read.
        if (r.cur >= 0 && r.cur < r.rows.size() && r.rows.rowids[size_t(r.cur)] == r.editRowid)
            for (int c : which)
                if (std::find(r.identity.begin(), r.identity.end(), c) != r.identity.end())
                    r.rows.cells[size_t(r.cur) * size_t(r.rows.ncol) + size_t(c)].kind = kNotRead;
        r.releaseLock();
        r.mode = EditMode::None;
        r.lastModified = r.editRowid;
        r.hasLastModified = true;
        // The row is read again when next used (the batch is stale after the write).
        return;
    }
    // New row.
    if (r.table->counterCol >= 0 && !r.dirty[size_t(r.table->counterCol)]) {
        const ColumnInfo& cc = r.cols[size_t(r.table->counterCol)];
        sqlite3_stmt* st = ws.prepare(r.sqlText(8, 0, [&] {
            return QStringLiteral("SELECT coalesce(max(%1),0)+1 FROM %2").arg(quoteId(cc.name), target);
        }));
        StmtUse use(st);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW)
            raiseSqlite(ws.db, rc);
        r.buf[size_t(r.table->counterCol)] = QVariant(qint64(sqlite3_column_int64(st, 0)));
        r.bufSet.push_back(r.table->counterCol);
        r.dirty[size_t(r.table->counterCol)] = 1;
    }
    const QByteArray& key = written('I', false);
    auto it = r.writeTexts.find(key);
    if (it == r.writeTexts.end()) {
        QStringList names, marks;
        for (size_t i = 0; i < which.size(); ++i) {
            names << quoteId(r.cols[size_t(which[i])].name);
            marks << QStringLiteral("?%1").arg(i + 1);
        }
        it = r.writeTexts.insert(
            key, which.empty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target)
                               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(target, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    }
    sqlite3_stmt* st = ws.prepare(*it);
    {
        StmtRun use(st);
        ws.arena.reset();
        for (size_t i = 0; i < which.size(); ++i)
            bindSet(r, st, int(i) + 1, which[i]);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            raiseSqlite(ws.db, rc);
    }
    ++ws.gen;
    r.lastModified = sqlite3_last_insert_rowid(ws.db);
    r.hasLastModified = true;
    r.mode = EditMode::None;
}

void Recordset::cancelUpdate()
{
    RecordsetState& r = *s_;
    r.checkOpen();
    if (r.mode == EditMode::None)
        raise(errUpdateWithoutEdit);
    r.releaseLock();
    r.mode = EditMode::None;
}

void Recordset::deleteRow()
{
    RecordsetState& r = *s_;
    const qint64 id = startRowWrite(*this, r);
    const QString& table = r.table->lower;
    r.db->lockFile().check(table, id);
    WorkspaceState& ws = *r.ws;
    endCursors(nullptr); // a read of another workspace would hold up the commit
    r.db->touch();
    sqlite3_stmt* st = ws.prepare(
        r.sqlText(7, 0, [&] { return QStringLiteral("DELETE FROM %1 WHERE rowid=?1").arg(r.table->target); }));
    {
        StmtUse use(st);
        sqlite3_bind_int64(st, 1, id);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            raiseSqlite(ws.db, rc);
    }
    ++ws.gen;
    r.pos = RecordsetState::Pos::Deleted;
}

EditMode Recordset::editMode() const
{
    s_->checkOpen();
    return s_->mode;
}

void Recordset::close()
{
    if (s_)
        s_->close();
}

bool Recordset::isOpen() const { return s_ && s_->open && s_->ws && s_->db && s_->db->open; }

// ---- opening -------------------------------------------------------------------------------

std::unique_ptr<Recordset> Database::openTable(const QString& table)
{
    if (!isOpen())
        raise(errObjectClosed);
    DatabaseState& d = *s_;
    auto info = d.table(table);
    auto st = std::make_unique<RecordsetState>(d.ws, s_);
    st->type = RecordsetType::Table;
    st->name = info->name;
    st->table = info;
    st->cols = info->cols;
    st->byName = info->byName;
    st->byLower = info->byLower;
    st->rows.ncol = int(info->cols.size());
    const auto unique =
        std::find_if(info->indexes.begin(), info->indexes.end(), [](const IndexInfo& ix) { return ix.unique; });
    if (unique != info->indexes.end()) {
        st->identity = unique->cols;
        st->readAlso(st->identity);
    }
    st->fetchFirst(false);
    return std::unique_ptr<Recordset>(new Recordset(std::move(st)));
}

std::unique_ptr<Recordset> Database::openSnapshot(const QString& sql, const QVariantList& params)
{
    if (!isOpen())
        raise(errObjectClosed);
    DatabaseState& d = *s_;
    WorkspaceState& ws = *d.ws;
    auto r = std::make_unique<RecordsetState>(d.ws, s_);
    r->type = RecordsetType::Snapshot;
    r->name = sql;
    d.touch();

    sqlite3_stmt* st = ws.prepare(sql, true);
    refuseWrite(ws, st);
    // Describing the columns prepares statements of its own: this one stays in the cache.
    WorkspaceState::Pin pin(ws, st);
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected > params.size())
        raise(errTooFewParameters, QStringLiteral("Parametri insufficienti. Previsto %1.").arg(expected));
    const int ncol = sqlite3_column_count(st);
    for (int i = 0; i < ncol; ++i) {
        ColumnInfo c;
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* dbName = sqlite3_column_database_name(st, i);
        const char* tName = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        bool known = false;
        if (dbName && tName && origin) {
            if (DatabaseState* owner = ws.databaseByAlias(dbName)) {
                if (auto ti = owner->findTable(QString::fromUtf8(tName))) {
                    const int ci = ti->columnIndex(QString::fromUtf8(origin));
                    if (ci >= 0) {
                        const ColumnInfo& src = ti->cols[size_t(ci)];
                        c.type = src.type;
                        c.size = src.size;
                        known = true;
                    }
                }
            }
        }
        if (!known) {
            const char* decl = sqlite3_column_decltype(st, i);
            parseDeclaredType(decl ? QString::fromUtf8(decl) : QString(), c);
        }
        if (!r->byName.contains(c.name))
            r->byName.insert(c.name, i);
        if (!r->byLower.contains(c.name.toLower()))
            r->byLower.insert(c.name.toLower(), i);
        r->cols.push_back(c);
    }
    ws.takeRowBuffers(r->rows);
    r->rows.ncol = ncol;
    {
        StmtUse use(st);
        for (int i = 0; i < expected; ++i)
            bindValue(st, i + 1, params.at(i));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            r->rows.append(st, false);
        if (rc != SQLITE_DONE)
            raiseStep(ws.db, rc, sqlite3_stmt_readonly(st) != 0);
    }
    r->rowsGen = ws.gen;
    r->cur = r->rows.size() > 0 ? 0 : -1;
    r->pos = r->cur >= 0 ? RecordsetState::Pos::Row : RecordsetState::Pos::Eof;
    return std::unique_ptr<Recordset>(new Recordset(std::move(r)));
}

} // namespace dao
