// Contains searches served by an index: a trigram index of the folded text of some columns of a
// table, kept in step with the table by triggers stored in the file.
#include "platform/dao/dao_internal.h"
#include "platform/dao/prefix.h"

#include <algorithm>
#include <string>

namespace dao {

using namespace detail;

void DatabaseState::freshContainsCache()
{
    const quint64 gen = workspace().gen;
    if (containsGen == gen)
        return;
    containsGen = gen;
    containsColumns.clear();
    trigramRows.clear();
    containsCount = {};
}

namespace {

QString indexName(const QString& table) { return table + QLatin1String(kContainsSuffix); }

// The trigger of `event` ("ai", "ad", "au") of the index.
QString triggerName(const QString& table, const char* event)
{
    return indexName(table) + QLatin1Char('.') + QLatin1String(event);
}

// The names a pragma of `object` in `d` lists, in order (`sql` takes the object and the schema).
QStringList readNames(DatabaseState& d, const QString& sql, const QString& object)
{
    WorkspaceState& w = d.workspace();
    d.touch(); // in a transaction, the file's write lock before its first read
    sqlite3_stmt* st = w.prepare(sql);
    StmtUse use(st);
    const QByteArray name = object.toUtf8();
    const QByteArray schema = d.alias.toUtf8();
    sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, schema.constData(), int(schema.size()), SQLITE_TRANSIENT);
    QStringList out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    if (rc != SQLITE_DONE)
        raiseSqlite(w.db, rc);
    return out;
}

// The columns of the index of `table` in `d`, empty when it has none.
QStringList readIndexColumns(DatabaseState& d, const QString& table)
{
    return readNames(d, QStringLiteral("SELECT name FROM pragma_table_info(?1, ?2) ORDER BY cid"), indexName(table));
}

// The same, as found since the workspace last wrote.
QStringList indexColumns(DatabaseState& d, const QString& table)
{
    d.freshContainsCache();
    auto it = d.containsColumns.constFind(table);
    if (it != d.containsColumns.constEnd())
        return *it;
    const QStringList columns = readIndexColumns(d, table);
    d.containsColumns.insert(table, columns);
    return columns;
}

// The statements that make the index of `t` on `columns` and fill it.
QStringList creation(const DatabaseState& d, const TableInfo& t, const QStringList& columns)
{
    const QString& a = d.qualifiedAlias;
    const QString table = quoteId(t.name);
    const QString index = quoteId(indexName(t.name));
    QStringList names, folded, news, changed;
    for (const QString& c : columns) {
        const QString q = quoteId(c);
        names << q;
        folded << QStringLiteral("jetfold(%1)").arg(q);
        news << QStringLiteral("jetfold(new.%1)").arg(q);
        // Bytes compared: a change of case or of trailing blanks changes nothing folded, but the
        // trigger stays as plain as the rule it keeps.
        changed << QStringLiteral("CAST(new.%1 AS BLOB) IS NOT CAST(old.%1 AS BLOB)").arg(q);
    }
    const QString list = names.join(QLatin1Char(','));
    const QString insertNew =
        QStringLiteral("INSERT INTO %1(rowid,%2) VALUES (new.rowid,%3);").arg(index, list, news.join(QLatin1Char(',')));
    const QString deleteOld = QStringLiteral("DELETE FROM %1 WHERE rowid=old.rowid;").arg(index);
    return {
        QStringLiteral("CREATE VIRTUAL TABLE %1%2 USING fts5(%3, tokenize='trigram case_sensitive 1', columnsize=0)")
            .arg(a, index, list),
        QStringLiteral("INSERT INTO %1%2(rowid,%3) SELECT rowid,%4 FROM %1%5")
            .arg(a, index, list, folded.join(QLatin1Char(',')), table),
        // One segment: a search reads one list per part of the text.
        QStringLiteral("INSERT INTO %1%2(%3) VALUES ('optimize')").arg(a, index, quoteId(indexName(t.name))),
        QStringLiteral("CREATE TRIGGER %1%2 AFTER INSERT ON %3 BEGIN %4 END")
            .arg(a, quoteId(triggerName(t.name, "ai")), table, insertNew),
        QStringLiteral("CREATE TRIGGER %1%2 AFTER DELETE ON %3 BEGIN %4 END")
            .arg(a, quoteId(triggerName(t.name, "ad")), table, deleteOld),
        QStringLiteral("CREATE TRIGGER %1%2 AFTER UPDATE ON %3 WHEN new.rowid IS NOT old.rowid OR %4 BEGIN %5 %6 END")
            .arg(a, quoteId(triggerName(t.name, "au")), table, changed.join(QStringLiteral(" OR ")), deleteOld,
                 insertNew),
    };
}

} // namespace

static DatabaseState& liveState(const std::shared_ptr<DatabaseState>& s)
{
    if (!s || !s->open || !s->ws)
        raise(errObjectClosed);
    return *s;
}

bool Database::ensureContainsIndex(const QString& table, const QStringList& columns)
{
    DatabaseState& d = liveState(s_);
    WorkspaceState& w = d.workspace();
    const auto t = d.table(table);
    for (const QString& c : columns)
        if (t->columnIndex(c) < 0)
            raise(errItemNotFound);
    QStringList wanted;
    for (const QString& c : columns)
        wanted << t->cols[size_t(t->columnIndex(c))].name;
    const QStringList present = readIndexColumns(d, t->name);
    if (present == wanted)
        return true;
    if (d.readOnly || w.level > 0)
        return !present.isEmpty();
    // Made in one transaction of the file, its write lock taken first: another program sees all
    // of it or none, and one that makes it at the same time waits, then finds it made.
    endCursors(nullptr);
    QStringList sql{QStringLiteral("DELETE FROM %1 WHERE 0").arg(t->target)};
    if (!present.isEmpty()) {
        for (const char* e : {"ai", "ad", "au"})
            sql << QStringLiteral("DROP TRIGGER IF EXISTS %1%2")
                       .arg(d.qualifiedAlias, quoteId(triggerName(t->name, e)));
        sql << QStringLiteral("DROP TABLE IF EXISTS %1%2").arg(d.qualifiedAlias, quoteId(indexName(t->name)));
    }
    sql << creation(d, *t, wanted);
    w.exec("SAVEPOINT dao_contains");
    try {
        for (int i = 0; i < sql.size(); ++i) {
            // Made meanwhile by another program: nothing to do.
            if (i == 1 && readIndexColumns(d, t->name) == wanted)
                break;
            sqlite3_stmt* st = w.prepare(sql[i]);
            StmtUse use(st);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                raiseSqlite(w.db, rc);
        }
        w.exec("RELEASE dao_contains");
    } catch (const Error&) {
        detail::traceExpected(Q_FUNC_INFO);
        sqlite3_exec(w.db, "ROLLBACK TO dao_contains; RELEASE dao_contains", nullptr, nullptr, nullptr);
        return false; // the search scans
    }
    ++w.gen;
    return true;
}

namespace {

// The index a walk in the order of a column reads from alone (see Database::ensureWalkIndex).
QString walkIndexName(const QString& table) { return indexName(table) + QLatin1String(".walk"); }

// The columns of the walk index of `table` in `d`, empty when it has none.
QStringList readWalkColumns(DatabaseState& d, const QString& table)
{
    return readNames(d, QStringLiteral("SELECT name FROM pragma_index_info(?1, ?2) ORDER BY seqno"),
                     walkIndexName(table));
}

} // namespace

bool Database::ensureWalkIndex(const QString& table, const QStringList& columns)
{
    DatabaseState& d = liveState(s_);
    WorkspaceState& w = d.workspace();
    const auto t = d.table(table);
    QStringList wanted;
    for (const QString& c : columns) {
        const int i = t->columnIndex(c);
        if (i < 0)
            raise(errItemNotFound);
        wanted << t->cols[size_t(i)].name;
    }
    if (wanted.isEmpty())
        return false;
    if (readWalkColumns(d, t->name) == wanted)
        return true;
    if (d.readOnly || w.level > 0)
        return false;
    endCursors(nullptr);
    QStringList names;
    for (const QString& c : wanted)
        names << quoteId(c);
    const QString index = d.qualifiedAlias + quoteId(walkIndexName(t->name));
    w.exec("SAVEPOINT dao_walk");
    try {
        for (const QString& sql :
             {QStringLiteral("DROP INDEX IF EXISTS %1").arg(index),
              QStringLiteral("CREATE INDEX %1 ON %2(%3)").arg(index, quoteId(t->name), names.join(QLatin1Char(',')))}) {
            sqlite3_stmt* st = w.prepare(sql);
            StmtUse use(st);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_DONE)
                raiseSqlite(w.db, rc);
        }
        w.exec("RELEASE dao_walk");
    } catch (const Error&) {
        detail::traceExpected(Q_FUNC_INFO);
        sqlite3_exec(w.db, "ROLLBACK TO dao_walk; RELEASE dao_walk", nullptr, nullptr, nullptr);
        return false; // the walk reads the rows
    }
    ++w.gen;
    return true;
}

QString Database::walkIndex(const QString& table, const QStringList& columns) const
{
    DatabaseState& d = liveState(s_);
    const auto t = d.findTable(table);
    if (!t)
        return QString();
    d.freshContainsCache();
    const QString key = t->name + QLatin1String("\x1fwalk");
    auto it = d.containsColumns.constFind(key);
    if (it == d.containsColumns.constEnd())
        it = d.containsColumns.insert(key, readWalkColumns(d, t->name));
    if (it->size() != columns.size())
        return QString();
    for (int i = 0; i < columns.size(); ++i)
        if (it->at(i).compare(columns[i], Qt::CaseInsensitive) != 0)
            return QString();
    return quoteId(walkIndexName(t->name));
}

QString Database::containsIndex(const QString& table) const
{
    DatabaseState& d = liveState(s_);
    const auto t = d.findTable(table);
    if (!t || indexColumns(d, t->name).isEmpty())
        return QString();
    return quoteId(indexName(t->name));
}

namespace {

// The text folded as the index holds it, in characters (code points).
std::u32string foldedChars(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return QString::fromUtf8(foldJetText(utf8.constData(), int(utf8.size()), false)).toStdU32String();
}

QString quoted(const std::u32string& chars, size_t from, size_t n)
{
    QString t = QString::fromUcs4(chars.data() + from, qsizetype(n));
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace

QString containsMatch(const QString& text)
{
    // A trigram index finds the texts holding every three characters of the phrase in a row.
    const std::u32string chars = foldedChars(text);
    return chars.size() < 3 ? QString() : quoted(chars, 0, chars.size());
}

QString Database::containsCandidates(const QString& table, const QString& column, const QString& text, int rows,
                                     QString* index)
{
    DatabaseState& d = liveState(s_);
    const std::u32string chars = foldedChars(text);
    if (chars.size() < 3)
        return QString();
    d.freshContainsCache();
    DatabaseState::ContainsCount& c = d.containsCount;
    if (!c.known || c.rows != rows || c.table != table || c.column != column) {
        c = {true, table, column, rows, containsIndex(table), QString(), QString()};
        if (!c.index.isEmpty()) {
            c.sql = QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 MATCH ?1 LIMIT %3)")
                        .arg(c.index, quoteId(column))
                        .arg(rows);
            c.key = c.index + QLatin1Char('\x1f') + column + QLatin1Char('\x1f') + QString::number(rows) +
                    QLatin1Char('\x1f');
        }
    }
    if (c.index.isEmpty())
        return QString();
    if (index)
        *index = c.index;
    WorkspaceState& w = d.workspace();
    d.touch();
    // Rows holding each three characters of the text, counted up to `rows`: a phrase of common
    // ones costs a walk of each of their lists, a few rare ones find the rows at once.
    sqlite3_stmt* st = w.prepare(c.sql);
    // From the end of the text: what is typed last tells most rows apart.
    std::vector<std::pair<int, QString>> rare;
    for (size_t i = chars.size() - 3 + 1; i-- > 0;) {
        const QString trigram = quoted(chars, i, 3);
        if (std::any_of(rare.begin(), rare.end(), [&](const auto& r) { return r.second == trigram; }))
            continue;
        const QString key = c.key + trigram;
        auto known = d.trigramRows.constFind(key);
        int n = 0;
        if (known != d.trigramRows.constEnd()) {
            n = *known;
        } else {
            StmtUse use(st);
            const QByteArray t = trigram.toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            const int rc = sqlite3_step(st);
            if (rc != SQLITE_ROW)
                raiseSqlite(w.db, rc);
            n = sqlite3_column_int(st, 0);
            if (d.trigramRows.size() >= 4096)
                d.trigramRows.clear();
            d.trigramRows.insert(key, n);
        }
        if (n >= rows)
            continue;
        rare.emplace_back(n, trigram);
        if (n < 64 || rare.size() == 2)
            break; // few enough to read
    }
    if (rare.empty())
        return QString(); // every part of the text is common: so, likely, is the text
    std::sort(rare.begin(), rare.end());
    QStringList parts;
    for (const auto& r : rare)
        parts << r.second;
    return parts.join(QStringLiteral(" AND "));
}

} // namespace dao
